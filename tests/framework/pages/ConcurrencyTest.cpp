// Many requests at once: the module-list limit, and sessions under load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "framework/services/WebSessions.h"
#include "platform/rtl/Format.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebSession.h"
#include "tests/framework/pages/PagesFixtures.h"
#include "tests/support/Bounded.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

class ConcurrencyTest : public WebAppTest {
 protected:
  ConcurrencyTest() { Register(); }
};

TEST_F(ConcurrencyTest, The33rdConcurrentRequestFailsWhile32AreInProgress) {
  std::mutex lock;
  std::condition_variable changed;
  int inside = 0;
  bool release = false;
  // Runs on the requesting threads and parks each of them, which keeps 32 requests in progress
  // until the test sets release.
  Hooks().page = [&](TTestPage& page, const std::string&, TWebResponse& response) {
    std::unique_lock guard(lock);
    ++inside;
    // The test body and the parked hooks wait on the same condition variable. Waking one waiter
    // could pick a parked hook and leave the test body asleep, so all are woken.
    changed.notify_all();
    // Waiting gives up the lock, so further requests can enter. The limits are nested: the test
    // body waits 20s, a hook 30s and the whole run 50s, so a failed run can still join its
    // threads.
    changed.wait_for(guard, 30s, [&] { return release; });
    response.SetContent(page.Name());
  };
  RunBounded(
      [&] {
        std::vector<std::thread> threads;
        std::atomic<int> served{0};
        for (int i = 0; i < 32; ++i)
          threads.emplace_back([&] {
            Browser browser;
            if (browser.Get("/It").content == "It") ++served;
          });
        {
          // The scope drops the lock before late sends its request, which would need the same lock
          // if it reached the hook.
          std::unique_lock guard(lock);
          // A failed expectation continues here, so the threads are still released and joined;
          // destroying a joinable std::thread would end the process.
          EXPECT_TRUE(changed.wait_for(guard, 20s, [&] { return inside == 32; }));
        }
        Browser late;
        EXPECT_EQ(test::ErrorMessageOf<EWebBrokerException>([&] { late.Get("/It"); }),
                  "Maximum number of concurrent connections exceeded.  Please try again later");
        {
          std::lock_guard guard(lock);
          // release stays true, so the request made after the join passes through the hook without
          // waiting.
          release = true;
        }
        changed.notify_all();
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(served, 32);
        EXPECT_EQ(Browser().Get("/It").content, "It") << "served again once lists are free";
      },
      50s, "a deadlock");
}

TEST_F(ConcurrencyTest, SixteenThreadsKeepTheSessionValuesOfSixtyFourBrowsers) {
  constexpr int kThreads = 16;
  constexpr int kRequests = 500;
  constexpr int kBrowsersPerThread = 4;
  Hooks().sessionStart = [](TAbstractWebSession& session) {
    session.SetValue("Visits", 0);
    session.SetValue("Owner", session.GetSessionID());
  };
  Hooks().page = [](TTestPage& page, const std::string&, TWebResponse& response) {
    TAbstractWebSession& session = *page.GetHelper().Session();
    // Reading and writing back are two separate steps. The count is exact because a browser
    // belongs to one thread and sends its requests one after another, so no two requests of a
    // session overlap.
    int visits = session.GetValue("Visits").AsInteger() + 1;
    session.SetValue("Visits", visits);
    std::string owner = session.GetValue("Owner").AsString();
    // Writing the foreign owner instead of "ok" puts the mixed-up session's id into the answer.
    response.SetContent(Format("%d %s", {visits, owner == session.GetSessionID() ? "ok" : owner}));
  };
  std::atomic<int> wrong{0};
  std::atomic<bool> running{true};
  RunBounded(
      [&] {
        // Reads copies of the items while the store changes.
        std::thread reader([&] {
          while (running) {
            TcxWebSessions& store = WebSessions();
            // The count can be out of date by the time Items is called, so an EListError is
            // accepted; an ID that is not 38 characters long counts as wrong.
            int count = store.Count();
            for (int i = 0; i < count; ++i) {
              try {
                if (store.Items(i).ID().size() != 38) ++wrong;
              } catch (const EListError&) {
              }
            }
          }
        });
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
          threads.emplace_back([&] {
            std::vector<Browser> browsers(kBrowsersPerThread);
            std::vector<int> visits(kBrowsersPerThread, 0);
            for (int r = 0; r < kRequests; ++r) {
              // The browsers take turns. As 4 is even, browsers 0 and 2 ask for /It and browsers 1
              // and 3 for /x/Second.
              size_t b = static_cast<size_t>(r % kBrowsersPerThread);
              Answer answer = browsers[b].Get(r % 2 == 0 ? "/It" : "/x/Second");
              // Browser 0 expects "1 ok" at r = 0, "2 ok" at r = 4 and "125 ok" at r = 496.
              if (answer.content != Format("%d ok", {++visits[b]})) ++wrong;
            }
          });
        for (std::thread& thread : threads) thread.join();
        // The reader loops until this flag drops, so it is cleared after the workers finish and
        // before the reader is joined.
        running = false;
        reader.join();
      },
      50s, "a deadlock");
  EXPECT_EQ(wrong, 0);
  TcxWebSessions& store = WebSessions();
  // 16 threads with 4 browsers each leave 64 sessions, and each of them counted 500 / 4 = 125
  // visits.
  ASSERT_EQ(store.Count(), kThreads * kBrowsersPerThread);
  for (int i = 0; i < store.Count(); ++i)
    EXPECT_EQ(store.Items(i).Values().GetValue("Visits").AsInteger(),
              kRequests / kBrowsersPerThread);
}

}  // namespace
}  // namespace qs::test
