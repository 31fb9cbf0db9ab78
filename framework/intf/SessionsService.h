// The interfaces between the session store, the request's session and the home module's
// sessions service.
#pragma once

#include <string>

namespace qs {

// Receives the start and end of sessions from the store (the sessions service raises the
// home module's OnSessionStart / OnSessionEnd). Called while the store is locked for writing.
class IcxWebSessionEvents {
 public:
  virtual ~IcxWebSessionEvents() = default;
  // The session with this id has started.
  virtual void SessionStart(const std::string& id) = 0;
  // The session with this id has ended (timed out or terminated).
  virtual void SessionEnd(const std::string& id) = 0;
};

// The session settings of the home module and the store operations of a request cycle.
class IcxWebSessionsService {
 public:
  virtual ~IcxWebSessionsService() = default;
  // Marks timed-out sessions (start of every request).
  virtual void CheckSessions() = 0;
  // True: the session id travels in a cookie; false: in the first path segment.
  virtual bool GetUseCookie() const = 0;
  // Minutes of inactivity after which a new session expires.
  virtual int GetDefaultTimeout() const = 0;
  // Raises due start and end events and removes ended sessions.
  virtual void UpdateSessions() = 0;
};

}  // namespace qs
