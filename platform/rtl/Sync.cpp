#include "platform/rtl/Sync.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace qs {

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
  std::unique_lock lock(mutex_);
  std::thread::id self = std::this_thread::get_id();
  // A thread that already holds the lock must not queue behind a waiting writer: the writer
  // waits for that very thread.
  bool holds = IsWriter() || readLocksByThread_.contains(self);
  if (!holds) released_.wait(lock, [this] { return writeDepth_ == 0 && waitingWriters_ == 0; });
  ++readLocksByThread_[self];
  ++readLocks_;
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
  std::lock_guard lock(mutex_);
  auto it = readLocksByThread_.find(std::this_thread::get_id());
  if (it == readLocksByThread_.end()) throw EInvalidOperation(msg::kLockNotHeld);
  if (--it->second == 0) readLocksByThread_.erase(it);
  if (--readLocks_ == 0) released_.notify_all();
}

void TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
  std::unique_lock lock(mutex_);
  if (IsWriter()) {
    ++writeDepth_;
    return;
  }
  std::thread::id self = std::this_thread::get_id();
  if (readLocksByThread_.contains(self)) throw EInvalidOperation(msg::kReadLockUpgrade);
  ++waitingWriters_;
  released_.wait(lock, [this] { return writeDepth_ == 0 && readLocks_ == 0; });
  --waitingWriters_;
  writer_ = self;
  writeDepth_ = 1;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
  std::lock_guard lock(mutex_);
  if (!IsWriter()) throw EInvalidOperation(msg::kLockNotHeld);
  if (--writeDepth_ == 0) {
    writer_ = {};
    released_.notify_all();
  }
}

TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace() {
  static TMultiReadExclusiveWriteSynchronizer lock;
  return lock;
}

}  // namespace qs
