// TcxWebSessionsService: the home module's session settings and events, and the link between
// the request cycle and the session store.
#pragma once

#include "framework/intf/SessionsService.h"
#include "framework/intf/WebEvents.h"

namespace qs {

class TComponent;

class TcxWebSessionsService : public IcxWebSessionsService, public IcxWebSessionEvents {
 public:
  // The service of the home module, which is the sender of its events.
  explicit TcxWebSessionsService(TComponent* homeModule) : homeModule_(homeModule) {}

  void CheckSessions() override;
  bool GetUseCookie() const override { return useCookie_; }
  int GetDefaultTimeout() const override { return defaultTimeout_; }
  // Raises the due session events through this service.
  void UpdateSessions() override;
  // Raises OnSessionStart / OnSessionEnd with a session object for the id.
  void SessionStart(const std::string& id) override;
  void SessionEnd(const std::string& id) override;

  // Minutes of inactivity after which a new session expires; 20 unless set.
  void SetDefaultTimeout(int minutes) { defaultTimeout_ = minutes; }
  // True unless set: the session id travels in the cookie "VellSessionID", otherwise as the
  // first path segment.
  void SetUseCookie(bool useCookie) { useCookie_ = useCookie; }
  // The session store's limit of active sessions (process-wide); -1: none.
  int GetMaxSessions() const;
  void SetMaxSessions(int maxSessions);
  const TcxWebSessionEvent& OnSessionStart() const { return onSessionStart_; }
  void SetOnSessionStart(TcxWebSessionEvent handler) { onSessionStart_ = std::move(handler); }
  const TcxWebSessionEvent& OnSessionEnd() const { return onSessionEnd_; }
  void SetOnSessionEnd(TcxWebSessionEvent handler) { onSessionEnd_ = std::move(handler); }

 private:
  void RaiseSessionEvent(const TcxWebSessionEvent& event, const std::string& id);

  TComponent* homeModule_;
  int defaultTimeout_ = 20;
  bool useCookie_ = true;
  TcxWebSessionEvent onSessionStart_;
  TcxWebSessionEvent onSessionEnd_;
};

}  // namespace qs
