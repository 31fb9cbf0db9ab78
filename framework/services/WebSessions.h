// TcxWebSessions: the process-wide session store.
//
//   TcxWebSessions& store = WebSessions();
//   std::string id;                      // empty or not an id: a new one is made
//   store.StartSession(id, 20, events);  // a session timing out after 20 idle minutes
//   store.SetValue(id, "User", "ann");
//   store.GetValue(id, "user");          // "ann"
//   store.UpdateSessions(events);        // start event for id
//
// Ids compare exactly, letter case included. The store is split into shards, each with its own
// multi-reader / single-writer lock, and an id's hash picks its shard, so requests of different
// sessions seldom wait for each other. Operations on one session lock only its shard: reads
// for reading, changes for writing. Session events run while the shard of their session is
// locked for writing and the store's event lock is held, so one thread at a time raises events;
// the thread that raises them may take any lock of the store again, so handlers can read and
// write session values and use the store's other operations. Callers without event handlers
// update without the event lock.
//
// A new session's start event is left to the update of the thread that started it (the
// request's own before-dispatch update), so busy threads do not reach into each other's
// shards; the request's session hands it to every thread's updates when it ends (ReleaseStart),
// and so does the thread's next start.
//
// A new session is on probation until a request brings its id back (Touch) or a value is
// stored in it. Clients that never return the session cookie start one per request, so the
// store keeps at most MaxProbationSessions of them: past that, each start ends the oldest on
// probation as a time-out would (expired, with its end event), and such a flood takes bounded
// memory while every session that a browser came back to, or that holds a value, keeps its
// time-out. MaxSessions counts sessions on probation too.
//
// Indexes by id, by expiry time, of the items with events due and of those on probation keep
// every call of a request independent of the number of sessions, which may run to hundreds of
// thousands.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/intf/SessionsService.h"
#include "framework/services/WebSessionItem.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Sync.h"
#include "platform/rtl/Variant.h"

namespace qs {

// A session could not be started, or a request without a usable session used its session.
QS_DECLARE_EXCEPTION(EcxWebSessionsException, Exception);

class TcxWebSessions : public TObject {
  QS_CLASS(TcxWebSessions)

 public:
  // The store's source of the current time (local wall-clock days).
  using TClock = std::function<TDateTime()>;
  // Enough shards that the worker threads of a busy server rarely meet on one.
  static constexpr int kDefaultShards = 64;
  // Sessions on probation a store keeps unless set: about 4 MB of them.
  static constexpr int kDefaultMaxProbationSessions = 10000;

  // An empty store of `shards` shards (at least 1).
  explicit TcxWebSessions(int shards = kDefaultShards);
  TcxWebSessions(const TcxWebSessions&) = delete;
  TcxWebSessions& operator=(const TcxWebSessions&) = delete;

  // True when the store holds the id.
  bool Exists(const std::string& id);
  // Marks an active session as used now and takes it off probation; false when the id is
  // unknown or inactive. The session's time-out is evaluated first, so a timed-out session is
  // never revived.
  bool Touch(const std::string& id);
  // Starts a session that times out after `timeoutMinutes` idle minutes (-1: never). Its start
  // event is due at once but kept for this thread's updates until ReleaseStart or the thread's
  // next new session; a thread that starts sessions updates or releases before it ends.
  // Raises EcxWebSessionsException "Sessions limit is exceeded" when MaxSessions active
  // sessions exist. An id that is empty or no session id text is replaced by a new one. An
  // ended session of the same id still in the store gets its due events through `events` and
  // is removed first, so the new session's values and time-out are its own; an active one (a
  // concurrent request of the same browser just started it) is joined. A new session is on
  // probation; when that makes more than MaxProbationSessions, the oldest on probation end.
  void StartSession(std::string& id, int timeoutMinutes, IcxWebSessionEvents& events);
  // Lets the updates of every thread raise the start event of the session this thread started
  // last, if it is still due; for a request that ends without having updated.
  void ReleaseStart();
  // Ends the session on request; false when the id is unknown.
  bool Terminate(const std::string& id);
  // True when the id is known and its session active.
  bool IsActive(const std::string& id);
  // The session's time-out in minutes; -1 when the id is unknown.
  int GetTimeout(const std::string& id);
  // Sets the session's time-out in minutes (-1: never).
  void SetTimeout(const std::string& id, int minutes);
  // The session's value of that name; unassigned when the id or name is unknown.
  Variant GetValue(const std::string& id, std::string_view name);
  // Sets the session's value of that name and takes the session off probation; nothing when
  // the id is unknown.
  void SetValue(const std::string& id, std::string_view name, Variant value);
  // The number of active sessions.
  int ActiveCount() const { return active_.load(std::memory_order_relaxed); }
  // The number of sessions on probation (active, never touched, no value stored).
  int ProbationCount() const { return probation_.load(std::memory_order_relaxed); }
  // Marks timed-out sessions; true when a session is expired, starting or ending.
  bool CheckSessions();
  // Marks timed-out sessions, raises due start and end events through `events` in creation
  // order, then removes the ended sessions. An exception from a handler leaves (the locks
  // released); items handled so far keep their new status, the others stay due.
  void UpdateSessions(IcxWebSessionEvents& events);
  // UpdateSessions for a caller that handles no session events: statuses move on and ended
  // sessions go as if the events had been raised, each shard on its own, without the event
  // lock.
  void UpdateSessions();
  // The number of items, ended ones not yet removed included.
  int Count() const { return count_.load(std::memory_order_relaxed); }
  // A copy of the item at the index (creation order), taken while the whole store is locked;
  // raises EListError out of range. Takes time linear in the index.
  TcxWebSessionItem Items(int index);

