/*
 * Stores the sessions by ascending number and keeps indexes beside them: by id, by scheduled
 * expiry, and by events still to raise. Starting or ending a session only marks it as due;
 * UpdateSessions later raises the start and end events and then removes the sessions that are
 * finished. Touching a session leaves its scheduled expiry as it is, and the schedule is corrected
 * once that time has passed. The public methods take the lock, while the private helpers expect
 * the caller to hold it, for writing if they change anything.
 */
#include "framework/services/WebSessions.h"

#include <algorithm>
#include <iterator>

#include "framework/services/Messages.h"
#include "framework/services/SessionID.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Messages.h"

namespace qs {

TcxWebSessions::TcxWebSessions() : clock_(Now) {}

TcxWebSessions::TPlace TcxWebSessions::Find(const std::string& id) {
  const auto found = ids_.find(id);
  return found == ids_.end() ? items_.end() : found->second;
}

// Takes the item out of each index while its number and id can still be read, since erasing it
// from items_ destroys it. finished_ is left to the callers: UpdateSessions is iterating over it
// when it calls this.
void TcxWebSessions::Remove(TPlace place) {
  Unschedule(place);
  if (!place->second.item->IsActive()) --ended_;
  due_.erase(place->first);
  ids_.erase(place->second.item->ID());
  items_.erase(place);
}

// Only active sessions with a time-out are scheduled, so ended ones never come up in ExpireDue.
void TcxWebSessions::Schedule(TPlace place) {
  Entry& entry = place->second;
  if (!entry.item->IsActive() || entry.item->TimeoutMinutes() == -1) return;
  entry.scheduled = entry.item->ExpTime();
  expiries_.insert({*entry.scheduled, place->first});
}

void TcxWebSessions::Unschedule(TPlace place) {
  Entry& entry = place->second;
  if (!entry.scheduled) return;
  // Erases by the time stored at scheduling, not by ExpTime(), which later touches may have moved
  // and which would then miss the entry.
  expiries_.erase({*entry.scheduled, place->first});
  entry.scheduled.reset();
}

void TcxWebSessions::Reschedule(TPlace place,
                                const std::function<void(TcxWebSessionItem&)>& change) {
  Unschedule(place);
  change(*place->second.item);
  Schedule(place);
}

void TcxWebSessions::End(TPlace place, const std::function<void(TcxWebSessionItem&)>& end) {
  TcxWebSessionItem& item = *place->second.item;
  // A second ending, such as terminating an expired session, only sets its flag: counting it again
  // would make ended_ too high and let in more sessions than the limit.
  if (!item.IsActive()) {
    end(item);
    return;
  }
  Unschedule(place);
  end(item);
  ++ended_;
  due_.insert(place->first);
}

// Returns whether the session has expired, now or earlier. A session that was only terminated
// gives false, so callers that need a live one check IsActive as well.
bool TcxWebSessions::EvaluateExpiry(TPlace place, TDateTime now) {
  TcxWebSessionItem& item = *place->second.item;
  if (item.IsActive() && item.TimedOut(now))
    End(place, [](TcxWebSessionItem& ending) { ending.SetExpired(true); });
  return item.Expired();
}

// The comparison is strict, as in TimedOut. If a time equal to now counted as due here, ExpireDue
// would put that session back at the same time and never finish.
bool TcxWebSessions::ExpiryDue(TDateTime now) const {
  return !expiries_.empty() && now > expiries_.begin()->first;
}

// With a 20-minute time-out and a touch at 10:00, a session is scheduled for 10:20. A touch at
// 10:15 leaves that entry alone; at 10:21 the session is found not to have timed out and moves to
// 10:35.
void TcxWebSessions::ExpireDue(TDateTime now) {
  while (ExpiryDue(now)) {
    const TPlace place = items_.find(expiries_.begin()->second);
    // Touched since it was scheduled: its place moves on to its expiry time, which is not
    // before now.
    if (!EvaluateExpiry(place, now)) Reschedule(place, [](TcxWebSessionItem&) {});
  }
}

void TcxWebSessions::RaiseEvents(TcxWebSessionItem& item, IcxWebSessionEvents& events) {
  if (item.Status() == wssStarting) {
    events.SessionStart(item.ID());
    // The start handler may itself end the session; its end event then follows in this same call.
    item.SetStatus(item.IsActive() ? wssStarted : wssTerminating);
  }
  if (item.Status() == wssTerminating) {
    events.SessionEnd(item.ID());
    item.SetStatus(wssTerminated);
  }
}

bool TcxWebSessions::Exists(const std::string& id) {
  ReadGuard read(lock_);
  return Find(id) != items_.end();
}

bool TcxWebSessions::Touch(const std::string& id) {
  {
    // Every request of a known session touches it: readers alone, unless it has timed out.
    ReadGuard read(lock_);
    const TPlace place = Find(id);
    if (place == items_.end() || !place->second.item->IsActive()) return false;
    const TDateTime now = clock_();
    // A timed-out session falls through to the write lock, because marking it expired changes the
    // indexes.
    if (!place->second.item->TimedOut(now)) {
      place->second.item->Touch(now);
      return true;
    }
  }
  WriteGuard write(lock_);
  const TPlace place = Find(id);
  if (place == items_.end()) return false;
  const TDateTime now = clock_();
  // CheckSessions may have run before the session timed out, and another request may have
  // touched it since the look above.
  if (EvaluateExpiry(place, now) || !place->second.item->IsActive()) return false;
  place->second.item->Touch(now);
  return true;
}

// Leaves an active session with this id untouched. A well-formed id is kept, anything else is
// replaced by a new one, and the caller gets the result through id. The new session has no
// time-out until SetTimeout schedules one.
void TcxWebSessions::StartSession(std::string& id, IcxWebSessionEvents& events) {
  WriteGuard write(lock_);
  const TPlace twin = Find(id);
  if (twin != items_.end() && twin->second.item->IsActive()) return;
  // Ended sessions awaiting removal do not count: with a limit of 7, 10 items of which 3 have
  // ended are already full.
  if (maxSessions_ != -1 && static_cast<int>(items_.size()) - ended_ >= maxSessions_)
    throw EcxWebSessionsException(msg::services::kSessionsLimitExceeded);
  if (!IsSessionIDString(id)) {
    id = NewSessionID();
  } else if (twin != items_.end()) {
    // The ended session of the same id goes first: lookups by id must reach the new one.
    RaiseEvents(*twin->second.item, events);
    // Otherwise UpdateSessions would later look up a number that is no longer in items_.
    std::erase(finished_, twin->first);
    Remove(twin);
  }
  const TNumber number = nextNumber_++;
  const TPlace place =
      items_.emplace(number, Entry{std::make_unique<TcxWebSessionItem>(id, clock_()), std::nullopt})
          .first;
  ids_.emplace(id, place);
  due_.insert(number);  // its start event
}

bool TcxWebSessions::Terminate(const std::string& id) {
  WriteGuard write(lock_);
  const TPlace place = Find(id);
  if (place == items_.end()) return false;
  End(place, [](TcxWebSessionItem& ending) { ending.SetTerminated(true); });
  return true;
}

bool TcxWebSessions::IsActive(const std::string& id) {
  ReadGuard read(lock_);
  const TPlace place = Find(id);
  return place != items_.end() && place->second.item->IsActive();
}

int TcxWebSessions::GetTimeout(const std::string& id) {
  ReadGuard read(lock_);
  const TPlace place = Find(id);
  // An unknown id gives the same -1 as a session that never times out.
  return place != items_.end() ? place->second.item->TimeoutMinutes() : -1;
}

void TcxWebSessions::SetTimeout(const std::string& id, int minutes) {
  WriteGuard write(lock_);
  const TPlace place = Find(id);
  if (place == items_.end()) return;
  Reschedule(place, [minutes](TcxWebSessionItem& changed) { changed.SetTimeoutMinutes(minutes); });
}

Variant TcxWebSessions::GetValue(const std::string& id, std::string_view name) {
  WriteGuard write(lock_);
  const TPlace place = Find(id);
  return place != items_.end() ? place->second.item->Values().GetValue(name) : Variant();
}

void TcxWebSessions::SetValue(const std::string& id, std::string_view name, Variant value) {
  WriteGuard write(lock_);
  const TPlace place = Find(id);
  if (place != items_.end()) place->second.item->Values().SetValue(name, std::move(value));
}

int TcxWebSessions::ActiveCount() {
  ReadGuard read(lock_);
  return static_cast<int>(items_.size()) - ended_;
}

// Marks the sessions that have timed out and tells whether UpdateSessions has work to do; it
// raises no events itself.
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

// Events are raised under the write lock, so other threads wait for the store while a handler
// runs.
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
    TcxWebSessionItem& item = *items_.at(number).item;
    RaiseEvents(item, events);
    // Erased only after the events: if a handler throws, the number stays due and the next update
    // raises the pending event again.
    due_.erase(number);
    if (item.Status() == wssTerminated) finished_.push_back(number);
  }
  // Removal waits until all events are raised, so handlers can still read the values of ended
  // sessions.
  for (TNumber number : finished_) Remove(items_.find(number));
  finished_.clear();
}

// Includes ended sessions that are not yet removed; ActiveCount leaves them out.
int TcxWebSessions::Count() {
  ReadGuard read(lock_);
  return static_cast<int>(items_.size());
}

// Walks the items in starting order, so an index can denote another session after a removal.
TcxWebSessionItem TcxWebSessions::Items(int index) {
  ReadGuard read(lock_);
  CheckListIndex(index, static_cast<int>(items_.size()));
  return *std::next(items_.begin(), index)->second.item;
}

int TcxWebSessions::MaxSessions() {
  ReadGuard read(lock_);
  return maxSessions_;
}

// A lower limit ends no running session; it only makes StartSession refuse new ones. -1 lifts the
// limit.
void TcxWebSessions::SetMaxSessions(int maxSessions) {
  WriteGuard write(lock_);
  maxSessions_ = maxSessions;
}

void TcxWebSessions::SetClock(TClock clock) {
  WriteGuard write(lock_);
  clock_ = std::move(clock);
}

}  // namespace qs
