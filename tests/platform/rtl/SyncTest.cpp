#include "platform/rtl/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

using namespace std::chrono_literals;

using Lock = TMultiReadExclusiveWriteSynchronizer;

// How long a thread that should get the lock may take: generous, only a broken lock hits it.
constexpr auto kGetsLock = 10s;
// How long a thread that should stay blocked is watched. A correct lock never lets it through,
// so the time only decides how likely a broken one is caught.
constexpr auto kWatch = 50ms;

// Runs work on its own thread. A thread still blocked at the end of a test is detached instead
// of joined, so a deadlock fails the test rather than hanging the run; the work holds the lock
// through a shared pointer, which keeps it alive for the detached thread.
class Background {
 public:
  explicit Background(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    done_ = done->get_future();
    thread_ = std::thread([done, work = std::move(work)] {
      try {
        work();
        done->set_value();
      } catch (...) {
        done->set_exception(std::current_exception());
      }
    });
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  ~Background() {
    // After Finishes the future is consumed: the work has ended.
    if (!done_.valid() || done_.wait_for(0s) == std::future_status::ready) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  // True when the work ends in time; rethrows what it raised.
  bool Finishes() {
    if (done_.wait_for(kGetsLock) != std::future_status::ready) return false;
    done_.get();
    return true;
  }
  // True when the work is still running after the watch time.
  bool StaysBlocked() { return done_.wait_for(kWatch) == std::future_status::timeout; }

 private:
  std::future<void> done_;
  std::thread thread_;
};

// A promise that a background thread waits for.
class Gate {
 public:
  void Open() { promise_.set_value(); }
  void Wait() const { future_.wait(); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
};

class SyncTest : public ::testing::Test {
 protected:
  Background Reader() {
    return Background([lock = lock_] { ReadGuard read(*lock); });
  }
  Background Writer() {
    return Background([lock = lock_] { WriteGuard write(*lock); });
  }

  std::shared_ptr<Lock> lock_ = std::make_shared<Lock>();
};

TEST_F(SyncTest, WriterTakesTheLockAgainAndReadsWhileOthersWait) {
  lock_->BeginWrite();
  lock_->BeginWrite();
  lock_->BeginRead();
  lock_->EndRead();
  Background reader = Reader();
  Background writer = Writer();
  EXPECT_TRUE(reader.StaysBlocked());
  EXPECT_TRUE(writer.StaysBlocked());
  lock_->EndWrite();
  EXPECT_TRUE(reader.StaysBlocked());  // still held once
  lock_->EndWrite();
  EXPECT_TRUE(reader.Finishes());
  EXPECT_TRUE(writer.Finishes());
}

TEST_F(SyncTest, ReadersShareAndExcludeWriters) {
  lock_->BeginRead();
  Background reader = Reader();
  EXPECT_TRUE(reader.Finishes());
  Background writer = Writer();
  EXPECT_TRUE(writer.StaysBlocked());
  lock_->EndRead();
  EXPECT_TRUE(writer.Finishes());
}

TEST_F(SyncTest, WriterExcludesWriter) {
  lock_->BeginWrite();
  Background writer = Writer();
  EXPECT_TRUE(writer.StaysBlocked());
  lock_->EndWrite();
  EXPECT_TRUE(writer.Finishes());
}

TEST_F(SyncTest, TryingToWriteTakesOnlyAFreeLockAndNeverWaits) {
  auto tryWrite = [this] {
    bool taken = false;
    Background other([lock = lock_, &taken] {
      TryWriteGuard write(*lock);
      taken = static_cast<bool>(write);
    });
    EXPECT_TRUE(other.Finishes());
    return taken;
  };
  lock_->BeginRead();
  EXPECT_FALSE(tryWrite());
  lock_->EndRead();
  lock_->BeginWrite();
  EXPECT_FALSE(tryWrite());
  {
    TryWriteGuard again(*lock_);  // the writer's own again
    EXPECT_TRUE(again);
  }
  lock_->EndWrite();
  EXPECT_TRUE(tryWrite());
  auto write = std::make_unique<TryWriteGuard>(*lock_);
  ASSERT_TRUE(*write);
  Background reader = Reader();
  EXPECT_TRUE(reader.StaysBlocked());
  write.reset();
  EXPECT_TRUE(reader.Finishes());
  EXPECT_TRUE(tryWrite());
}

TEST_F(SyncTest, ReaderCannotUpgrade) {
  lock_->BeginRead();
  try {
    lock_->BeginWrite();
    FAIL() << "a reader took the write lock";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "A read lock cannot be upgraded to a write lock");
  }
  Background writer = Writer();
  EXPECT_TRUE(writer.StaysBlocked());  // the read lock is still held
  lock_->EndRead();
  EXPECT_TRUE(writer.Finishes());
  lock_->BeginWrite();
  lock_->EndWrite();
}

TEST_F(SyncTest, ReadTakenWhileWritingOutlastsTheWrite) {
  lock_->BeginWrite();
  lock_->BeginRead();
  lock_->EndWrite();
  Background reader = Reader();
  EXPECT_TRUE(reader.Finishes());
  Background writer = Writer();
  EXPECT_TRUE(writer.StaysBlocked());
  lock_->EndRead();
  EXPECT_TRUE(writer.Finishes());
}

TEST_F(SyncTest, ReaderReadsAgainWhileAWriterWaits) {
  auto held = std::make_shared<Gate>();
  auto again = std::make_shared<Gate>();
  Background reader([lock = lock_, held, again] {
    ReadGuard first(*lock);
    held->Open();
    again->Wait();
    ReadGuard second(*lock);  // must not queue behind the writer that waits for `first`
  });
  held->Wait();
  Background writer = Writer();
  EXPECT_TRUE(writer.StaysBlocked());
  again->Open();
  EXPECT_TRUE(reader.Finishes());
  EXPECT_TRUE(writer.Finishes());
}

TEST_F(SyncTest, ReleasingWhatIsNotHeldRaises) {
  const std::string kNotHeld = "The lock is not held by this thread";
  try {
    lock_->EndRead();
    FAIL() << "EndRead without a read lock";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), kNotHeld);
  }
  lock_->BeginWrite();
  Background other([lock = lock_] { lock->EndWrite(); });
  EXPECT_THROW(other.Finishes(), EInvalidOperation);
  lock_->EndWrite();
  EXPECT_THROW(lock_->EndWrite(), EInvalidOperation);
}

