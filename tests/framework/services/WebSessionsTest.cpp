/*
 * Covers session ids, named values and the life of a session in the store: start, touch, time-out,
 * end, the limits and the events. The store takes its time from the fixture's now, which moves
 * only when a test advances it. A start, an end or a time-out changes a session at once, but its
 * events and its removal normally wait for UpdateSessions. Most tests therefore change the store,
 * call CheckSessions or UpdateSessions, and compare the log that RecordingEvents keeps in order.
 */
#include "framework/services/WebSessions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/SessionID.h"
#include "framework/services/WebNamedVariants.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// Records the events and lets a test react inside them.
class RecordingEvents : public IcxWebSessionEvents {
 public:
  // The event is logged before the hook runs, so it is in the log even when the hook throws. An
  // empty hook is skipped.
  void SessionStart(const std::string& id) override {
    log.push_back("start " + id);
    if (onStart) onStart(id);
  }
  void SessionEnd(const std::string& id) override {
    log.push_back("end " + id);
    if (onEnd) onEnd(id);
  }
  std::vector<std::string> log;
  std::function<void(const std::string&)> onStart;
  std::function<void(const std::string&)> onEnd;
};

class WebSessionsTest : public ::testing::Test {
 protected:
  WebSessionsTest() {
    // The clock reads now on each call, so a change to now takes effect without telling the store.
    store.SetClock([this] { return now; });
  }
  // The id is a copy because StartSession may write a new one into it; the id really in use is
  // returned. The time-out of -1 means none, and tests that need one set it afterwards.
  std::string Start(std::string id = {}) {
    store.StartSession(id, -1, events);
    return id;
  }
  // A TDateTime counts days and a day has 1440 minutes, so 20 minutes add 20/1440, about 0.0139.
  void AdvanceMinutes(double minutes) { now += minutes / 1440; }

  // Declared before store, whose clock reads it, so that it is destroyed later.
  TDateTime now = EncodeDateTime(2024, 5, 1, 12, 0, 0, 0);
  TcxWebSessions store;
  RecordingEvents events;
};

TEST(SessionID, RecognisesOnlyTheBracedGuidForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Both letter cases pass. The rejected texts break one rule each: no braces, a digit that is not
  // hexadecimal, a wrong separator, a dash one place late, wrong brackets, a trailing character,
  // and nothing at all.
  for (const Case& c : std::initializer_list<Case>{
           {"{6E39CB2C-D67E-47D4-8829-BBC45982CB91}", true},
           {"{6e39cb2c-d67e-47d4-8829-bbc45982cb91}", true},
           {"6E39CB2C-D67E-47D4-8829-BBC45982CB91", false},
           {"{6E39CB2C-D67E-47D4-8829-BBC45982CB9G}", false},
           {"{6E39CB2C-D67E-47D4-8829+BBC45982CB91}", false},
           {"{6E39CB2CD-67E-47D4-8829-BBC45982CB91}", false},
           {"[6E39CB2C-D67E-47D4-8829-BBC45982CB91]", false},
           {"{6E39CB2C-D67E-47D4-8829-BBC45982CB91}x", false},
           {"", false},
       })
    EXPECT_EQ(IsSessionIDString(c.text), c.valid) << c.text;
}

