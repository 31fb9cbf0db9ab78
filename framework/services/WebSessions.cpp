#include "framework/services/WebSessions.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

#include "framework/services/Messages.h"
#include "framework/services/SessionID.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

namespace {

constexpr TDateTime kNever = std::numeric_limits<TDateTime>::infinity();

uint64_t NextStoreSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

}  // namespace

thread_local TcxWebSessions::Claim TcxWebSessions::claim_;

const TClassInfo& TcxWebSessions::StaticClass() {
  static const TClass<TcxWebSessions> info("TcxWebSessions", "cxWebSessions",
                                           &TObject::StaticClass());
  return info;
}

TcxWebSessions::TcxWebSessions(int shards) : clock_(Now), serial_(NextStoreSerial()) {
  for (int i = 0; i < std::max(shards, 1); ++i) {
    shards_.push_back(std::make_unique<Shard>());
    shards_.back()->firstExpiry.store(kNever);
  }
}

TcxWebSessions::Shard& TcxWebSessions::ShardOf(std::string_view id) {
  return *shards_[std::hash<std::string_view>()(id) % shards_.size()];
}

TcxWebSessions::TPlace TcxWebSessions::Find(Shard& shard, std::string_view id) {
  const auto found = shard.ids.find(id);
  return found == shard.ids.end() ? shard.items.end() : found->second;
}