TEST_F(SyncTest, WritersAndReadersNeverOverlap) {
  // Writers keep two counters equal; a reader that sees them differ saw a write in progress.
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  auto first = std::make_shared<std::atomic<int>>(0);
  auto second = std::make_shared<std::atomic<int>>(0);
  auto torn = std::make_shared<std::atomic<int>>(0);
  std::vector<std::unique_ptr<Background>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<Background>([lock = lock_, first, second] {
      for (int i = 0; i < kRounds; ++i) {
        WriteGuard write(*lock);
        first->fetch_add(1, std::memory_order_relaxed);
        std::this_thread::yield();
        second->fetch_add(1, std::memory_order_relaxed);
      }
    }));
    threads.push_back(std::make_unique<Background>([lock = lock_, first, second, torn] {
      for (int i = 0; i < kRounds; ++i) {
        ReadGuard read(*lock);
        if (first->load(std::memory_order_relaxed) != second->load(std::memory_order_relaxed))
          torn->fetch_add(1);
      }
    }));
  }
  for (auto& thread : threads) EXPECT_TRUE(thread->Finishes());
  EXPECT_EQ(torn->load(), 0);
  EXPECT_EQ(first->load(), kThreads * kRounds);
}

TEST(GlobalNameSpaceTest, IsOneProcessWideLock) {
  EXPECT_EQ(&GlobalNameSpace(), &GlobalNameSpace());
  GlobalNameSpace().BeginWrite();
  Background reader([] { ReadGuard read(GlobalNameSpace()); });
  EXPECT_TRUE(reader.StaysBlocked());
  GlobalNameSpace().EndWrite();
  EXPECT_TRUE(reader.Finishes());
}

}  // namespace
}  // namespace qs
