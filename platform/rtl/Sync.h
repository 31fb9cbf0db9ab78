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

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace qs {

class TMultiReadExclusiveWriteSynchronizer {
 public:
  TMultiReadExclusiveWriteSynchronizer() = default;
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
  // Releases one level of the calling thread's write lock.
  void EndWrite();

 private:
  bool IsWriter() const { return writeDepth_ > 0 && writer_ == std::this_thread::get_id(); }

  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id writer_;
  int writeDepth_ = 0;
  int waitingWriters_ = 0;
  int readLocks_ = 0;  // of all threads
  std::unordered_map<std::thread::id, int> readLocksByThread_;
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

// The process-wide component-name lock. Component streaming holds it for writing while it
// reads a tree, which serialises loading across threads.
TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace();

}  // namespace qs
