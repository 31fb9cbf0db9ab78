// TcxWebSessions: the process-wide session store.
//
//   TcxWebSessions& store = WebSessions();
//   std::string id;                      // empty or not an id: a new one is made
//   store.StartSession(id, &events);
//   store.SetValue(id, "User", "ann");
//   store.GetValue(id, "user");          // "ann"
//   store.UpdateSessions(events);        // start event for id
//
// One multi-reader / single-writer lock guards the store. The thread that holds it for
// writing may take it again, so session event handlers, which run under the write lock, can
// read and write session values. Ids compare exactly, letter case included.
//
// The items keep their creation order, and indexes by id, by expiry time and of the items with
// events due keep every call of a request independent of the number of sessions: clients that
// never send the session cookie start a session per request, and the store may hold hundreds
// of thousands until they time out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
#include "platform/rtl/Sync.h"
#include "platform/rtl/Variant.h"

namespace qs {

// A session could not be started, or a request without a usable session used its session.
QS_DECLARE_EXCEPTION(EcxWebSessionsException, Exception);

class TcxWebSessions {
 public:
  // The store's source of the current time (local wall-clock days).
  using TClock = std::function<TDateTime()>;

  TcxWebSessions();
  TcxWebSessions(const TcxWebSessions&) = delete;
  TcxWebSessions& operator=(const TcxWebSessions&) = delete;

  // True when the store holds the id.
  bool Exists(const std::string& id);
  // Marks an active session as used now; false when the id is unknown or inactive. The
  // session's time-out is evaluated first, so a timed-out session is never revived.
  bool Touch(const std::string& id);
  // Starts a session. Raises EcxWebSessionsException "Sessions limit is exceeded" when
  // MaxSessions active sessions exist. An id that is empty or no session id text is replaced
  // by a new one. An ended session of the same id still in the store gets its due events
  // and is removed first, so the new session's values and time-out are its own; an active
  // one (a concurrent request of the same browser just started it) is joined.
  void StartSession(std::string& id, IcxWebSessionEvents& events);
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
  // Sets the session's value of that name; nothing when the id is unknown.
  void SetValue(const std::string& id, std::string_view name, Variant value);
  // The number of active sessions.
  int ActiveCount();
  // Marks timed-out sessions; true when a session is expired, starting or ending.
  bool CheckSessions();
  // Marks timed-out sessions, raises due start and end events through `events` in creation
  // order, then removes the ended sessions. An exception from a handler leaves (the lock
  // released); items handled so far keep their new status, the others stay due.
  void UpdateSessions(IcxWebSessionEvents& events);
  // The number of items, ended ones not yet removed included.
  int Count();
  // A copy of the item at the index (creation order), taken under the read lock; raises
  // EListError out of range. Takes time linear in the index.
  TcxWebSessionItem Items(int index);

  // The limit of active sessions; -1: no limit.
  int MaxSessions();
  void SetMaxSessions(int maxSessions);
  // Replaces the time source (Now by default).
  void SetClock(TClock clock);

 private:
  // Items are numbered in the order they were made.
  using TNumber = uint64_t;
  // An entry of the expiry index: a time at or before the item's expiry time, and the item.
  using TExpiry = std::pair<TDateTime, TNumber>;
  struct Entry {
    std::unique_ptr<TcxWebSessionItem> item;
    // The item's time in the expiry index, for an active item with a time-out. Touches under
    // the read lock leave it behind the expiry time; ExpireDue moves it on when it comes up.
    std::optional<TDateTime> scheduled;
  };

  using TEntries = std::map<TNumber, Entry>;
  // An item's place in the store; iterators of the map stay valid until their item goes.
  using TPlace = TEntries::iterator;

  // The item of that id; items_.end() when there is none.
  TPlace Find(const std::string& id);
  void Remove(TPlace place);
  // Puts the item into the expiry index at its expiry time, if it is active and times out.
  void Schedule(TPlace place);
  // Takes the item out of the expiry index.
  void Unschedule(TPlace place);
  // Changes the item's time-out, keeping the expiry index right.
  void Reschedule(TPlace place, const std::function<void(TcxWebSessionItem&)>& change);
  // Ends the active item as `end` does (expiring or terminating it) and notes that its events
  // are due.
  void End(TPlace place, const std::function<void(TcxWebSessionItem&)>& end);
  // Ends the item when it has timed out at `now`; true when it is expired.
  bool EvaluateExpiry(TPlace place, TDateTime now);
  // True when the expiry index holds an item that may have timed out at `now`.
  bool ExpiryDue(TDateTime now) const;
  // Ends every item that has timed out at `now`.
  void ExpireDue(TDateTime now);
  // Raises the start and then the end event where due, moving the status on.
  static void RaiseEvents(TcxWebSessionItem& item, IcxWebSessionEvents& events);

  TMultiReadExclusiveWriteSynchronizer lock_;
  int maxSessions_ = -1;
  TEntries items_;
  TNumber nextNumber_ = 0;
  std::unordered_map<std::string, TPlace> ids_;
  std::set<TExpiry> expiries_;
  std::set<TNumber> due_;          // items whose start or end event is due
  std::vector<TNumber> finished_;  // items whose end event was raised, to be removed
  int ended_ = 0;                  // items that are no longer active
  TClock clock_;
};

// The process-wide store, made by InitializeServices (framework/services/ServicesUnit.h).
// Raises EAssertionFailed "Sessions not initialized" before that.
TcxWebSessions& WebSessions();

}  // namespace qs
