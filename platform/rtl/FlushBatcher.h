// Group commit: threads that changed files wait for a flush of their changes, and the waiting
// threads share each flush instead of paying one each.
//
//   TFlushBatcher batcher([](std::span<TFlushEntry* const> batch) { /* sync them all */ });
//   rename(...);                      // the change to make durable
//   TFlushEntry entry{directoryFd};
//   batcher.Await(entry);             // returns after a flush that began after the call
//
// Flushes run one at a time, each by one of the waiting threads, and cover every thread that
// was waiting when it began; a thread that arrives during a flush waits for the next one, since
// the running one may have passed its change already. One thread alone pays one flush.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace qs {

// What one waiting thread asks to have flushed, and how its flush went.
struct TFlushEntry {
  int directoryFd = -1;  // the directory whose entries changed
  int error = 0;         // set by the flush: 0, or the errno of the failure for this entry
};

class TFlushBatcher {
 public:
  // Flushes one batch and sets each entry's error; called on one waiting thread at a time,
  // without the batcher's lock.
  using TFlush = std::function<void(std::span<TFlushEntry* const>)>;

  explicit TFlushBatcher(TFlush flush) : flush_(std::move(flush)) {}

  // Returns once a flush that began after this call has finished with the entry, which stays
  // the caller's and must live until then.
  void Await(TFlushEntry& entry);

 private:
  TFlush flush_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<TFlushEntry*> waiting_;  // the entries for the next flush to begin
  uint64_t begun_ = 0;                 // flushes begun so far; the one running is number begun_
  uint64_t done_ = 0;                  // flushes finished so far
};

}  // namespace qs
