#include "framework/services/WebSessions.h"

#include <iterator>

#include "framework/services/Messages.h"
#include "framework/services/SessionID.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

TcxWebSessions::TcxWebSessions() : clock_(Now) {}

TcxWebSessionItem* TcxWebSessions::Find(const std::string& id) const {
  const auto found = ids_.find(id);
  return found == ids_.end() ? nullptr : items_.at(found->second).item.get();
}

void TcxWebSessions::Remove(TNumber number) {
  if (!items_.contains(number)) return;  // a restarted session's old item went already
  Unschedule(number);
  const TcxWebSessionItem& item = Item(number);
  if (!item.IsActive()) --ended_;
  due_.erase(number);
  ids_.erase(item.ID());
  items_.erase(number);
}

void TcxWebSessions::Schedule(TNumber number) {
  Entry& entry = items_.at(number);
  if (!entry.item->IsActive() || entry.item->TimeoutMinutes() == -1) return;
  entry.scheduled = entry.item->ExpTime();
  expiries_.insert({*entry.scheduled, number});
}

void TcxWebSessions::Unschedule(TNumber number) {
  Entry& entry = items_.at(number);
  if (!entry.scheduled) return;
  expiries_.erase({*entry.scheduled, number});
  entry.scheduled.reset();
}

void TcxWebSessions::Reschedule(TNumber number,
                                const std::function<void(TcxWebSessionItem&)>& change) {
  Unschedule(number);
  change(Item(number));
  Schedule(number);
}

void TcxWebSessions::End(TNumber number, const std::function<void(TcxWebSessionItem&)>& end) {
  TcxWebSessionItem& item = Item(number);
  if (!item.IsActive()) {
    end(item);
    return;
  }
  Unschedule(number);
  end(item);
  ++ended_;
  due_.insert(number);
}

bool TcxWebSessions::EvaluateExpiry(TNumber number, TDateTime now) {
  TcxWebSessionItem& item = Item(number);
  if (item.IsActive() && item.TimeoutMinutes() != -1 && now > item.ExpTime())
    End(number, [now](TcxWebSessionItem& ending) { ending.EvaluateExpiry(now); });
  return item.Expired();
}

bool TcxWebSessions::ExpiryDue(TDateTime now) const {
  return !expiries_.empty() && now > expiries_.begin()->first;
}

void TcxWebSessions::ExpireDue(TDateTime now) {
  while (ExpiryDue(now)) {
    const TNumber number = expiries_.begin()->second;
    // Touched since it was scheduled: its place moves on to its expiry time, which is not
    // before now.
    if (!EvaluateExpiry(number, now)) Reschedule(number, [](TcxWebSessionItem&) {});
  }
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
  {
    // Every request of a known session touches it: readers alone, unless it has timed out.
    ReadGuard read(lock_);
    TcxWebSessionItem* item = Find(id);
    if (item == nullptr || !item->IsActive()) return false;
    const TDateTime now = clock_();
    if (item->TimeoutMinutes() == -1 || now <= item->ExpTime()) {
      item->Touch(now);
      return true;
    }
  }
  WriteGuard write(lock_);
  TcxWebSessionItem* item = Find(id);
  if (item == nullptr) return false;
  const TDateTime now = clock_();
  // CheckSessions may have run before the session timed out, and another request may have
  // touched it since the look above.
  if (EvaluateExpiry(NumberOf(id), now) || !item->IsActive()) return false;
  item->Touch(now);
  return true;
}

void TcxWebSessions::StartSession(std::string& id, IcxWebSessionEvents& events) {
  WriteGuard write(lock_);
  TcxWebSessionItem* twin = Find(id);
  if (twin != nullptr && twin->IsActive()) return;
  if (maxSessions_ != -1 && static_cast<int>(items_.size()) - ended_ >= maxSessions_)
    throw EcxWebSessionsException(msg::services::kSessionsLimitExceeded);
  if (!IsSessionIDString(id)) {
    id = NewSessionID();
  } else if (twin != nullptr) {
    // The ended session of the same id goes first: lookups by id must reach the new one.
    RaiseEvents(*twin, events);
    Remove(NumberOf(id));
  }
  const TNumber number = nextNumber_++;
  items_.emplace(number, Entry{std::make_unique<TcxWebSessionItem>(id, clock_()), std::nullopt});
  ids_.emplace(id, number);
  due_.insert(number);  // its start event
}

bool TcxWebSessions::Terminate(const std::string& id) {
  WriteGuard write(lock_);
  TcxWebSessionItem* item = Find(id);
  if (item == nullptr) return false;
  End(NumberOf(id), [](TcxWebSessionItem& ending) { ending.SetTerminated(true); });
  return true;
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
  if (Find(id) != nullptr) {
    Reschedule(NumberOf(id),
               [minutes](TcxWebSessionItem& changed) { changed.SetTimeoutMinutes(minutes); });
  }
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
  return static_cast<int>(items_.size()) - ended_;
}

bool TcxWebSessions::CheckSessions() {
  {
    // Every request checks; most find nothing to mark, and readers do not wait for each other.
    ReadGuard read(lock_);
    if (!ExpiryDue(clock_())) return !due_.empty() || !finished_.empty();
  }
  WriteGuard write(lock_);
  ExpireDue(clock_());
  return !due_.empty() || !finished_.empty();
}

void TcxWebSessions::UpdateSessions(IcxWebSessionEvents& events) {
  {
    ReadGuard read(lock_);
    if (!ExpiryDue(clock_()) && due_.empty() && finished_.empty()) return;
  }
  WriteGuard write(lock_);
  ExpireDue(clock_());
  // The earliest item first, each time: a handler may start sessions (numbered later) or end
  // sessions whose events were raised already.
  while (!due_.empty()) {
    const TNumber number = *due_.begin();
    TcxWebSessionItem& item = Item(number);
    RaiseEvents(item, events);
    due_.erase(number);
    if (item.Status() == wssTerminated) finished_.push_back(number);
  }
  for (TNumber number : finished_) Remove(number);
  finished_.clear();
}

int TcxWebSessions::Count() {
  ReadGuard read(lock_);
  return static_cast<int>(items_.size());
}

TcxWebSessionItem TcxWebSessions::Items(int index) {
  ReadGuard read(lock_);
  if (index < 0 || index >= static_cast<int>(items_.size()))
    throw EListError(Format(msg::kListIndexError, {index}));
  return *std::next(items_.begin(), index)->second.item;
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
