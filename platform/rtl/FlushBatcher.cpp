#include "platform/rtl/FlushBatcher.h"

namespace qs {

void TFlushBatcher::Await(TFlushEntry& entry) {
  std::unique_lock lock(mutex_);
  // Whatever runs now may have begun before the caller's change: only the next flush counts.
  const uint64_t mine = begun_ + 1;
  waiting_.push_back(&entry);
  while (done_ < mine) {
    if (begun_ == done_) {
      // No flush runs: this thread flushes everyone waiting, itself among them.
      std::vector<TFlushEntry*> batch;
      batch.swap(waiting_);
      ++begun_;
      lock.unlock();
      flush_(batch);
      lock.lock();
      ++done_;
      finished_.notify_all();
    } else {
      finished_.wait(lock);
    }
  }
}

}  // namespace qs
