#include "framework/services/WebSession.h"

#include "framework/services/SessionID.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {

const TClassInfo& TcxWebSession::StaticClass() {
  static const TClass<TcxWebSession> info("TcxWebSession", "cxWebSession",
                                          &TAbstractWebSession::StaticClass());
  return info;
}

const TClassInfo& TcxWebErrorSession::StaticClass() {
  static const TClass<TcxWebErrorSession> info("TcxWebErrorSession", "cxWebSession",
                                               &TAbstractWebSession::StaticClass());
  return info;
}

TcxWebSession::TcxWebSession(TcxWebSessionsService& service, TWebResponse& response,
                             TWebRequest& request)
    : service_(service) {
  if (service.GetUseCookie()) {
    id_ = request.CookieFields().Values(kSessionCookieName);
    WriteSessionCookie(response, "");
  } else {
    id_ = SessionIDOfPathInfo(request.PathInfo());
  }
  TcxWebSessions& store = WebSessions();
  if (id_.empty() || !store.Touch(id_)) {
    // A new session always gets an id of our own: adopting one the client chose would let
    // whoever planted it share the session (session fixation).
    id_.clear();
    store.StartSession(id_, service.GetDefaultTimeout(), service);
    started_ = true;
  }
  // A response sent before the request ends must not clear the browser's live session with
  // the empty value; UpdateResponse still sets what the session is at the end.
  WriteSessionCookie(response, id_);
}

TcxWebSession::TcxWebSession(TcxWebSessionsService& service, const std::string& id)
    : service_(service), id_(WebSessions().Exists(id) ? id : std::string()) {}

TcxWebSession::~TcxWebSession() {
  if (started_) WebSessions().ReleaseStart();
}

Variant TcxWebSession::GetValue(std::string_view name) {
  return id_.empty() ? Variant() : WebSessions().GetValue(id_, name);
}

void TcxWebSession::SetValue(std::string_view name, const Variant& value) {
  if (!id_.empty()) WebSessions().SetValue(id_, name, value);
}

int TcxWebSession::GetTimeout() {
  return id_.empty() ? 0 : WebSessions().GetTimeout(id_);
}

void TcxWebSession::SetTimeout(int minutes) {
  if (!id_.empty()) WebSessions().SetTimeout(id_, minutes);
}

void TcxWebSession::Terminate() {
  if (!id_.empty()) WebSessions().Terminate(id_);
}

void TcxWebSession::UpdateResponse(TWebResponse& response) {
  if (!id_.empty()) WriteSessionCookie(response, WebSessions().IsActive(id_) ? id_ : "");
}

void TcxWebSession::WriteSessionCookie(TWebResponse& response, const std::string& value) {
  if (!service_.GetUseCookie()) return;
  if (TCookie* cookie = response.Cookies().Find(kSessionCookieName)) {
    cookie->SetValue(value);
    return;
  }
  TCookie* cookie = response.Cookies().Add();
  cookie->SetName(kSessionCookieName);
  cookie->SetValue(value);
  cookie->SetPath(response.HTTPRequest().ScriptName());
  // The id is a bearer credential: keep it from page scripts and from cross-site posts.
  cookie->SetHttpOnly(true);
  cookie->SetSameSite("Lax");
}

void TcxWebErrorSession::Raise() const {
  throw EcxWebSessionsException(message_);
}

Variant TcxWebErrorSession::GetValue(std::string_view) {
  Raise();
}

void TcxWebErrorSession::SetValue(std::string_view, const Variant&) {
  Raise();
}

int TcxWebErrorSession::GetTimeout() {
  Raise();
}

void TcxWebErrorSession::SetTimeout(int) {
  Raise();
}

std::string TcxWebErrorSession::GetSessionID() {
  Raise();
}

void TcxWebErrorSession::Terminate() {
  Raise();
}

void TcxWebErrorSession::UpdateResponse(TWebResponse&) {}

}  // namespace qs
