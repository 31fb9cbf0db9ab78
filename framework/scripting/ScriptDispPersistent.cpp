/*
 * Gives scripts two members on any persistent object, its name path and copying from another
 * object, both reaching it through Object, which raises once the wrapper is detached.
 */
#include "framework/scripting/ScriptDispPersistent.h"

namespace qs {

const TcxScriptDispMeta& TcxScriptDispPersistentImpl::StaticClass() {
  using W = TcxScriptDispPersistentImpl;
  // Built on the first call, with its member table; later calls return the same metaclass.
  static const TcxScriptDispClass<W> info(
      "TcxScriptDispPersistentImpl", &TcxScriptDispImpl::StaticClass(), &TPersistent::StaticClass(),
      [](TcxScriptMemberTable<W>& m) {
        m.Read("NamePath", TcxScriptType::String(),
               [](W& w) -> TPropValue { return w.Object<TPersistent>().GetNamePath(); });
        m.Procedure("Assign_", {{"Source", TcxScriptType::Object(&TPersistent::StaticClass())}},
                    [](W& w, TcxScriptArgs args) {
                      w.Object<TPersistent>().Assign(
                          static_cast<TPersistent*>(std::get<TObject*>(args[0])));
                    });
      });
  return info;
}

}  // namespace qs