TEST(SessionID, NewIdsAreUpperCaseRandomVersion4Guids) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string id = NewSessionID();
    ASSERT_TRUE(IsSessionIDString(id)) << id;
    EXPECT_EQ(id, UpperCase(id));
    // Counting the brace, the third group starts at index 1 + 8 + 1 + 4 + 1 = 15 and holds the
    // version. The fourth starts at 20, and its first digit holds the variant, one of 8, 9, A and
    // B.
    EXPECT_EQ(id[15], '4') << id;
    EXPECT_NE(std::string("89AB").find(id[20]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(WebNamedVariants, NamesCompareCaseInsensitivelyAndKeepTheirOrder) {
  TcxWebNamedVariants values;
  values.SetValue("User", "ann");
  values.SetValue("Count", 3);
  // Setting a name in another letter case replaces the value but keeps the first spelling and
  // place, so "User" stays at index 0 and the count at 2.
  values.SetValue("USER", "bob");
  ASSERT_EQ(values.Count(), 2);
  EXPECT_EQ(values.Names(0), "User");
  EXPECT_EQ(values.GetValue("user").AsString(), "bob");
  EXPECT_EQ(values.Values(1).AsInteger(), 3);
  EXPECT_TRUE(values.GetValue("missing").IsEmpty());
  EXPECT_EQ(test::ErrorMessageOf<EListError>([&] { values.Names(2); }),
            "List index out of bounds (2)");
  // The copy has its own values: clearing the original must not empty it.
  TcxWebNamedVariants copy = values;
  values.Clear();
  EXPECT_EQ(copy.GetValue("count").AsInteger(), 3);
  EXPECT_EQ(values.Count(), 0);
}

TEST_F(WebSessionsTest, StartedSessionHoldsValuesAndGetsItsStartEventAtTheNextUpdate) {
  std::string id = Start();
  EXPECT_TRUE(IsSessionIDString(id));
  EXPECT_TRUE(store.Exists(id));
  EXPECT_FALSE(store.Exists(LowerCase(id))) << "ids compare exactly";
  EXPECT_EQ(store.GetTimeout(id), -1);
  EXPECT_EQ(store.Items(0).Status(), wssStarting);
  store.SetValue(id, "Name", "ann");
  // Names of values ignore letter case although session ids do not. Reading from an unknown
  // session gives an empty value and no error.
  EXPECT_EQ(store.GetValue(id, "name").AsString(), "ann");
  EXPECT_TRUE(store.GetValue("{00000000-0000-0000-0000-000000000000}", "name").IsEmpty());

  store.UpdateSessions(events);
  EXPECT_EQ(events.log, std::vector<std::string>{"start " + id});
  EXPECT_EQ(store.Items(0).Status(), wssStarted);
  // The session is already started, so a second update raises nothing: each event comes once.
  store.UpdateSessions(events);
  EXPECT_EQ(events.log.size(), 1u);
}

TEST_F(WebSessionsTest, KeepsAGivenIdAndReplacesOneThatIsNoSessionId) {
  std::string given = "{6e39cb2c-d67e-47d4-8829-bbc45982cb91}";
  // The lower-case id is kept exactly as given, not turned into the upper case of new ids. Only a
  // text that is no session id is replaced.
  EXPECT_EQ(Start(given), given);
  std::string replaced = Start("not-an-id");
  EXPECT_TRUE(IsSessionIDString(replaced));
  EXPECT_NE(replaced, "not-an-id");
}

TEST_F(WebSessionsTest, TouchUpdatesTheTimeAndFailsForUnknownAndEndedSessions) {
  std::string id = Start();
  store.SetTimeout(id, 20);
  AdvanceMinutes(19);
  EXPECT_TRUE(store.Touch(id));
  EXPECT_DOUBLE_EQ(store.Items(0).LastTouchTime(), now);
  AdvanceMinutes(19);
  // 38 minutes have passed since the start but only 19 since the last touch, and the time-out of
  // 20 counts from the touch.
  EXPECT_TRUE(store.Touch(id)) << "the touch restarted the time-out";
  EXPECT_FALSE(store.Touch("{6E39CB2C-D67E-47D4-8829-BBC45982CB91}"));
  store.Terminate(id);
  // No update has run since Terminate, so the touch fails because the session has ended, not
  // because it was removed.
  EXPECT_FALSE(store.Touch(id));
}

TEST_F(WebSessionsTest, TimedOutSessionEndsAtTheNextUpdateAndIsRemoved) {
  std::string a = Start();
  std::string b = Start();
  store.SetTimeout(a, 20);
  store.SetTimeout(b, -1);
  store.UpdateSessions(events);
  // Exactly 20 minutes is still in time; the session is over only once the time-out is exceeded,
  // here by another 0.01 minutes.
  AdvanceMinutes(20);
  EXPECT_FALSE(store.CheckSessions()) << "not later than the expiry time yet";
  AdvanceMinutes(0.01);
  // The result tells whether an update has something to do. The expired session is now inactive
  // and terminating, but it stays in the store until the update has raised its end event.
  EXPECT_TRUE(store.CheckSessions());
  EXPECT_FALSE(store.IsActive(a));
  EXPECT_TRUE(store.Items(0).Expired());
  EXPECT_EQ(store.Items(0).Status(), wssTerminating);
  store.UpdateSessions(events);
  EXPECT_EQ(events.log.back(), "end " + a);
  EXPECT_FALSE(store.Exists(a));
  AdvanceMinutes(1e6);
  EXPECT_TRUE(store.Touch(b)) << "time-out -1 never expires";
  EXPECT_EQ(store.ActiveCount(), 1);
}

TEST_F(WebSessionsTest, TouchNeverRevivesATimedOutSessionThatCheckSessionsDidNotReach) {
  std::string ending = Start();
  std::string stale = Start();
  store.SetTimeout(stale, 5);
  store.UpdateSessions(events);
  store.Terminate(ending);  // CheckSessions stops at this item
  AdvanceMinutes(6);
  store.CheckSessions();
  // Six minutes exceed the time-out of five, so the touch must refuse the session by its own time,
  // whether or not CheckSessions has marked it yet.
  EXPECT_FALSE(store.Touch(stale));
}

// Sessions time out by their own touch time and time-out, whatever their place in the store.
TEST_F(WebSessionsTest, EverySessionTimesOutByItsOwnTimeAndTouches) {
  std::string late = Start();
  std::string early = Start();
  std::string touched = Start();
  std::string unlimited = Start();
  store.SetTimeout(late, 30);
  store.SetTimeout(early, 10);
  store.SetTimeout(touched, 10);
  store.SetTimeout(unlimited, 10);
  store.SetTimeout(unlimited, -1);  // a changed time-out counts, not the first
  store.UpdateSessions(events);
  // The touch at minute 8 moves the end of touched from 10 to 18. At minute 11 only early is over;
  // at 19 touched follows, and at 31 late, whose time-out is 30.
  AdvanceMinutes(8);
  EXPECT_TRUE(store.Touch(touched));
  AdvanceMinutes(3);
  EXPECT_TRUE(store.CheckSessions());
  EXPECT_FALSE(store.IsActive(early));
  EXPECT_TRUE(store.IsActive(late)) << "made first, but due later";
  EXPECT_TRUE(store.IsActive(touched));
  store.UpdateSessions(events);
  EXPECT_EQ(events.log.back(), "end " + early);
  // The update has removed early and nothing else is due, so there is no work left.
  EXPECT_FALSE(store.CheckSessions());
  AdvanceMinutes(8);  // 19 minutes: touched is 11 past its touch
  store.UpdateSessions(events);
  EXPECT_EQ(events.log.back(), "end " + touched);
  AdvanceMinutes(12);
  store.UpdateSessions(events);
  EXPECT_EQ(events.log.back(), "end " + late);
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.ActiveCount(), 1);
  EXPECT_TRUE(store.Exists(unlimited));
}

// A handler that ends a session whose events were raised earlier in the same update does not
// lose its end event.
TEST_F(WebSessionsTest, ASessionEndedByAHandlerGetsItsEndEventInTheSameUpdate) {
  std::string first = Start();
  std::string second = Start();
  // The start of first has already been raised when the handler for second ends it. The update
  // therefore has to come back to first before it returns, or the end event would wait for another
  // update.
  events.onStart = [&](const std::string& started) {
    if (started == second) store.Terminate(first);
  };
  store.UpdateSessions(events);
  EXPECT_EQ(events.log,
            (std::vector<std::string>{"start " + first, "start " + second, "end " + first}));
  EXPECT_FALSE(store.Exists(first));
  EXPECT_EQ(store.ActiveCount(), 1);
}

// A client that never sends the cookie starts a session per request; the store keeps up with
// a hundred thousand of them, each request touching and updating, and lets them all go when
// they time out.
TEST_F(WebSessionsTest, AHundredThousandSessionsComeAndGo) {
  constexpr int kSessions = 100000;
  std::string last;
  for (int i = 0; i < kSessions; ++i) {
    store.CheckSessions();
    last = Start();
    store.SetTimeout(last, 20);
    // A touch takes the session off probation, so the limit on such sessions cannot end it during
    // the loop.
    ASSERT_TRUE(store.Touch(last));
    store.UpdateSessions(events);
    // The whole loop takes 100000 * 0.0001 = 10 minutes, less than the time-out of 20, so nothing
    // expires meanwhile. The last session was touched one step before the loop's end, so 20 more
    // minutes leave it just 0.0001 past its time-out.
    AdvanceMinutes(0.0001);
  }
  EXPECT_EQ(store.Count(), kSessions);
  EXPECT_EQ(store.ActiveCount(), kSessions);
  AdvanceMinutes(20);
  EXPECT_TRUE(store.CheckSessions());
  EXPECT_EQ(store.ActiveCount(), 0);
  store.UpdateSessions(events);
  EXPECT_EQ(store.Count(), 0);
  // One start and one end event for each session.
  EXPECT_EQ(events.log.size(), 2u * kSessions);
  EXPECT_EQ(events.log.back(), "end " + last);
}

TEST_F(WebSessionsTest, SessionEndedBeforeItsFirstUpdateGetsStartThenEnd) {
  std::string id = Start();
  EXPECT_TRUE(store.Terminate(id));
  EXPECT_FALSE(store.IsActive(id));
  EXPECT_FALSE(store.Terminate("{6E39CB2C-D67E-47D4-8829-BBC45982CB91}"));
  store.UpdateSessions(events);
  // Handlers never see an end without its start: the update raises both in turn for a session that
  // ended too early, and then removes it.
  EXPECT_EQ(events.log, (std::vector<std::string>{"start " + id, "end " + id}));
  EXPECT_EQ(store.Count(), 0);
}

TEST_F(WebSessionsTest, MaxSessionsCountsActiveSessionsOnly) {
  store.SetMaxSessions(1);
  std::string first = Start();
  ASSERT_EQ(store.ProbationCount(), 1) << "a session on probation counts as well";
  EXPECT_EQ(test::ErrorMessageOf<EcxWebSessionsException>([&] { Start(); }),
            "Sessions limit is exceeded");
  // The ended session is not removed before an update, but it no longer counts, so the next start
  // fits within the limit of 1.
  store.Terminate(first);
  EXPECT_NO_THROW(Start());
  store.SetMaxSessions(-1);
  EXPECT_NO_THROW(Start());
}

// Sessions that no request came back to and that hold no value are kept up to a limit; past
// it every start ends the oldest of them, expired and with its events as at a time-out.
TEST_F(WebSessionsTest, PastTheProbationLimitTheOldestUntouchedSessionsEndAsTimedOutOnesDo) {
  store.SetMaxProbationSessions(3);
  std::vector<std::string> ids(5);
  // The first three starts fill the limit. The fourth ends ids[0] and the fifth ends ids[1], so
  // three remain on probation.
  for (std::string& id : ids) store.StartSession(id, 20, events);
  EXPECT_EQ(store.ProbationCount(), 3);
  EXPECT_EQ(store.ActiveCount(), 3);
  EXPECT_FALSE(store.IsActive(ids[0]));
  EXPECT_FALSE(store.IsActive(ids[1]));
  EXPECT_TRUE(store.IsActive(ids[2]));
  // The ended session is still first in the store because no update has run. It counts as expired,
  // not as terminated by a call.
  EXPECT_TRUE(store.Items(0).Expired());
  EXPECT_FALSE(store.Items(0).Terminated());
  EXPECT_FALSE(store.Touch(ids[0])) << "an ended session is never revived";
  store.UpdateSessions(events);
  // Events are grouped by session in creation order, so an ended session gets both of its events
  // before the next one starts.
  EXPECT_EQ(events.log, (std::vector<std::string>{
                            "start " + ids[0], "end " + ids[0], "start " + ids[1], "end " + ids[1],
                            "start " + ids[2], "start " + ids[3], "start " + ids[4]}));
  EXPECT_EQ(store.Count(), 3);

  // Started sessions end the same way; a lowered limit holds from the next start.
  events.log.clear();
  store.SetMaxProbationSessions(1);
  std::string last;
  store.StartSession(last, 20, events);
  EXPECT_EQ(store.ProbationCount(), 1);
  EXPECT_TRUE(store.IsActive(last));
  store.UpdateSessions(events);
  // These three had their start events in the earlier update, so only their ends are raised now,
  // oldest first.
  EXPECT_EQ(events.log, (std::vector<std::string>{"end " + ids[2], "end " + ids[3], "end " + ids[4],
                                                  "start " + last}));
  EXPECT_EQ(store.Count(), 1);

  store.SetMaxProbationSessions(-1);
  for (int i = 0; i < 20; ++i) Start();
  // The one session left from before and the 20 new ones.
  EXPECT_EQ(store.ProbationCount(), 21) << "-1: no limit";
  EXPECT_EQ(store.ActiveCount(), 21);
}

// Whatever takes a session off probation, a flood of new sessions never ends it, and its own
// time-out still holds.
TEST_F(WebSessionsTest, AReturnedIdOrAStoredValueKeepsTheSessionForItsWholeTimeout) {
  using TKeep = std::function<void(TcxWebSessions&, RecordingEvents&, const std::string&)>;
  const struct Case {
    const char* how;
    TKeep keep;
  } cases[] = {
      {"its id came back", [](TcxWebSessions& sessions, RecordingEvents&,
                              const std::string& id) { EXPECT_TRUE(sessions.Touch(id)); }},
      {"a value was stored", [](TcxWebSessions& sessions, RecordingEvents&,
                                const std::string& id) { sessions.SetValue(id, "Cart", 1); }},
      {"its start handler stored a value",
       [](TcxWebSessions& sessions, RecordingEvents& seen, const std::string&) {
         seen.onStart = [&sessions](const std::string& id) { sessions.SetValue(id, "Hi", 1); };
         sessions.UpdateSessions(seen);
         // The hook must be gone before the loop below starts more sessions; otherwise each of
         // them would get a value, leave probation and spoil the counts.
         seen.onStart = nullptr;
       }},
  };
  for (const Case& c : cases) {
    // Each case gets a store of its own, since sessions left by another case would change the
    // counts.
    TcxWebSessions sessions;
    sessions.SetClock([this] { return now; });
    sessions.SetMaxProbationSessions(2);
    RecordingEvents seen;
    std::string kept;
    sessions.StartSession(kept, 20, seen);
    c.keep(sessions, seen, kept);
    EXPECT_EQ(sessions.ProbationCount(), 0) << c.how;
    AdvanceMinutes(19);
    // With a limit of 2, the ten starts end eight of their own kind. The kept session is older
    // than all of them, so it would be the first to go if it were still on probation.
    for (int i = 0; i < 10; ++i) {
      std::string passing;
      sessions.StartSession(passing, 20, seen);
      sessions.UpdateSessions(seen);
    }
    EXPECT_EQ(sessions.ProbationCount(), 2) << c.how;
    EXPECT_EQ(sessions.Count(), 3) << c.how << ": the kept one and the two newest";
    EXPECT_TRUE(sessions.Touch(kept)) << c.how << ": 19 minutes and 10 new sessions later";
    // The touch restarted the time-out of 20 minutes, so it takes another 20.01 to exceed it.
    AdvanceMinutes(20.01);
    sessions.CheckSessions();
    EXPECT_FALSE(sessions.IsActive(kept)) << c.how << ": its time-out holds";
  }
}

TEST_F(WebSessionsTest, RestartedIdEndsTheOldItemFirstSoTheNewOneTakesTheTimeout) {
  std::string id = Start();
  store.SetTimeout(id, 20);
  store.SetValue(id, "Cart", "3 items");
  store.UpdateSessions(events);
  AdvanceMinutes(30);
  // Marks the session as ended after 30 of its 20 minutes. Without an update the old item and its
  // values are still in the store when the same id is started again.
  store.CheckSessions();
  ASSERT_FALSE(store.Touch(id));

  events.onEnd = [&](const std::string& ended) {
    // The handler reads by id, so it sees the old cart only if the old item gets its end event
    // before the new item takes the id.
    EXPECT_EQ(store.GetValue(ended, "Cart").AsString(), "3 items") << "the old values";
  };
  std::string again = id;
  store.StartSession(again, 20, events);
  EXPECT_EQ(again, id);
  // StartSession raised this event itself, without an update. The start event of the new session
  // is not in the log yet.
  EXPECT_EQ(events.log.back(), "end " + id);
  ASSERT_EQ(store.Count(), 1);
  // The store must find the new item under the id, with its own time-out and without the old
  // values.
  EXPECT_EQ(store.GetTimeout(id), 20);
  EXPECT_TRUE(store.GetValue(id, "Cart").IsEmpty());
  AdvanceMinutes(10);
  EXPECT_TRUE(store.Touch(id));
}

TEST_F(WebSessionsTest, StartingAnIdThatIsActiveJoinsIt) {
  std::string id = Start();
  store.SetValue(id, "Kept", 1);
  std::string same = id;
  store.StartSession(same, -1, events);
  EXPECT_EQ(same, id);
  // No second item is made for an active id, and the values stored so far stay.
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.GetValue(id, "Kept").AsInteger(), 1);
}

