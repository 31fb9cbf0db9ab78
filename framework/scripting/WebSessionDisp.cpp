/*
 * Builds the table through which scripts reach the session wrapped by this dispatcher. Each entry
 * pairs a script name and type with a lambda that fetches the wrapped TAbstractWebSession and
 * forwards to it, so the class keeps no session state of its own. Integers cross the boundary as
 * int64_t and are converted on the way in and out.
 */
#include "framework/scripting/WebSessionDisp.h"

#include <string>

#include "platform/web/WebSession.h"

namespace qs {

const TcxScriptDispMeta& TcxWebSessionDispImp::StaticClass() {
  using W = TcxWebSessionDispImp;
  // A function-local static is initialised once, even if several threads get here at the same
  // time; later calls return the same table.
  static const TcxScriptDispClass<W> info(
      "TcxWebSessionDispImp", &TcxScriptDispImpl::StaticClass(),
      &TAbstractWebSession::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptParam name{"AName", TcxScriptType::String()};
        m.Read("ID", TcxScriptType::String(),
               [](W& w) -> TPropValue { return w.Object<TAbstractWebSession>().GetSessionID(); });
        m.ReadWrite(
            "Timeout", TcxScriptType::Integer(),
            [](W& w) -> TPropValue {
              return int64_t{w.Object<TAbstractWebSession>().GetTimeout()};
            },
            [](W& w, const TPropValue& value) {
              w.Object<TAbstractWebSession>().SetTimeout(
                  static_cast<int>(std::get<int64_t>(value)));
            });
        m.Procedure("Terminate", {},
                    [](W& w, TcxScriptArgs) { w.Object<TAbstractWebSession>().Terminate(); });
        m.Function(
            "GetValue", {name}, TcxScriptType::Variant(),
            [](W& w, TcxScriptArgs args) -> TPropValue {
              // Arguments are read by position, so args[0] must stay in step with the parameter
              // list declared above.
              return w.Object<TAbstractWebSession>().GetValue(std::get<std::string>(args[0]));
            });
        // Values are scalars and texts: an object would outlive the script run that made it.
        m.Procedure("SetValue", {name, {"AValue", TcxScriptType::Variant()}},
                    [](W& w, TcxScriptArgs args) {
                      w.Object<TAbstractWebSession>().SetValue(std::get<std::string>(args[0]),
                                                               std::get<Variant>(args[1]));
                    });
      });
  return info;
}

}  // namespace qs
