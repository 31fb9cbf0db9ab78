// A multi-reader / single-writer lock and the process-wide component-name lock.
//
//   TMultiReadExclusiveWriteSynchronizer lock;
//   {
//     WriteGuard write(lock);
//     WriteGuard again(lock);   // the writer may take it again,
//     ReadGuard read(lock);     // and may read as well
//   }
//   ReadGuard read(lock);       // readers of several threads share it
//
// A thread that holds only read locks cannot take the write lock: BeginWrite raises
// EInvalidOperation instead of waiting forever for its own read lock. Waiting writers go
// before new readers, but a thread that already reads may always read again.
//
// For a plain critical section use std::mutex.
#pragma once

#include <pthread.h>

#include <atomic>
#include <thread>

namespace qs {

// A writer-preferring system read-write lock, with the re-entry kept per thread: a thread that
// reads or writes already never waits on the system lock again, so it cannot queue behind a
// waiting writer. Readers that do not meet a writer share the lock without waiting on a
// mutex of their own.
class TMultiReadExclusiveWriteSynchronizer {
 public:
  TMultiReadExclusiveWriteSynchronizer();
  ~TMultiReadExclusiveWriteSynchronizer();
  TMultiReadExclusiveWriteSynchronizer(const TMultiReadExclusiveWriteSynchronizer&) = delete;
  TMultiReadExclusiveWriteSynchronizer& operator=(const TMultiReadExclusiveWriteSynchronizer&) =
      delete;

  // Takes a read lock; waits while another thread writes or waits to write.
  void BeginRead();
  // Releases one read lock of the calling thread.
  void EndRead();
  // Takes the write lock; waits until no other thread reads or writes. Raises
  // EInvalidOperation when the calling thread holds a read lock but not the write lock.
  void BeginWrite();
  // Takes the write lock as BeginWrite does when that needs no wait; false, taking nothing,
  // while another thread reads or writes.
  bool TryBeginWrite();
  // Releases one level of the calling thread's write lock. A writer that still holds read
  // locks taken while writing goes on reading; other writers may come first.
  void EndWrite();

 private:
  bool IsWriter() const {
    return writer_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

  pthread_rwlock_t lock_;
  // Only the writer sets its own id and clears it, so a thread sees its own id here exactly
  // while it writes.
  std::atomic<std::thread::id> writer_{};
  int writeDepth_ = 0;  // the writer's
};

// Holds a read lock for its lifetime.
class ReadGuard {
 public:
  explicit ReadGuard(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) {
    lock_.BeginRead();
  }
  ~ReadGuard() { lock_.EndRead(); }
  ReadGuard(const ReadGuard&) = delete;
  ReadGuard& operator=(const ReadGuard&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

// Holds the write lock for its lifetime.
class WriteGuard {
 public:
  explicit WriteGuard(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) {
    lock_.BeginWrite();
  }
  ~WriteGuard() { lock_.EndWrite(); }
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

// Holds the write lock for its lifetime if it was free when asked: for work that another
// thread may as well do later.
class TryWriteGuard {
 public:
  explicit TryWriteGuard(TMultiReadExclusiveWriteSynchronizer& lock)
      : lock_(lock), held_(lock.TryBeginWrite()) {}
  ~TryWriteGuard() {
    if (held_) lock_.EndWrite();
  }
  TryWriteGuard(const TryWriteGuard&) = delete;
  TryWriteGuard& operator=(const TryWriteGuard&) = delete;
  explicit operator bool() const { return held_; }

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
  const bool held_;
};

// The process-wide component-name lock. Component streaming holds it for writing while it
// reads a tree, which serialises loading across threads.
TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace();

}  // namespace qs
