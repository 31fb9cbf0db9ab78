#include "platform/rtl/FlushBatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace qs {
namespace {

// One saver's change and what the flushes did with it, stamped from one shared clock that
// ticks at every change and at the beginning and end of every flush.
struct TStampedEntry {
  TFlushEntry entry;  // first, so the flush finds the stamps from the entry's address
  uint64_t changed = 0;
  uint64_t flushBegan = 0;
  uint64_t flushEnded = 0;
  uint64_t returned = 0;
  int flushes = 0;
};

TStampedEntry& Stamps(TFlushEntry* entry) {
  return *reinterpret_cast<TStampedEntry*>(entry);
}

TEST(FlushBatcherTest, EverySaverReturnsAfterAFlushThatBeganAfterItsChange) {
  constexpr int kThreads = 32;
  constexpr int kRounds = 50;
  std::atomic<uint64_t> clock{0};
  std::atomic<int> flushes{0};
  std::atomic<bool> overlapping{false};
  std::atomic<bool> running{false};
  TFlushBatcher batcher([&](std::span<TFlushEntry* const> batch) {
    if (running.exchange(true)) overlapping = true;
    ++flushes;
    const uint64_t began = ++clock;
    std::this_thread::yield();  // let more savers arrive meanwhile
    const uint64_t ended = ++clock;
    for (TFlushEntry* entry : batch) {
      Stamps(entry).flushBegan = began;
      Stamps(entry).flushEnded = ended;
      ++Stamps(entry).flushes;
      entry->error = entry->directoryFd == 7 ? 5 : 0;
    }
    running = false;
  });

  std::vector<std::vector<TStampedEntry>> stamps(kThreads, std::vector<TStampedEntry>(kRounds));
  std::vector<std::thread> savers;
  for (int t = 0; t < kThreads; ++t) {
    savers.emplace_back([&, t] {
      for (TStampedEntry& stamped : stamps[t]) {
        stamped.entry.directoryFd = t;
        stamped.changed = ++clock;
        batcher.Await(stamped.entry);
        stamped.returned = ++clock;
      }
    });
  }
  for (std::thread& saver : savers) saver.join();

  for (int t = 0; t < kThreads; ++t) {
    for (const TStampedEntry& stamped : stamps[t]) {
      EXPECT_EQ(stamped.flushes, 1);
      EXPECT_GT(stamped.flushBegan, stamped.changed);
      EXPECT_GT(stamped.returned, stamped.flushEnded);
      EXPECT_EQ(stamped.entry.error, t == 7 ? 5 : 0);  // each entry gets its own result
    }
  }
  EXPECT_FALSE(overlapping) << "two flushes ran at once";
  EXPECT_LT(flushes, kThreads * kRounds) << "no flush was shared";
}

}  // namespace
}  // namespace qs
