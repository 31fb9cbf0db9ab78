/*
 * Collects pointers to the script metaclasses that a page needs and replays them in registration
 * order, with hidden fields and script text as separate passes.
 */
#include "framework/render/ClientScriptFactory.h"

#include <algorithm>

#include "framework/render/ClientScriptThreadList.h"

namespace qs {
namespace {

TcxMultiThreadList<TcxWebScriptFactory>& Factories() {
  // Built on the first call, so it does not depend on the order in which other statics are
  // initialized.
  static TcxMultiThreadList<TcxWebScriptFactory> factories;
  return factories;
}

}  // namespace

void TcxWebScriptFactory::RegisterScript(const TcxWebScriptMeta& script) {
  // Compares addresses, which works because each StaticClass returns the same static object every
  // time.
  if (std::find(scripts_.begin(), scripts_.end(), &script) == scripts_.end()) {
    scripts_.push_back(&script);
  }
}

void TcxWebScriptFactory::ClearScripts() {
  scripts_.clear();
}

void TcxWebScriptFactory::WriteAllHiddenFields(TcxHTMLTextBuilder& builder,
                                               TcxWebScriptRenderArgument module) const {
  for (TcxWebScriptClass script : scripts_) script->WriteHiddenFields(builder, module);
}

void TcxWebScriptFactory::WriteAllScripts(TcxHTMLTextBuilder& builder,
                                          TcxWebScriptRenderArgument module) const {
  for (TcxWebScriptClass script : scripts_) script->WriteScript(builder, module);
}

TcxWebScriptFactory& ScriptFactory() {
  return Factories().Current();
}

void FreeScriptFactories() {
  // References obtained from ScriptFactory dangle after this, so no thread may still be using one.
  Factories().Clear();
}

}  // namespace qs
