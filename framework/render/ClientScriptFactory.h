// TcxWebScriptFactory: the client script classes a page production needs, one factory per
// thread, so that concurrent productions never see each other's scripts.
//
//   TcxWebScriptFactory& scripts = ScriptFactory();    // this thread's factory
//   scripts.ClearScripts();
//   scripts.RegisterScript(TcxWebPostBackScript::StaticClass());   // per component
//   scripts.WriteAllHiddenFields(builder, pageModule);  // inside the form
//   scripts.WriteAllScripts(builder, pageModule);       // inside the script element
//   scripts.ClearScripts();
#pragma once

#include <vector>

#include "framework/render/ClientScripts.h"

namespace qs {

class TcxWebScriptFactory {
 public:
  // Appends the script class unless it is registered already; first-added order is kept.
  void RegisterScript(const TcxWebScriptMeta& script);
  // Forgets every registered class.
  void ClearScripts();
  // The registered classes, in the order first added.
  const std::vector<TcxWebScriptClass>& Scripts() const { return scripts_; }
  // Writes the hidden fields of every registered class, in list order.
  void WriteAllHiddenFields(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const;
  // Writes the text of every registered class, in list order.
  void WriteAllScripts(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const;

 private:
  std::vector<TcxWebScriptClass> scripts_;
};

// The calling thread's factory, made on the thread's first call.
TcxWebScriptFactory& ScriptFactory();
// Frees the factories of all threads (FinalizeRender calls it at unload).
void FreeScriptFactories();

}  // namespace qs
