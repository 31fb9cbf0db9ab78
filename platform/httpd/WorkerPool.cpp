#include "platform/httpd/WorkerPool.h"

namespace qs {

// The slot count and the queue length are read by both sides without the mutex: Submit stores
// the length, then reads the count; Leave lowers the count, then reads the length. Sequentially
// consistent, one of the two sees the other's change, so a waiting job is never left without a
// thread woken for it.

WorkerPool::WorkerPool(unsigned threads) : slots_(threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  Shutdown();
}

bool WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    queued_ = jobs_.size();
  }
  if (running_ < slots_) wake_.notify_one();
  return true;
}

bool WorkerPool::TryEnter() {
  if (queued_ > 0 || !TakeSlot()) return false;
  // Checked after taking the slot, so that Shutdown either sees the slot taken or is seen here.
  if (stopping_) {
    Leave();
    return false;
  }
  return true;
}

void WorkerPool::Leave() {
  --running_;
  if (queued_ > 0 || stopping_) {
    // Taken so that the wake-up cannot fall between a waiter's check and its wait.
    { std::lock_guard lock(mutex_); }
    if (stopping_) {
      wake_.notify_all();  // Shutdown waits on it too
    } else {
      wake_.notify_one();
    }
  }
}

void WorkerPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return running_ == 0; });
}

bool WorkerPool::TakeSlot() {
  unsigned taken = running_;
  do {
    if (taken >= slots_) return false;
  } while (!running_.compare_exchange_weak(taken, taken + 1));
  return true;
}

void WorkerPool::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return jobs_.empty() ? stopping_.load() : TakeSlot(); });
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    queued_ = jobs_.size();
    lock.unlock();
    job();
    Leave();
    lock.lock();
  }
}

}  // namespace qs