TEST_F(WebSessionsTest, EventHandlersReadAndWriteValuesUnderTheWriteLock) {
  std::string id = Start();
  // The handler calls back into the store while the update is running, so the store's locking has
  // to allow that on the same thread. The value not set yet reads as 0, which makes the count 1.
  events.onStart = [&](const std::string& started) {
    store.SetValue(started, "Visits", store.GetValue(started, "Visits").AsInteger() + 1);
    EXPECT_TRUE(store.Exists(started));
    EXPECT_EQ(store.Count(), 1);
  };
  store.UpdateSessions(events);
  EXPECT_EQ(store.GetValue(id, "Visits").AsInteger(), 1);
}

TEST_F(WebSessionsTest, AHandlerExceptionLeavesTheUpdateAndKeepsStatusesSoFar) {
  std::string a = Start();
  std::string b = Start();
  events.onStart = [&](const std::string& started) {
    if (started == b) throw EInvalidOperation("handler failed");
  };
  EXPECT_EQ(test::ErrorMessageOf<EInvalidOperation>([&] { store.UpdateSessions(events); }),
            "handler failed");
  EXPECT_EQ(store.Items(0).Status(), wssStarted);
  // A status moves on only once the handler has returned, so b still waits for its start event
  // while a, handled before it, keeps its new status.
  EXPECT_EQ(store.Items(1).Status(), wssStarting);
  EXPECT_NO_THROW(store.SetValue(a, "x", 1)) << "the lock was released";
}

