// A fixed number of worker threads running jobs in the order they were submitted, and the
// slots that bound how many calls run at once: a caller may run a call on its own thread in a
// free slot instead of handing it over (no thread switch), and jobs wait while every slot is
// taken.
//
//   WorkerPool pool(32);
//   if (pool.TryEnter()) {          // a free slot, and no job waiting to go first
//     Serve();
//     pool.Leave();
//   } else {
//     pool.Submit([] { Serve(); });   // false once the pool has shut down
//   }
//   pool.Shutdown();                // runs what is queued, waits for entered calls, joins
#pragma once

#include <atomic>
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
  // Starts the threads, as many as there are slots; threads must be at least one.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues the job, run in a slot of its own; false (and the job dropped) after Shutdown. Jobs
  // must not throw.
  bool Submit(std::function<void()> job);
  // Takes a slot for a call the caller runs itself; false when every slot is taken, a job is
  // waiting (it goes first) or the pool has shut down. A true answer must be followed by Leave.
  bool TryEnter();
  // Gives back the slot TryEnter took.
  void Leave();
  // Refuses further jobs and calls, lets the threads run every queued job, waits for the calls
  // entered to leave and joins the threads.
  void Shutdown();

 private:
  void Run();
  bool TakeSlot();

  const unsigned slots_;
  std::atomic<unsigned> running_ = 0;  // slots taken, by jobs and entered calls
  std::atomic<size_t> queued_ = 0;     // jobs_.size(), read without the mutex
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
};

}  // namespace qs
