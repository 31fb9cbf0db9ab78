// The worker pool's call slots and the table of quick calls that decides who uses them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "platform/httpd/QuickCalls.h"
#include "platform/httpd/WorkerPool.h"

namespace qs {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(WorkerPool, CallsEnteredAndJobsShareTheSlots) {
  WorkerPool pool(2);
  ASSERT_TRUE(pool.TryEnter());
  ASSERT_TRUE(pool.TryEnter());
  EXPECT_FALSE(pool.TryEnter());  // both slots taken

  std::promise<void> ran;
  ASSERT_TRUE(pool.Submit([&ran] { ran.set_value(); }));
  std::future<void> done = ran.get_future();
  EXPECT_EQ(done.wait_for(milliseconds(100)), std::future_status::timeout);
  pool.Leave();  // the waiting job takes the slot given back
  EXPECT_EQ(done.wait_for(milliseconds(5000)), std::future_status::ready);
  pool.Leave();
  EXPECT_TRUE(pool.TryEnter());
  pool.Leave();
}

TEST(WorkerPool, AWaitingJobGoesBeforeNewCalls) {
  WorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(pool.Submit([released] { released.wait(); }));
  std::atomic<bool> secondRan = false;
  ASSERT_TRUE(pool.Submit([&secondRan] { secondRan = true; }));
  EXPECT_FALSE(pool.TryEnter());  // the slot is busy and a job waits
  release.set_value();
  pool.Shutdown();  // runs the queued job
  EXPECT_TRUE(secondRan);
}

TEST(WorkerPool, ShutdownWaitsForEnteredCallsAndRefusesMore) {
  WorkerPool pool(2);
  ASSERT_TRUE(pool.TryEnter());
  std::atomic<bool> left = false;
  std::future<void> leaving = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(milliseconds(200));
    left = true;
    pool.Leave();
  });
  pool.Shutdown();
  EXPECT_TRUE(left);
  EXPECT_FALSE(pool.TryEnter());
  EXPECT_FALSE(pool.Submit([] {}));
  leaving.get();
}

TEST(QuickCalls, TrustComesAfterQuickCallsInARowAndGoesWithASlowOne) {
  const microseconds limit{1000};
  const microseconds quick{10};
  const microseconds slow{1000};  // the limit itself is not quick
  struct Case {
    const char* name;
    std::vector<microseconds> calls;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"never seen", {}, false},
      {"one short of the run", {quick, quick, quick}, false},
      {"a run of quick calls", {quick, quick, quick, quick}, true},
      {"a slow call ends the trust", {quick, quick, quick, quick, quick, slow}, false},
      {"and a new run brings it back", {slow, quick, quick, quick, quick}, true},
      {"a slow call inside the run", {quick, quick, slow, quick, quick, quick}, false},
  };
  for (const Case& c : cases) {
    QuickCalls table(limit);
    uint64_t kind = CallKind("GET", "/quillstead/page");
    for (microseconds call : c.calls) table.Note(kind, call);
    EXPECT_EQ(table.Trusted(kind), c.trusted) << c.name;
  }
}

TEST(QuickCalls, KindsAreTrustedEachForItself) {
  QuickCalls table(microseconds(1000));
  uint64_t page = CallKind("GET", "/quillstead/page");
  for (unsigned i = 0; i < QuickCalls::kQuickInARow; ++i) table.Note(page, microseconds(1));
  EXPECT_TRUE(table.Trusted(page));
  EXPECT_FALSE(table.Trusted(CallKind("POST", "/quillstead/page")));
  EXPECT_FALSE(table.Trusted(CallKind("GET", "/quillstead/other")));
  // Many other kinds noted meanwhile push the page out of the table or leave it as it was, never
  // trusting one of them before its own run.
  for (int i = 0; i < 5000; ++i) {
    uint64_t other = CallKind("GET", "/quillstead/" + std::to_string(i));
    table.Note(other, microseconds(1));
    ASSERT_FALSE(table.Trusted(other)) << i;
  }
}

}  // namespace
}  // namespace qs
