// TcxMultiThreadList: one entry per thread, kept in a process-wide list under its own lock.
//
// Only finding or adding the calling thread's entry takes the lock; the entry itself is the
// thread's own and is used without one.
//
//   TcxMultiThreadList<TcxWebScriptFactory> factories;
//   factories.Current().ClearScripts();   // this thread's factory, made on first use
//   factories.Clear();                    // at unload: every thread's entry is freed
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace qs {

template <class T>
class TcxMultiThreadList {
 public:
  // The calling thread's entry; the thread's first call default-constructs it.
  T& Current() {
    std::lock_guard lock(mutex_);
    std::unique_ptr<T>& entry = entries_[std::this_thread::get_id()];
    if (entry == nullptr) entry = std::make_unique<T>();
    return *entry;
  }
  // Frees every thread's entry; references handed out before are no longer valid.
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<T>> entries_;
};

}  // namespace qs
