#include "framework/services/WebSessionsService.h"

#include "framework/services/WebSession.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/Component.h"

namespace qs {

void TcxWebSessionsService::CheckSessions() {
  WebSessions().CheckSessions();
}

void TcxWebSessionsService::UpdateSessions() {
  // Without handlers nothing is raised, and the store need not hold its event lock.
  if (onSessionStart_ || onSessionEnd_)
    WebSessions().UpdateSessions(*this);
  else
    WebSessions().UpdateSessions();
}

int TcxWebSessionsService::GetMaxSessions() const {
  return WebSessions().MaxSessions();
}

void TcxWebSessionsService::SetMaxSessions(int maxSessions) {
  WebSessions().SetMaxSessions(maxSessions);
}

void TcxWebSessionsService::RaiseSessionEvent(const TcxWebSessionEvent& event,
                                              const std::string& id) {
  if (!event) return;
  // The session object lives only for this call, so a handler must not keep the pointer.
  TcxWebSession session(*this, id);
  event(homeModule_, &session);
}

void TcxWebSessionsService::SessionStart(const std::string& id) {
  RaiseSessionEvent(onSessionStart_, id);
}

void TcxWebSessionsService::SessionEnd(const std::string& id) {
  RaiseSessionEvent(onSessionEnd_, id);
}

}  // namespace qs
