/*
 * Gives scripts a view of the session store in two layers. Items(Index) takes one item out of the
 * store and puts it into a wrapper of its own; the item's properties then read that copy through
 * Item(), without going back to the store. The ID is the one property that is filtered, by
 * VisibleSessionID, which compares it with the session of the current web context.
 */
#include "framework/scripting/WebSessionsDisp.h"

#include <cctype>

#include "framework/services/WebSessions.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebSession.h"

namespace qs {
namespace {

// A session id is all it takes to act as its visitor, so a script (and so a page) sees only
// the request's own in full; another visitor's keeps its braces, dashes and last four digits.
std::string VisibleSessionID(const std::string& id) {
  TWebContext* context = WebContext();
  // Without a web context or a session there is nothing to compare with, so the id falls through
  // to the masking below.
  TAbstractWebSession* own = context != nullptr ? context->Session() : nullptr;
  if (own != nullptr && own->GetSessionID() == id) return id;
  std::string masked = id;
  // The five characters kept are four digits and the closing brace: a 38-character id gives keep =
  // 33, so "{6E39CB2C-D67E-47D4-8829-BBC45982CB91}" becomes
  // "{********-****-****-****-********CB91}". The size test keeps the unsigned subtraction from
  // wrapping on a short text.
  const size_t keep = masked.size() > 5 ? masked.size() - 5 : 0;
  for (size_t i = 0; i < keep; ++i)
    if (std::isxdigit(static_cast<unsigned char>(masked[i])) != 0) masked[i] = '*';
  return masked;
}

}  // namespace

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
                    // The wrapper is held in a local until WrapResult has turned it into the
                    // script's result.
                    auto item = MakeDispatch<TcxWebSessionItemDispImp>(
                        w.Object<TcxWebSessions>().Items(index));
                    return w.WrapResult(item.Get());
                  });
      });
  return info;
}

const TcxScriptDispMeta& TcxWebSessionItemDispImp::StaticClass() {
  using W = TcxWebSessionItemDispImp;
  // No wrapped class is named, because the item is a plain value held in item_ and the base is
  // constructed with nullptr; the lambdas use Item() instead of Object.
  static const TcxScriptDispClass<W> info(
      "TcxWebSessionItemDispImp", &TcxScriptDispImpl::StaticClass(), nullptr,
      [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType flag = TcxScriptType::Boolean();
        const TcxScriptType time = TcxScriptType::DateTime();
        // Boolean properties are handed over as int64_t 1 or 0; the declared type is what marks
        // them as Boolean.
        m.Read("Expired", flag,
               [](W& w) -> TPropValue { return int64_t{w.Item().Expired() ? 1 : 0}; });
        m.Read("ExpTime", time, [](W& w) -> TPropValue { return w.Item().ExpTime(); });
        m.Read("ID", TcxScriptType::String(),
               [](W& w) -> TPropValue { return VisibleSessionID(w.Item().ID()); });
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
  // Called only for its check, which raises once the wrapper is detached; item_ itself would still
  // be readable then.
  LiveWrapped();
  return item_;
}

}  // namespace qs
