// Test helper: work that must end, run so that a hang fails the test instead of stalling the run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

namespace qs::test {

// Runs the work on a thread of its own and waits for it, handing on what it raises. Work that
// does not end within the limit (a deadlock, an endless loop) cannot be stopped from outside:
// the process is, with `what` on stderr.
inline void RunBounded(std::function<void()> work, std::chrono::seconds limit, const char* what) {
  auto done = std::async(std::launch::async, std::move(work));
  if (done.wait_for(limit) != std::future_status::ready) {
    std::fprintf(stderr, "no end after %lld s: %s\n", static_cast<long long>(limit.count()), what);
    std::abort();
  }
  done.get();
}

}  // namespace qs::test
