#include "framework/services/WebSessionItem.h"

namespace qs {

TcxWebSessionItem::TcxWebSessionItem(const TcxWebSessionItem& other)
    : id_(other.id_),
      values_(other.values_),
      lastTouchTime_(other.LastTouchTime()),
      startTime_(other.startTime_),
      status_(other.status_),
      timeoutMinutes_(other.timeoutMinutes_),
      expired_(other.expired_),
      terminated_(other.terminated_) {}

TcxWebSessionItem& TcxWebSessionItem::operator=(const TcxWebSessionItem& other) {
  id_ = other.id_;
  values_ = other.values_;
  lastTouchTime_.store(other.LastTouchTime(), std::memory_order_relaxed);
  startTime_ = other.startTime_;
  status_ = other.status_;
  timeoutMinutes_ = other.timeoutMinutes_;
  expired_ = other.expired_;
  terminated_ = other.terminated_;
  return *this;
}

void TcxWebSessionItem::Touch(TDateTime time) {
  TDateTime last = LastTouchTime();
  while (last < time &&
         !lastTouchTime_.compare_exchange_weak(last, time, std::memory_order_relaxed)) {
  }
}

void TcxWebSessionItem::SetExpired(bool expired) {
  expired_ = expired;
  if (expired) EndStatus();
}

void TcxWebSessionItem::SetTerminated(bool terminated) {
  terminated_ = terminated;
  if (terminated) EndStatus();
}

// A session that ends before its start event was raised stays wssStarting: the next update
// raises its start event first and then moves it on (TcxWebSessions::RaiseEvents), so every
// end event follows a start event.
void TcxWebSessionItem::EndStatus() {
  if (status_ == wssStarted) status_ = wssTerminating;
}

TDateTime TcxWebSessionItem::ExpTime() const {
  if (timeoutMinutes_ == -1) return 0;
  return (LastTouchTime() * 1440 + timeoutMinutes_) / 1440;
}

}  // namespace qs
