// TcxMultiThreadList: one entry per thread, kept in a process-wide list under its own lock.
//
// Only finding or adding the calling thread's entry takes the lock; the entry itself is the
// thread's own and is used without one.
//
//   TcxMultiThreadList<TcxWebScriptFactory> factories;
//   factories.Current().ClearScripts();   // this thread's factory, made on first use
//   factories.TakeCurrent();              // this thread's factory, to free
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
  // Takes the calling thread's entry out of the list (nullptr when it has none), so that the
  // caller frees it outside the lock; the thread's next Current() makes a new one.
  std::unique_ptr<T> TakeCurrent() {
    std::lock_guard lock(mutex_);
    auto entry = entries_.find(std::this_thread::get_id());
    if (entry == entries_.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(entry->second);
    entries_.erase(entry);
    return taken;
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