  // The limit of active sessions; -1: no limit.
  int MaxSessions() const { return maxSessions_.load(std::memory_order_relaxed); }
  void SetMaxSessions(int maxSessions) { maxSessions_.store(maxSessions); }
  // The most sessions kept on probation, at least 1; -1: no limit. Keep it well above the
  // number of requests served at once, or concurrent new sessions end each other. A lowered
  // limit takes effect at the next start.
  int MaxProbationSessions() const { return maxProbation_.load(std::memory_order_relaxed); }
  void SetMaxProbationSessions(int limit) { maxProbation_.store(limit); }
  // Replaces the time source (Now by default).
  void SetClock(TClock clock);

 private:
  // Items are numbered in the order they were made, across all shards.
  using TNumber = uint64_t;
  static constexpr TNumber kNoNumber = UINT64_MAX;
  // An entry of the expiry index: a time at or before the item's expiry time, and the item.
  using TExpiry = std::pair<TDateTime, TNumber>;
  struct Entry {
    Entry(std::string id, TDateTime now) : item(std::move(id), now) {}
    TcxWebSessionItem item;  // map nodes stay put, so the id index can view its ID
    // The item's time in the expiry index, for an active item with a time-out. Touches under
    // the read lock leave it behind the expiry time; ExpireDue moves it on when it comes up.
    std::optional<TDateTime> scheduled;
    bool probation = false;  // in its shard's probation index; changed under the write lock
  };
  using TEntries = std::map<TNumber, Entry>;
  // An item's place in its shard; iterators of the map stay valid until their item goes.
  using TPlace = TEntries::iterator;

  struct Shard {
    TMultiReadExclusiveWriteSynchronizer lock;
    TEntries items;
    std::unordered_map<std::string_view, TPlace> ids;  // views of the items' own ids
    std::set<TExpiry> expiries;
    std::set<TNumber> due;        // items whose start or end event is due
    std::set<TNumber> probation;  // items on probation
    // The first expiry time, the first due item and the first item on probation, kept beside
    // the indexes for checks that look at every shard without locking it; on a cache line of
    // their own, away from the lock's.
    alignas(64) std::atomic<TDateTime> firstExpiry;
    std::atomic<TNumber> firstDue{kNoNumber};
    std::atomic<TNumber> firstProbation{kNoNumber};
  };
  // An item whose end event was raised, to be removed.
  using TFinished = std::pair<Shard*, TNumber>;
  // The item whose start event a thread keeps for its own update; `store` is the store's
  // serial, 0 when there is none. Trivially destructible, as thread-local state must be.
  struct Claim {
    uint64_t store = 0;
    Shard* shard = nullptr;
    TNumber number = kNoNumber;
  };

