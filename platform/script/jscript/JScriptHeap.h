// One Duktape heap per thread, kept for the runs on that thread (making a heap costs far more
// than a run): its time-out, its cache of compiled programs and whether a run is using it.
//
//   JScriptHeap& heap = JScriptHeap::ForThread();
//   heap.StartRun(ScriptTimeout());
//   ... duk_safe_call(heap.Context(), ...) ...
//   heap.EndRun();
#pragma once

#include <chrono>
#include <string_view>

#include "duktape.h"
#include "platform/script/jscript/ProgramCache.h"

namespace qs::jscript {

class JScriptHeap {
 public:
  JScriptHeap();
  ~JScriptHeap();
  JScriptHeap(const JScriptHeap&) = delete;
  JScriptHeap& operator=(const JScriptHeap&) = delete;

  // The calling thread's heap, made on its first use and freed with the thread.
  static JScriptHeap& ForThread();

  duk_context* Context() const { return ctx_; }
  // Whether a run is using the heap (a program that starts another run on the same thread).
  bool Busy() const { return busy_; }
  // Marks the heap busy and starts the run's clock; a zero time-out means none.
  void StartRun(std::chrono::milliseconds timeout);
  void EndRun();
  // Whether the run went past its time-out (Duktape then stops it).
  bool TimedOut() const { return timedOut_; }
  // Called by Duktape's interrupt: true from the deadline on, until the run ends.
  bool CheckTimeout();

  // Pushes the program's function onto ctx (a thread of this heap), compiled once and loaded
  // from the cache afterwards. A text that does not compile leaves its error on the stack and
  // gives a non-zero result.
  duk_int_t PushProgram(duk_context* ctx, std::string_view program);

 private:
  duk_context* ctx_;
  bool busy_ = false;
  bool timedOut_ = false;
  bool hasDeadline_ = false;
  std::chrono::steady_clock::time_point deadline_;
  ProgramCache programs_;
};

}  // namespace qs::jscript
