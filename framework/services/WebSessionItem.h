// TcxWebSessionItem: one session in the store, and the session status.
//
// A value class: the store keeps the items, and hands out copies (a script's view of an item
// stays valid while other threads change the store). The touch time alone may change while
// other threads read the item: requests of a known session touch it under the store's read
// lock.
#pragma once

#include <atomic>
#include <string>

#include "framework/services/WebNamedVariants.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

// The lifecycle of a session: started by the store, start event raised, ending (timed out or
// terminated), end event raised.
QS_ENUM(TcxWebSessionStatus, wssStarting, wssStarted, wssTerminating, wssTerminated);

class TcxWebSessionItem {
 public:
  // A new session: no values, started and last touched at `now`, never timing out.
  TcxWebSessionItem(std::string id, TDateTime now)
      : id_(std::move(id)), lastTouchTime_(now), startTime_(now) {}
  TcxWebSessionItem(const TcxWebSessionItem& other);
  TcxWebSessionItem& operator=(const TcxWebSessionItem& other);

  const std::string& ID() const { return id_; }
  TcxWebNamedVariants& Values() { return values_; }
  const TcxWebNamedVariants& Values() const { return values_; }
  TDateTime StartTime() const { return startTime_; }
  TDateTime LastTouchTime() const { return lastTouchTime_.load(std::memory_order_relaxed); }
  // Moves the touch time on to `time`, never back (touches may race).
  void Touch(TDateTime time);
  TcxWebSessionStatus Status() const { return status_; }
  void SetStatus(TcxWebSessionStatus status) { status_ = status; }
  // Minutes of inactivity after which the session expires; -1: never.
  int TimeoutMinutes() const { return timeoutMinutes_; }
  void SetTimeoutMinutes(int minutes) { timeoutMinutes_ = minutes; }

  bool Expired() const { return expired_; }
  // Setting it ends the session (see EndStatus).
  void SetExpired(bool expired);
  bool Terminated() const { return terminated_; }
  // Setting it ends the session (see EndStatus).
  void SetTerminated(bool terminated);
  // Neither expired nor terminated.
  bool IsActive() const { return !expired_ && !terminated_; }
  // LastTouchTime plus TimeoutMinutes minutes; 0 for a session that never times out.
  TDateTime ExpTime() const;
  // True when the session has a time-out and `now` is past its expiry time.
  bool TimedOut(TDateTime now) const { return timeoutMinutes_ != -1 && now > ExpTime(); }

 private:
  void EndStatus();

  std::string id_;
  TcxWebNamedVariants values_;
  std::atomic<TDateTime> lastTouchTime_;
  TDateTime startTime_;
  TcxWebSessionStatus status_ = wssStarting;
  int timeoutMinutes_ = -1;
  bool expired_ = false;
  bool terminated_ = false;
};

}  // namespace qs
