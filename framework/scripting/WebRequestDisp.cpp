#include "framework/scripting/WebRequestDisp.h"

#include "platform/web/WebRequest.h"

namespace qs {

namespace {

using W = TcxWebRequestDispImp;

// How a request variable reads.
enum class TVariableKind { vkText, vkDate, vkInteger };

struct TVariable {
  const char* Name;
  TWebRequestVariable Index;
  TVariableKind Kind;
};

constexpr TVariable kVariables[] = {
    {"Method", rvMethod, TVariableKind::vkText},
    {"ProtocolVersion", rvProtocolVersion, TVariableKind::vkText},
    {"URL", rvURL, TVariableKind::vkText},
    {"Query", rvQuery, TVariableKind::vkText},
    {"PathInfo", rvPathInfo, TVariableKind::vkText},
    {"PathTranslated", rvPathTranslated, TVariableKind::vkText},
    {"CacheControl", rvCacheControl, TVariableKind::vkText},
    {"Date", rvDate, TVariableKind::vkDate},
    {"Accept", rvAccept, TVariableKind::vkText},
    {"From", rvFrom, TVariableKind::vkText},
    {"Host", rvHost, TVariableKind::vkText},
    {"IfModifiedSince", rvIfModifiedSince, TVariableKind::vkDate},
    {"Referer", rvReferer, TVariableKind::vkText},
    {"UserAgent", rvUserAgent, TVariableKind::vkText},
    {"ContentEncoding", rvContentEncoding, TVariableKind::vkText},
    {"ContentType", rvContentType, TVariableKind::vkText},
    {"ContentLength", rvContentLength, TVariableKind::vkInteger},
    {"ContentVersion", rvContentVersion, TVariableKind::vkText},
    {"DerivedFrom", rvDerivedFrom, TVariableKind::vkText},
    {"Expires", rvExpires, TVariableKind::vkDate},
    {"Title", rvTitle, TVariableKind::vkText},
    {"RemoteAddr", rvRemoteAddr, TVariableKind::vkText},
    {"RemoteHost", rvRemoteHost, TVariableKind::vkText},
    {"ScriptName", rvScriptName, TVariableKind::vkText},
    {"ServerPort", rvServerPort, TVariableKind::vkInteger},
    {"Content", rvContent, TVariableKind::vkText},
    {"Connection", rvConnection, TVariableKind::vkText},
    {"Cookie", rvCookie, TVariableKind::vkText},
    {"Authorization", rvAuthorization, TVariableKind::vkText},
};

void AddVariable(TcxScriptMemberTable<W>& m, const TVariable& variable) {
  const int index = variable.Index;
  switch (variable.Kind) {
    case TVariableKind::vkText:
      m.Read(variable.Name, TcxScriptType::String(), [index](W& w) -> TPropValue {
        return w.Object<TWebRequest>().GetStringVariable(index);
      });
      break;
    case TVariableKind::vkDate:
      m.Read(variable.Name, TcxScriptType::DateTime(), [index](W& w) -> TPropValue {
        return w.Object<TWebRequest>().GetDateVariable(index);
      });
      break;
    case TVariableKind::vkInteger:
      m.Read(variable.Name, TcxScriptType::Integer(), [index](W& w) -> TPropValue {
        return w.Object<TWebRequest>().GetIntegerVariable(index);
      });
      break;
  }
}

}  // namespace

const TcxScriptDispMeta& TcxWebRequestDispImp::StaticClass() {
  static const TcxScriptDispClass<W> info(
      "TcxWebRequestDispImp", &TcxScriptDispImpl::StaticClass(), &TWebRequest::StaticClass(),
      [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType strings = TcxScriptType::Object(&TStrings::StaticClass());
        m.Read("ContentFields", strings,
               [](W& w) -> TPropValue { return &w.Object<TWebRequest>().ContentFields(); });
        m.Read("CookieFields", strings,
               [](W& w) -> TPropValue { return &w.Object<TWebRequest>().CookieFields(); });
        m.Read("QueryFields", strings,
               [](W& w) -> TPropValue { return &w.Object<TWebRequest>().QueryFields(); });
        for (const TVariable& variable : kVariables) AddVariable(m, variable);
        m.Read("InternalPathInfo", TcxScriptType::String(),
               [](W& w) -> TPropValue { return w.Object<TWebRequest>().InternalPathInfo(); });
        m.Read("InternalScriptName", TcxScriptType::String(),
               [](W& w) -> TPropValue { return w.Object<TWebRequest>().InternalScriptName(); });
      });
  return info;
}

}  // namespace qs
