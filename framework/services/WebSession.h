// TcxWebSession, the session of one request (or of one session event), and TcxWebErrorSession,
// the stand-in when no session could be made.
//
//   TcxWebSession session(service, response, request);  // opens or starts the session
//   session.SetValue("User", "ann");
//   session.UpdateResponse(response);   // "Set-Cookie: VellSessionID=%7b...%7d; path=/app; ..."
#pragma once

#include <string>
#include <string_view>

#include "framework/services/WebSessionsService.h"
#include "platform/web/WebSession.h"

namespace qs {

class TWebRequest;
class TWebResponse;

// The name of the session cookie.
inline constexpr const char* kSessionCookieName = "VellSessionID";

// A view of one session of the process-wide store; every operation goes to the store.
class TcxWebSession : public TAbstractWebSession {
  QS_CLASS(TcxWebSession)
 public:
  // The request's session: the id comes from the cookie or the first path segment; an unknown
  // or ended id starts a session with the default time-out. With UseCookie the response
  // carries the session's cookie from now on (with an empty value when StartSession raised, so
  // that the browser lets go of the id). Raises what StartSession raises.
  TcxWebSession(TcxWebSessionsService& service, TWebResponse& response, TWebRequest& request);
  // The session of an event: the id when the store holds it, otherwise none.
  TcxWebSession(TcxWebSessionsService& service, const std::string& id);
  // A session this request started gets its start event at any thread's update from now on.
  ~TcxWebSession() override;

  // Unassigned without an id.
  Variant GetValue(std::string_view name) override;
  // Nothing without an id.
  void SetValue(std::string_view name, const Variant& value) override;
  // 0 without an id.
  int GetTimeout() override;
  // Nothing without an id.
  void SetTimeout(int minutes) override;
  std::string GetSessionID() override { return id_; }
  // Ends the session at once; its end event follows at the next update.
  void Terminate() override;
  // With an id, writes the session cookie: the id while the session is active, else empty.
  void UpdateResponse(TWebResponse& response) override;
  // With UseCookie, sets the value of the response's session cookie, adding the cookie (path
  // the script name, HttpOnly, SameSite=Lax) when the response has none.
  void WriteSessionCookie(TWebResponse& response, const std::string& value);

 private:
  TcxWebSessionsService& service_;
  std::string id_;
  bool started_ = false;  // this request started the session
};

// Stands for the session of a request whose session could not be made: every operation
// raises EcxWebSessionsException with the failure's message, except UpdateResponse.
class TcxWebErrorSession : public TAbstractWebSession {
  QS_CLASS(TcxWebErrorSession)
 public:
  explicit TcxWebErrorSession(std::string message) : message_(std::move(message)) {}

  Variant GetValue(std::string_view name) override;
  void SetValue(std::string_view name, const Variant& value) override;
  int GetTimeout() override;
  void SetTimeout(int minutes) override;
  std::string GetSessionID() override;
  void Terminate() override;
  // Writes nothing.
  void UpdateResponse(TWebResponse& response) override;
  // The carried message.
  const std::string& Message() const { return message_; }

 private:
  [[noreturn]] void Raise() const;

  std::string message_;
};

}  // namespace qs