TEST_F(WebSessionsTest, ItemCopiesStayValidWhileOtherThreadsRemoveItems) {
  // The stored index also takes each session off probation, so the probation limit leaves all 50
  // in place.
  for (int i = 0; i < 50; ++i) store.SetValue(Start(), "Index", i);
  store.UpdateSessions(events);
  std::atomic<bool> done{false};
  std::thread remover([&] {
    for (int i = 0; i < 50; ++i) {
      // Each round ends and removes the first item, so the store shrinks from 50 to 0 while the
      // other thread copies. Only this thread uses events until the join, as the recorder has no
      // lock.
      store.Terminate(store.Items(0).ID());
      store.UpdateSessions(events);
    }
    done = true;
  });
  int copies = 0;
  int damaged = 0;
  while (!done) {
    try {
      // A copy by value: its id and values are read after the call, when the remover may already
      // have taken the item out of the store.
      TcxWebSessionItem item = store.Items(0);
      ++copies;
      int index = item.Values().GetValue("Index").AsInteger();
      if (!IsSessionIDString(item.ID()) || index < 0 || index >= 50) ++damaged;
    } catch (const EListError&) {
      // the remover emptied the store between the loop test and the copy
    }
  }
  remover.join();
  EXPECT_EQ(store.Count(), 0);
  // The number of copies is only reported, not checked, because the remover may finish before the
  // first copy is made.
  EXPECT_EQ(damaged, 0) << "of " << copies << " copies";
}

}  // namespace
}  // namespace qs
