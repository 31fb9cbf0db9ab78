#include "framework/services/WebSessionItem.h"

namespace qs {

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
  return (lastTouchTime_ * 1440 + timeoutMinutes_) / 1440;
}

bool TcxWebSessionItem::EvaluateExpiry(TDateTime now) {
  if (!terminated_ && timeoutMinutes_ != -1 && now > ExpTime()) SetExpired(true);
  return expired_;
}

}  // namespace qs