  Shard& ShardOf(std::string_view id);
  // The item of that id; shard.items.end() when there is none.
  static TPlace Find(Shard& shard, std::string_view id);
  // Starts the session of `id` in its shard as StartSession does; false, with nothing done,
  // when that would raise events and `events` is nullptr.
  bool TryStart(Shard& shard, const std::string& id, int timeoutMinutes,
                IcxWebSessionEvents* events);
  // Adds an item on probation with its start event due for this thread; the caller has counted
  // it as active.
  void Insert(Shard& shard, const std::string& id, int timeoutMinutes);
  // This thread's claim on this store, or one with no item.
  Claim OwnClaim() const { return claim_.store == serial_ ? claim_ : Claim(); }
  // The claimed item; the end of its shard's items when a start of the same id removed it.
  static TPlace FindClaimed(const Claim& claim);
  // Puts the item of the claim among the due items of its shard.
  static void Release(const Claim& claim);
  void Remove(Shard& shard, TPlace place);
  // Puts the item into the expiry index at its expiry time, if it is active and times out.
  static void Schedule(Shard& shard, TPlace place);
  // Takes the item out of the expiry index.
  static void Unschedule(Shard& shard, TPlace place);
  // Changes the item's time-out, keeping the expiry index right.
  static void Reschedule(Shard& shard, TPlace place,
                         const std::function<void(TcxWebSessionItem&)>& change);
  // Takes the item off probation, if it is on it.
  void EndProbation(Shard& shard, TPlace place);
  // Ends the oldest items on probation, as time-outs do, while more than the limit are.
  // Ends probation sessions while the store has too many; own is the starting session's shard,
  // locked by nobody on this thread.
  void LimitProbation(Shard& own);
  // Ends the shard's oldest probation session, locked for writing; false when it has none.
  bool EndOldestProbation(Shard& shard);
  // Ends the active item as `end` does (expiring or terminating it) and notes that its events
  // are due.
  void End(Shard& shard, TPlace place, const std::function<void(TcxWebSessionItem&)>& end);
  // Ends the item when it has timed out at `now`; true when it is expired.
  bool EvaluateExpiry(Shard& shard, TPlace place, TDateTime now);
  // True when the shard's expiry index holds an item that may have timed out at `now`.
  static bool ExpiryDue(const Shard& shard, TDateTime now);
  // Ends every item of the shard that has timed out at `now`.
  void ExpireDue(Shard& shard, TDateTime now);
  // Ends the timed-out items of every shard.
  void ExpireAllDue(TDateTime now);
  // Copies the first entries of the shard's indexes into its lock-free view.
  static void Publish(Shard& shard);
  // The shard whose summary `first` (firstDue or firstProbation) holds the lowest number, and
  // that number; nullptr when no shard's holds one.
  std::pair<Shard*, TNumber> Earliest(std::atomic<TNumber> Shard::*first);
  // Raises the events of the claimed item, noting it in `finished` when it has ended; through
  // `events` unless it is nullptr. On failure the item joins the due items.
  void RaiseClaimed(const Claim& claim, IcxWebSessionEvents* events,
                    std::vector<TFinished>& finished);
  // Raises the events of the items that are due or fall due meanwhile, earliest first, noting
  // the items that ended in `finished`.
  void RaiseDueEvents(IcxWebSessionEvents& events, std::vector<TFinished>& finished);
  void RemoveFinished(const std::vector<TFinished>& finished);
  // Raises the start and then the end event where due (through `events` unless it is nullptr),
  // moving the status on.
  static void RaiseEvents(TcxWebSessionItem& item, IcxWebSessionEvents* events);
  // Runs `work` with the event lock held and shards from `first` on locked for writing.
  template <typename Work>
  decltype(auto) WithShardsLocked(size_t first, Work& work);

  std::vector<std::unique_ptr<Shard>> shards_;
  // Held while events are raised and while every shard is locked: the thread holding it is
  // the only one that may wait for a shard lock while it holds another, so no two wait for
  // each other.
  std::recursive_mutex raising_;
  std::atomic<int> maxSessions_{-1};
  std::atomic<int> maxProbation_{kDefaultMaxProbationSessions};
  // Store-wide counts, on one cache line of their own.
  alignas(64) std::atomic<TNumber> nextNumber_{0};
  std::atomic<int> count_{0};
  std::atomic<int> active_{0};
  std::atomic<int> probation_{0};
  alignas(64) TClock clock_;
  const uint64_t serial_;  // unique among the stores of the process
  static thread_local Claim claim_;
};

// The process-wide store, made by InitializeServices (framework/services/ServicesUnit.h).
// Raises EAssertionFailed "Sessions not initialized" before that.
TcxWebSessions& WebSessions();

}  // namespace qs
