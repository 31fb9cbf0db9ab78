// The session store shared by threads that start, read, time out and end sessions at once,
// with event handlers that call back into the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/SessionID.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// Counts the events of each id, and notes when two handlers ever run at once.
class CountingEvents : public IcxWebSessionEvents {
 public:
  void SessionStart(const std::string& id) override { Enter(id, "start"); }
  void SessionEnd(const std::string& id) override { Enter(id, "end"); }

  // The events of the id so far.
  std::string LogOf(const std::string& id) {
    std::lock_guard guard(mutex_);
    return log[id];
  }

  std::map<std::string, std::string> log;  // id: its events in order, e.g. "start end "
  std::function<void(const std::string& id, const std::string& event)> inside;
  std::atomic<int> overlaps{0};

 private:
  void Enter(const std::string& id, const std::string& event) {
    if (running_.fetch_add(1) != 0) ++overlaps;
    {
      std::lock_guard guard(mutex_);
      log[id] += event + " ";
    }
    if (inside) inside(id, event);
    running_.fetch_sub(1);
  }
  std::mutex mutex_;
  std::atomic<int> running_{0};
};

class WebSessionsConcurrencyTest : public ::testing::Test {
 protected:
  WebSessionsConcurrencyTest() {
    store.SetClock([this] { return now.load(); });
  }
  void AdvanceMinutes(double minutes) { now = now.load() + minutes / 1440; }

  std::atomic<TDateTime> now{EncodeDateTime(2024, 5, 1, 12, 0, 0, 0)};
  TcxWebSessions store{4};  // few shards, so threads meet on them
  CountingEvents events;
};

// Each thread serves "requests" that start a session and update, while the clock runs so that
// earlier sessions time out and other threads' updates end them. Handlers re-enter the store:
// their own session, another thread's session, and the whole store.
TEST_F(WebSessionsConcurrencyTest, ThreadsStartReadAndTimeOutSessionsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kRequests = 400;
  std::atomic<int> wrong{0};
  std::string anyOther = "{00000000-0000-4000-8000-000000000000}";
  events.inside = [&](const std::string& id, const std::string& event) {
    if (event == "start") {
      store.SetValue(id, "Started", id);
      store.SetValue(anyOther, "Touched", 1);  // most likely in another shard
    } else if (store.GetValue(id, "Started").AsString() != id) {
      ++wrong;
    }
    if (store.Count() > 0) store.Items(0);  // locks every shard from inside a handler
  };
  store.StartSession(anyOther, -1, events);
  store.UpdateSessions(events);
  std::atomic<bool> running{true};
  std::thread clock([&] {
    while (running) {
      AdvanceMinutes(0.5);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int r = 0; r < kRequests; ++r) {
        store.CheckSessions();
        std::string id;
        store.StartSession(id, 2, events);
        store.UpdateSessions(events);
        // The request's own update raised its start event (and maybe its end: the clock runs).
        if (events.LogOf(id).rfind("start ", 0) != 0) ++wrong;
        store.SetValue(id, "Visits", r);
        store.Touch(id);
        store.IsActive(id);
        store.ReleaseStart();
      }
    });
  for (std::thread& thread : threads) thread.join();
  running = false;
  clock.join();
  AdvanceMinutes(10);
  store.UpdateSessions(events);

  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(events.overlaps, 0) << "handlers ran at once";
  EXPECT_EQ(store.Count(), 1) << "all but the one that never times out are gone";
  EXPECT_EQ(store.ActiveCount(), 1);
  ASSERT_EQ(events.log.size(), kThreads * kRequests + 1u);
  for (const auto& [id, log] : events.log)
    EXPECT_EQ(log, id == anyOther ? "start " : "start end ") << id;
}

TEST_F(WebSessionsConcurrencyTest, ANewSessionsStartEventWaitsForItsThreadUntilReleased) {
  auto updateElsewhere = [&] { std::thread([&] { store.UpdateSessions(events); }).join(); };
  std::string first, second;
  store.StartSession(first, -1, events);
  updateElsewhere();
  EXPECT_TRUE(events.log.empty()) << "kept for the update of the thread that started it";
  EXPECT_TRUE(store.CheckSessions());

  store.StartSession(second, -1, events);  // hands on the first
  std::string same = second;
  store.StartSession(same, -1, events);  // joins the active session, which stays claimed
  updateElsewhere();
  EXPECT_EQ(events.log, (std::map<std::string, std::string>{{first, "start "}}));

  store.ReleaseStart();
  store.ReleaseStart();  // nothing left to release
  updateElsewhere();
  EXPECT_EQ(events.LogOf(second), "start ");
  EXPECT_FALSE(store.CheckSessions());
}

