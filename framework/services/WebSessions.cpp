#include "framework/services/WebSessions.h"

#include <algorithm>

#include "framework/services/Messages.h"
#include "framework/services/SessionID.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

TcxWebSessions::TcxWebSessions() : clock_(Now) {}

TcxWebSessionItem* TcxWebSessions::Find(const std::string& id) {
  for (const auto& item : items_)
    if (item->ID() == id) return item.get();
  return nullptr;
}

int TcxWebSessions::CountActive() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                        [](const auto& item) { return item->IsActive(); }));
}

void TcxWebSessions::RaiseEvents(TcxWebSessionItem& item, IcxWebSessionEvents& events) {
  if (item.Status() == wssStarting) {
    events.SessionStart(item.ID());
    item.SetStatus(item.IsActive() ? wssStarted : wssTerminating);
  }
  if (item.Status() == wssTerminating) {
    events.SessionEnd(item.ID());
    item.SetStatus(wssTerminated);
  }
}

bool TcxWebSessions::Exists(const std::string& id) {
  ReadGuard read(lock_);
  return Find(id) != nullptr;
}

bool TcxWebSessions::Touch(const std::string& id) {
  WriteGuard write(lock_);
  TcxWebSessionItem* item = Find(id);
  if (item == nullptr) return false;
  TDateTime now = clock_();
  // CheckSessions stops at the first starting or ending item, so it may not have looked at
  // this one.
  if (item->EvaluateExpiry(now) || !item->IsActive()) return false;
  item->SetLastTouchTime(now);
  return true;
}

void TcxWebSessions::StartSession(std::string& id, IcxWebSessionEvents& events) {
  WriteGuard write(lock_);
  TcxWebSessionItem* twin = Find(id);
  if (twin != nullptr && twin->IsActive()) return;
  if (maxSessions_ != -1 && CountActive() >= maxSessions_)
    throw EcxWebSessionsException(msg::services::kSessionsLimitExceeded);
  if (!IsSessionIDString(id)) {
    id = NewSessionID();
  } else if (twin != nullptr) {
    // The ended session of the same id goes first: lookups by id must reach the new one.
    RaiseEvents(*twin, events);
    std::erase_if(items_, [twin](const auto& item) { return item.get() == twin; });
  }
  items_.push_back(std::make_unique<TcxWebSessionItem>(id, clock_()));
}

bool TcxWebSessions::Terminate(const std::string& id) {
  WriteGuard write(lock_);
  TcxWebSessionItem* item = Find(id);
  if (item != nullptr) item->SetTerminated(true);
  return item != nullptr;
}

bool TcxWebSessions::IsActive(const std::string& id) {
  ReadGuard read(lock_);
  TcxWebSessionItem* item = Find(id);
  return item != nullptr && item->IsActive();
}

int TcxWebSessions::GetTimeout(const std::string& id) {
  ReadGuard read(lock_);
  TcxWebSessionItem* item = Find(id);
  return item != nullptr ? item->TimeoutMinutes() : -1;
}

void TcxWebSessions::SetTimeout(const std::string& id, int minutes) {
  WriteGuard write(lock_);
  if (TcxWebSessionItem* item = Find(id)) item->SetTimeoutMinutes(minutes);
}

Variant TcxWebSessions::GetValue(const std::string& id, std::string_view name) {
  WriteGuard write(lock_);
  TcxWebSessionItem* item = Find(id);
  return item != nullptr ? item->Values().GetValue(name) : Variant();
}

void TcxWebSessions::SetValue(const std::string& id, std::string_view name, Variant value) {
  WriteGuard write(lock_);
  if (TcxWebSessionItem* item = Find(id)) item->Values().SetValue(name, std::move(value));
}

int TcxWebSessions::ActiveCount() {
  ReadGuard read(lock_);
  return CountActive();
}

bool TcxWebSessions::CheckSessions() {
  WriteGuard write(lock_);
  TDateTime now = clock_();
  for (const auto& item : items_) {
    bool expired = item->EvaluateExpiry(now);
    if (expired || item->Status() == wssStarting || item->Status() == wssTerminating) return true;
  }
  return false;
}

void TcxWebSessions::UpdateSessions(IcxWebSessionEvents& events) {
  WriteGuard write(lock_);
  TDateTime now = clock_();
  // By index: a handler may start sessions, which appends items.
  for (size_t i = 0; i < items_.size(); ++i) {
    TcxWebSessionItem& item = *items_[i];
    item.EvaluateExpiry(now);
    RaiseEvents(item, events);
  }
  std::erase_if(items_,
                [](const auto& item) { return !item->IsActive() && item->Status() != wssStarted; });
}

int TcxWebSessions::Count() {
  ReadGuard read(lock_);
  return static_cast<int>(items_.size());
}

TcxWebSessionItem TcxWebSessions::Items(int index) {
  ReadGuard read(lock_);
  if (index < 0 || index >= static_cast<int>(items_.size()))
    throw EListError(Format(msg::kListIndexError, {index}));
  return *items_[static_cast<size_t>(index)];
}

int TcxWebSessions::MaxSessions() {
  ReadGuard read(lock_);
  return maxSessions_;
}

void TcxWebSessions::SetMaxSessions(int maxSessions) {
  WriteGuard write(lock_);
  maxSessions_ = maxSessions;
}

void TcxWebSessions::SetClock(TClock clock) {
  WriteGuard write(lock_);
  clock_ = std::move(clock);
}

}  // namespace qs