void TcxWebSessions::Insert(Shard& shard, const std::string& id, int timeoutMinutes) {
  const TNumber number = nextNumber_.fetch_add(1, std::memory_order_relaxed);
  // Numbers grow, so the new item mostly goes last: the hint saves the walk down the tree.
  const TPlace place =
      shard.items.emplace_hint(shard.items.end(), std::piecewise_construct,
                               std::forward_as_tuple(number), std::forward_as_tuple(id, clock_()));
  place->second.item.SetTimeoutMinutes(timeoutMinutes);
  try {
    shard.ids.emplace(place->second.item.ID(), place);
    shard.probation.emplace_hint(shard.probation.end(), number);
    Schedule(shard, place);
  } catch (...) {
    Unschedule(shard, place);
    shard.probation.erase(number);
    shard.ids.erase(place->second.item.ID());
    shard.items.erase(place);
    throw;
  }
  place->second.probation = true;
  Publish(shard);
  probation_.fetch_add(1, std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
  claim_ = Claim{serial_, &shard, number};
}

TcxWebSessions::TPlace TcxWebSessions::FindClaimed(const Claim& claim) {
  TEntries& items = claim.shard->items;
  // Mostly the newest item of its shard: the request's update follows its start closely.
  if (!items.empty() && std::prev(items.end())->first == claim.number)
    return std::prev(items.end());
  return items.find(claim.number);
}

void TcxWebSessions::Release(const Claim& claim) {
  WriteGuard write(claim.shard->lock);
  // A start of the same id may have removed it.
  if (FindClaimed(claim) == claim.shard->items.end()) return;
  claim.shard->due.insert(claim.number);
  Publish(*claim.shard);
}

void TcxWebSessions::ReleaseStart() {
  const Claim claim = OwnClaim();
  if (claim.shard == nullptr) return;
  claim_ = Claim();
  Release(claim);
}

void TcxWebSessions::Remove(Shard& shard, TPlace place) {
  Unschedule(shard, place);
  if (place->second.item.IsActive()) active_.fetch_sub(1, std::memory_order_relaxed);
  shard.due.erase(place->first);
  shard.ids.erase(place->second.item.ID());
  shard.items.erase(place);
  count_.fetch_sub(1, std::memory_order_relaxed);
  Publish(shard);
}

void TcxWebSessions::Schedule(Shard& shard, TPlace place) {
  Entry& entry = place->second;
  if (!entry.item.IsActive() || entry.item.TimeoutMinutes() == -1) return;
  entry.scheduled = entry.item.ExpTime();
  // Most sessions share the time-out, so a new or touched one mostly expires last.
  shard.expiries.emplace_hint(shard.expiries.end(), *entry.scheduled, place->first);
  Publish(shard);
}

void TcxWebSessions::Unschedule(Shard& shard, TPlace place) {
  Entry& entry = place->second;
  if (!entry.scheduled) return;
  shard.expiries.erase({*entry.scheduled, place->first});
  entry.scheduled.reset();
  Publish(shard);
}

void TcxWebSessions::Reschedule(Shard& shard, TPlace place,
                                const std::function<void(TcxWebSessionItem&)>& change) {
  Unschedule(shard, place);
  change(place->second.item);
  Schedule(shard, place);
}

void TcxWebSessions::EndProbation(Shard& shard, TPlace place) {
  Entry& entry = place->second;
  if (!entry.probation) return;
  entry.probation = false;
  shard.probation.erase(place->first);
  probation_.fetch_sub(1, std::memory_order_relaxed);
  Publish(shard);
}

// Each start ends what it puts over the limit, the oldest first. Under a flood every start
// would queue on the shard of the oldest session, so a start that finds that shard busy ends
// the oldest of its own shard instead: nearly as old, the ids spread sessions evenly.
void TcxWebSessions::LimitProbation(Shard& own) {
  for (;;) {
    const int limit = maxProbation_.load(std::memory_order_relaxed);
    if (limit == -1 || probation_.load(std::memory_order_relaxed) <= limit) return;
    Shard* const oldest = Earliest(&Shard::firstProbation).first;
    if (oldest == nullptr) return;  // none shows yet: the starts that counted them limit too
    if (TryWriteGuard tried(oldest->lock); tried) {
      EndOldestProbation(*oldest);
      continue;
    }
    bool ended = false;
    {
      WriteGuard write(own.lock);
      ended = EndOldestProbation(own);
    }
    if (!ended) {  // nothing on probation here: the oldest's shard after all, one lock at a time
      WriteGuard wait(oldest->lock);
      EndOldestProbation(*oldest);
    }
  }
}

bool TcxWebSessions::EndOldestProbation(Shard& shard) {
  if (shard.probation.empty()) return false;  // its sessions left probation meanwhile
  End(shard, shard.items.find(*shard.probation.begin()),
      [](TcxWebSessionItem& ending) { ending.SetExpired(true); });
  return true;
}

void TcxWebSessions::End(Shard& shard, TPlace place,
                         const std::function<void(TcxWebSessionItem&)>& end) {
  TcxWebSessionItem& item = place->second.item;
  if (!item.IsActive()) {
    end(item);
    return;
  }
  Unschedule(shard, place);
  EndProbation(shard, place);
  end(item);
  active_.fetch_sub(1, std::memory_order_relaxed);
  shard.due.insert(place->first);
  Publish(shard);
}

bool TcxWebSessions::EvaluateExpiry(Shard& shard, TPlace place, TDateTime now) {
  TcxWebSessionItem& item = place->second.item;
  if (item.IsActive() && item.TimedOut(now))
    End(shard, place, [](TcxWebSessionItem& ending) { ending.SetExpired(true); });
  return item.Expired();
}

bool TcxWebSessions::ExpiryDue(const Shard& shard, TDateTime now) {
  return now > shard.firstExpiry.load(std::memory_order_acquire);
}

void TcxWebSessions::ExpireDue(Shard& shard, TDateTime now) {
  while (!shard.expiries.empty() && now > shard.expiries.begin()->first) {
    const TPlace place = shard.items.find(shard.expiries.begin()->second);
    // Touched since it was scheduled: its place moves on to its expiry time, which is not
    // before now.
    if (!EvaluateExpiry(shard, place, now)) Reschedule(shard, place, [](TcxWebSessionItem&) {});
  }
}

void TcxWebSessions::ExpireAllDue(TDateTime now) {
  for (const std::unique_ptr<Shard>& shard : shards_) {
    if (!ExpiryDue(*shard, now)) continue;
    WriteGuard write(shard->lock);
    ExpireDue(*shard, now);
  }
}

// Stores only what changed: every request reads these of every shard, and an unchanged line
// stays in the readers' caches.
void TcxWebSessions::Publish(Shard& shard) {
  const TDateTime firstExpiry = shard.expiries.empty() ? kNever : shard.expiries.begin()->first;
  if (shard.firstExpiry.load(std::memory_order_relaxed) != firstExpiry)
    shard.firstExpiry.store(firstExpiry, std::memory_order_release);
  const TNumber firstDue = shard.due.empty() ? kNoNumber : *shard.due.begin();
  if (shard.firstDue.load(std::memory_order_relaxed) != firstDue)
    shard.firstDue.store(firstDue, std::memory_order_release);
  const TNumber firstProbation = shard.probation.empty() ? kNoNumber : *shard.probation.begin();
  if (shard.firstProbation.load(std::memory_order_relaxed) != firstProbation)
    shard.firstProbation.store(firstProbation, std::memory_order_release);
}

std::pair<TcxWebSessions::Shard*, TcxWebSessions::TNumber> TcxWebSessions::Earliest(
    std::atomic<TNumber> Shard::*first) {
  Shard* earliest = nullptr;
  TNumber lowest = kNoNumber;
  for (const std::unique_ptr<Shard>& shard : shards_) {
    const TNumber number = (*shard.*first).load(std::memory_order_acquire);
    if (number < lowest) {
      lowest = number;
      earliest = shard.get();
    }
  }
  return {earliest, lowest};
}

void TcxWebSessions::RaiseEvents(TcxWebSessionItem& item, IcxWebSessionEvents* events) {
  if (item.Status() == wssStarting) {
    if (events != nullptr) events->SessionStart(item.ID());
    item.SetStatus(item.IsActive() ? wssStarted : wssTerminating);
  }
  if (item.Status() == wssTerminating) {
    if (events != nullptr) events->SessionEnd(item.ID());
    item.SetStatus(wssTerminated);
  }
}

template <typename Work>
decltype(auto) TcxWebSessions::WithShardsLocked(size_t first, Work& work) {
  if (first == shards_.size()) return work();
  WriteGuard write(shards_[first]->lock);
  return WithShardsLocked(first + 1, work);
}

bool TcxWebSessions::Exists(const std::string& id) {
  Shard& shard = ShardOf(id);
  ReadGuard read(shard.lock);
  return Find(shard, id) != shard.items.end();
}

bool TcxWebSessions::Touch(const std::string& id) {
  Shard& shard = ShardOf(id);
  {
    // Every request of a known session touches it: readers alone, unless it has timed out or
    // its id comes back for the first time.
    ReadGuard read(shard.lock);
    const TPlace place = Find(shard, id);
    if (place == shard.items.end() || !place->second.item.IsActive()) return false;
    const TDateTime now = clock_();
    if (!place->second.probation && !place->second.item.TimedOut(now)) {
      place->second.item.Touch(now);
      return true;
    }
  }
  WriteGuard write(shard.lock);
  const TPlace place = Find(shard, id);
  if (place == shard.items.end()) return false;
  const TDateTime now = clock_();
  // CheckSessions may have run before the session timed out, and another request may have
  // touched it since the look above.
  if (EvaluateExpiry(shard, place, now) || !place->second.item.IsActive()) return false;
  place->second.item.Touch(now);
  EndProbation(shard, place);
  return true;
}

bool TcxWebSessions::TryStart(Shard& shard, const std::string& id, int timeoutMinutes,
                              IcxWebSessionEvents* events) {
  WriteGuard write(shard.lock);
  const TPlace twin = Find(shard, id);
  const bool hasTwin = twin != shard.items.end();
  if (hasTwin && twin->second.item.IsActive()) return true;
  if (hasTwin && events == nullptr) return false;
  int active = active_.load(std::memory_order_relaxed);
  do {
    const int limit = maxSessions_.load(std::memory_order_relaxed);
    if (limit != -1 && active >= limit)
      throw EcxWebSessionsException(msg::services::kSessionsLimitExceeded);
  } while (!active_.compare_exchange_weak(active, active + 1, std::memory_order_relaxed));
  try {
    if (hasTwin) {
      // The ended session of the same id goes first: lookups by id must reach the new one.
      RaiseEvents(twin->second.item, events);
      Remove(shard, twin);
    }
    Insert(shard, id, timeoutMinutes);
  } catch (...) {
    active_.fetch_sub(1, std::memory_order_relaxed);
    throw;
  }
  return true;
}

void TcxWebSessions::StartSession(std::string& id, int timeoutMinutes,
                                  IcxWebSessionEvents& events) {
  const Claim previous = OwnClaim();
  // Made before any lock is taken; the caller's id changes only once the session exists.
  std::string started = IsSessionIDString(id) ? id : NewSessionID();
  Shard& shard = ShardOf(started);
  // The event lock is never waited for while a shard is locked, so the rare start that must
  // raise the events of an ended session of the same id tries again with the event lock.
  if (!TryStart(shard, started, timeoutMinutes, nullptr)) {
    std::lock_guard raising(raising_);
    TryStart(shard, started, timeoutMinutes, &events);
  }
  // One claim per thread: a session it started before is left to every thread's update.
  if (previous.shard != nullptr && OwnClaim().number != previous.number) Release(previous);
  id = std::move(started);
  LimitProbation(shard);
}

bool TcxWebSessions::Terminate(const std::string& id) {
  Shard& shard = ShardOf(id);
  WriteGuard write(shard.lock);
  const TPlace place = Find(shard, id);
  if (place == shard.items.end()) return false;
  End(shard, place, [](TcxWebSessionItem& ending) { ending.SetTerminated(true); });
  return true;
}

bool TcxWebSessions::IsActive(const std::string& id) {
  Shard& shard = ShardOf(id);
  ReadGuard read(shard.lock);
  const TPlace place = Find(shard, id);
  return place != shard.items.end() && place->second.item.IsActive();
}

int TcxWebSessions::GetTimeout(const std::string& id) {
  Shard& shard = ShardOf(id);
  ReadGuard read(shard.lock);
  const TPlace place = Find(shard, id);
  return place != shard.items.end() ? place->second.item.TimeoutMinutes() : -1;
}

void TcxWebSessions::SetTimeout(const std::string& id, int minutes) {
  Shard& shard = ShardOf(id);
  WriteGuard write(shard.lock);
  const TPlace place = Find(shard, id);
  if (place == shard.items.end()) return;
  Reschedule(shard, place,
             [minutes](TcxWebSessionItem& changed) { changed.SetTimeoutMinutes(minutes); });
}

Variant TcxWebSessions::GetValue(const std::string& id, std::string_view name) {
  Shard& shard = ShardOf(id);
  ReadGuard read(shard.lock);
  const TPlace place = Find(shard, id);
  return place != shard.items.end() ? place->second.item.Values().GetValue(name) : Variant();
}

void TcxWebSessions::SetValue(const std::string& id, std::string_view name, Variant value) {
  Shard& shard = ShardOf(id);
  WriteGuard write(shard.lock);
  const TPlace place = Find(shard, id);
  if (place == shard.items.end()) return;
  place->second.item.Values().SetValue(name, std::move(value));
  EndProbation(shard, place);
}

bool TcxWebSessions::CheckSessions() {
  ExpireAllDue(clock_());
  return Earliest(&Shard::firstDue).first != nullptr || OwnClaim().shard != nullptr;
}

void TcxWebSessions::RaiseDueEvents(IcxWebSessionEvents& events, std::vector<TFinished>& finished) {
  std::lock_guard raising(raising_);
  // The earliest item first, each time: a handler may start sessions (numbered later) or end
  // sessions whose events were raised already. An update without handlers may empty the shard
  // found before its lock is taken, so it is looked at again under the lock.
  for (;;) {
    const auto [shard, first] = Earliest(&Shard::firstDue);
    const Claim claim = OwnClaim();
    if (claim.shard != nullptr && claim.number < first) {
      claim_ = Claim();
      RaiseClaimed(claim, &events, finished);
      continue;
    }
    if (shard == nullptr) return;
    WriteGuard write(shard->lock);
    if (shard->due.empty()) continue;
    const TNumber number = *shard->due.begin();
    if (number == claim.number) claim_ = Claim();  // it ended, and joined the due items
    TcxWebSessionItem& item = shard->items.at(number).item;
    RaiseEvents(item, &events);
    shard->due.erase(number);
    Publish(*shard);
    if (item.Status() == wssTerminated) finished.emplace_back(shard, number);
  }
}

void TcxWebSessions::RaiseClaimed(const Claim& claim, IcxWebSessionEvents* events,
                                  std::vector<TFinished>& finished) {
  Shard& shard = *claim.shard;
  WriteGuard write(shard.lock);
  const TPlace place = FindClaimed(claim);
  if (place == shard.items.end()) return;  // a start of the same id removed it
  TcxWebSessionItem& item = place->second.item;
  try {
    RaiseEvents(item, events);
  } catch (...) {
    shard.due.insert(claim.number);  // no longer this thread's
    Publish(shard);
    throw;
  }
  // It joined the due items if it ended meanwhile.
  shard.due.erase(claim.number);
  Publish(shard);
  if (item.Status() == wssTerminated) finished.emplace_back(&shard, claim.number);
}

void TcxWebSessions::RemoveFinished(const std::vector<TFinished>& finished) {
  for (const auto& [shard, number] : finished) {
    WriteGuard write(shard->lock);
    // A start of the same id may have removed it already.
    const TPlace place = shard->items.find(number);
    if (place != shard->items.end()) Remove(*shard, place);
  }
}

void TcxWebSessions::UpdateSessions(IcxWebSessionEvents& events) {
  ExpireAllDue(clock_());
  if (Earliest(&Shard::firstDue).first == nullptr && OwnClaim().shard == nullptr) return;
  std::vector<TFinished> finished;
  try {
    RaiseDueEvents(events, finished);
  } catch (...) {
    RemoveFinished(finished);
    throw;
  }
  RemoveFinished(finished);
}

void TcxWebSessions::UpdateSessions() {
  ExpireAllDue(clock_());
  if (const Claim claim = OwnClaim(); claim.shard != nullptr) {
    claim_ = Claim();
    std::vector<TFinished> finished;
    RaiseClaimed(claim, nullptr, finished);
    RemoveFinished(finished);
  }
  // Without handlers nothing waits for these ends: a shard another thread holds is left to a
  // later update rather than every update queuing on it.
  for (const std::unique_ptr<Shard>& shard : shards_) {
    if (shard->firstDue.load(std::memory_order_acquire) == kNoNumber) continue;
    TryWriteGuard write(shard->lock);
    if (!write) continue;
    while (!shard->due.empty()) {
      const TPlace place = shard->items.find(*shard->due.begin());
      RaiseEvents(place->second.item, nullptr);
      shard->due.erase(place->first);
      if (place->second.item.Status() == wssTerminated)
        Remove(*shard, place);
      else
        Publish(*shard);
    }
  }
}

TcxWebSessionItem TcxWebSessions::Items(int index) {
  auto copy = [this, index] {
    CheckListIndex(index, Count());
    // The shards' items merged by number, up to the index.
    std::vector<std::pair<TEntries::const_iterator, TEntries::const_iterator>> heads;
    for (const std::unique_ptr<Shard>& shard : shards_)
      heads.emplace_back(shard->items.cbegin(), shard->items.cend());
    for (int passed = 0;; ++passed) {
      auto earliest = std::min_element(heads.begin(), heads.end(), [](auto& a, auto& b) {
        if (a.first == a.second) return false;
        return b.first == b.second || a.first->first < b.first->first;
      });
      if (passed == index) return TcxWebSessionItem(earliest->first->second.item);
      ++earliest->first;
    }
  };
  std::lock_guard raising(raising_);
  return WithShardsLocked(0, copy);
}

void TcxWebSessions::SetClock(TClock clock) {
  auto replace = [this, &clock] { clock_ = std::move(clock); };
  std::lock_guard raising(raising_);
  WithShardsLocked(0, replace);
}

}  // namespace qs
