/*
 * Holds the process-wide session store, which exists between InitializeServices and
 * FinalizeServices.
 */
#include "framework/services/ServicesUnit.h"

#include <memory>

#include "framework/services/Messages.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/Exceptions.h"

namespace qs {

namespace {

std::unique_ptr<TcxWebSessions>& SessionStore() {
  static std::unique_ptr<TcxWebSessions> store;
  return store;
}

}  // namespace

void InitializeServices() {
  // Calling this again replaces the store and frees the sessions of the old one.
  SessionStore() = std::make_unique<TcxWebSessions>();
}

void FinalizeServices() {
  SessionStore().reset();
}

TcxWebSessions& WebSessions() {
  Assert(SessionStore() != nullptr, msg::services::kSessionsNotInitialized);
  return *SessionStore();
}

}  // namespace qs
