#include "framework/scripting/WebSessionsDisp.h"

#include "framework/services/WebSessions.h"

namespace qs {

const TcxScriptDispMeta& TcxWebSessionsDispImp::StaticClass() {
  using W = TcxWebSessionsDispImp;
  static const TcxScriptDispClass<W> info(
      "TcxWebSessionsDispImp", &TcxScriptDispImpl::StaticClass(), &TcxWebSessions::StaticClass(),
      [](TcxScriptMemberTable<W>& m) {
        m.Read("Count", TcxScriptType::Integer(),
               [](W& w) -> TPropValue { return int64_t{w.Object<TcxWebSessions>().Count()}; });
        m.Indexed("Items", {{"Index", TcxScriptType::Integer()}},
                  TcxScriptType::Object(&TcxWebSessionItemDispImp::StaticClass()),
                  [](W& w, TcxScriptArgs args) {
                    const int index = static_cast<int>(std::get<int64_t>(args[0]));
                    auto item = MakeDispatch<TcxWebSessionItemDispImp>(
                        w.Object<TcxWebSessions>().Items(index));
                    return w.WrapResult(item.Get());
                  });
      });
  return info;
}

const TcxScriptDispMeta& TcxWebSessionItemDispImp::StaticClass() {
  using W = TcxWebSessionItemDispImp;
  static const TcxScriptDispClass<W> info(
      "TcxWebSessionItemDispImp", &TcxScriptDispImpl::StaticClass(), nullptr,
      [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType flag = TcxScriptType::Boolean();
        const TcxScriptType time = TcxScriptType::DateTime();
        m.Read("Expired", flag,
               [](W& w) -> TPropValue { return int64_t{w.Item().Expired() ? 1 : 0}; });
        m.Read("ExpTime", time, [](W& w) -> TPropValue { return w.Item().ExpTime(); });
        m.Read("ID", TcxScriptType::String(), [](W& w) -> TPropValue { return w.Item().ID(); });
        m.Read("IsActive", flag,
               [](W& w) -> TPropValue { return int64_t{w.Item().IsActive() ? 1 : 0}; });
        m.Read("LastTouchTime", time, [](W& w) -> TPropValue { return w.Item().LastTouchTime(); });
        m.Read("StartTime", time, [](W& w) -> TPropValue { return w.Item().StartTime(); });
        m.Read("Status", TcxScriptType::Enumeration(EnumTypeInfo(TcxWebSessionStatus{})),
               [](W& w) -> TPropValue { return int64_t{w.Item().Status()}; });
        m.Read("Terminated", flag,
               [](W& w) -> TPropValue { return int64_t{w.Item().Terminated() ? 1 : 0}; });
        m.Read("TimeoutMinutes", TcxScriptType::Integer(),
               [](W& w) -> TPropValue { return int64_t{w.Item().TimeoutMinutes()}; });
      });
  return info;
}

const TcxWebSessionItem& TcxWebSessionItemDispImp::Item() const {
  LiveWrapped();
  return item_;
}

}  // namespace qs