TEST_F(WebSessionsConcurrencyTest, UpdatesWithoutHandlersMoveStatusesOnAndRemoveEndedSessions) {
  std::string kept, ended, timedOut;
  store.StartSession(kept, -1, events);
  store.StartSession(ended, -1, events);
  store.StartSession(timedOut, 5, events);
  store.UpdateSessions();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.Items(i).Status(), wssStarted) << i;
  store.Terminate(ended);
  AdvanceMinutes(6);
  store.UpdateSessions();
  EXPECT_EQ(store.Count(), 1);
  EXPECT_TRUE(store.Exists(kept));
  EXPECT_TRUE(events.log.empty());

  // One that ends before any update still passes through its start.
  std::string brief;
  store.StartSession(brief, -1, events);
  store.Terminate(brief);
  store.UpdateSessions();
  EXPECT_FALSE(store.Exists(brief));
}

TEST_F(WebSessionsConcurrencyTest, EventsComeInCreationOrderAcrossShards) {
  std::vector<std::string> ids(24);
  std::vector<std::string> order;
  events.inside = [&](const std::string& id, const std::string& event) {
    order.push_back(event + " " + id);
  };
  for (std::string& id : ids) store.StartSession(id, 10, events);
  store.UpdateSessions(events);
  AdvanceMinutes(11);
  store.UpdateSessions(events);
  std::vector<std::string> expected;
  for (const char* event : {"start", "end"})
    for (const std::string& id : ids) expected.push_back(std::string(event) + " " + id);
  EXPECT_EQ(order, expected);
  for (int i = 0; i < 24; ++i) store.StartSession(ids[i], -1, events);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(store.Items(i).ID(), ids[i]) << i;
}

// Threads start sessions at once, most of which no request comes back to: the sessions on
// probation stay within the limit (give or take one per thread), the ended ones get their
// events and go, and every session whose id came back or that holds a value stays.
TEST_F(WebSessionsConcurrencyTest, AFloodOfNewSessionsStaysBoundedAndSparesTheKeptOnes) {
  constexpr int kThreads = 8;
  constexpr int kRequests = 2000;
  constexpr int kLimit = 32;
  constexpr int kKeptAtMost = kThreads * kRequests / 50;
  store.SetMaxProbationSessions(kLimit);
  std::atomic<bool> running{true};
  std::atomic<int> overLimit{0};
  std::atomic<int> mostItems{0};
  std::thread watcher([&] {
    while (running) {
      if (store.ProbationCount() > kLimit + kThreads) ++overLimit;
      mostItems = std::max(mostItems.load(), store.Count());
      std::this_thread::yield();
    }
  });
  std::mutex keptMutex;
  std::vector<std::string> kept;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRequests; ++r) {
        store.CheckSessions();
        std::string id;
        store.StartSession(id, 20, events);
        store.UpdateSessions(events);
        // Every 50th comes back or stores a value, unless newer sessions ended it first.
        bool keeps = false;
        if (r % 50 == 0 && (r / 50 + t) % 2 == 0) {
          keeps = store.Touch(id);
        } else if (r % 50 == 0) {
          store.SetValue(id, "Cart", r);
          keeps = store.IsActive(id);
        }
        if (keeps) {
          std::lock_guard guard(keptMutex);
          kept.push_back(id);
        }
        store.ReleaseStart();
      }
    });
  for (std::thread& thread : threads) thread.join();
  running = false;
  watcher.join();
  store.UpdateSessions(events);

  EXPECT_EQ(overLimit, 0);
  EXPECT_LE(mostItems, kKeptAtMost + kLimit + 4 * kThreads);
  EXPECT_LE(store.ProbationCount(), kLimit);
  EXPECT_GT(kept.size(), 0u);
  for (const std::string& id : kept) EXPECT_TRUE(store.IsActive(id)) << id;
  EXPECT_EQ(store.Count(), static_cast<int>(kept.size()) + store.ProbationCount());
  EXPECT_EQ(store.ActiveCount(), store.Count());
  EXPECT_EQ(events.overlaps, 0) << "handlers ran at once";
  ASSERT_EQ(events.log.size(), static_cast<size_t>(kThreads * kRequests));
  int ended = 0;
  for (const auto& [id, log] : events.log) {
    if (log == "start end ")
      ++ended;
    else
      EXPECT_EQ(log, "start ") << id;
  }
  EXPECT_EQ(ended, kThreads * kRequests - store.Count());
}

TEST_F(WebSessionsConcurrencyTest, MaxSessionsHoldsForConcurrentStarts) {
  constexpr int kThreads = 8;
  store.SetMaxSessions(100);
  std::atomic<int> started{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        std::string id;
        try {
          store.StartSession(id, -1, events);
          ++started;
        } catch (const EcxWebSessionsException&) {
          ++refused;
          if (!id.empty()) ++refused;  // a refused start leaves the id alone
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(started, 100);
  EXPECT_EQ(refused, kThreads * 50 - 100);
  EXPECT_EQ(store.ActiveCount(), 100);
  EXPECT_EQ(store.Count(), 100);
}

}  // namespace
}  // namespace qs
