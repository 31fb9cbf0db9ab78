// A fixed number of worker threads running jobs in the order they were submitted; jobs beyond
// the number of threads wait.
//
//   WorkerPool pool(32);
//   pool.Submit([] { Serve(); });   // false once the pool has shut down
//   pool.Shutdown();                // runs what is queued, then joins
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qs {

class WorkerPool {
 public:
  // Starts the threads; threads must be at least one.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the job; false (and the job dropped) after Shutdown. Jobs must not throw.
  bool Submit(std::function<void()> job);
  // Refuses further jobs, lets the threads run every queued job and joins them.
  void Shutdown();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace qs
