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
#include "platform/script/jscript/JScriptErrors.h"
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
  // How the run ended besides its error: past its time-out (Duktape then stops it), out of
  // memory.
  jscript::RunEnd RunEnd(bool compiling, std::chrono::milliseconds timeout) const {
    return {compiling, timedOut_, outOfMemory_, timeout};
  }
  // Called by Duktape's interrupt: true from the deadline on, until the run ends.
  bool CheckTimeout();

  // Duktape's memory functions: each heap may hold up to kMemoryLimit bytes, so that a script
  // that takes more meets an out-of-memory error instead of the process meeting the system's.
  static void* Allocate(void* heap, duk_size_t size);
  static void* Reallocate(void* heap, void* block, duk_size_t size);
  static void Free(void* heap, void* block);
  static constexpr size_t kMemoryLimit = size_t{256} << 20;

  // Pushes the program's function onto ctx (a thread of this heap), compiled once and loaded
  // from the cache afterwards. A text that does not compile leaves its error on the stack and
  // gives a non-zero result.
  duk_int_t PushProgram(duk_context* ctx, std::string_view program);

 private:
  size_t allocated_ = 0;  // before ctx_: making the heap allocates
  bool outOfMemory_ = false;
  duk_context* ctx_;
  bool busy_ = false;
  bool timedOut_ = false;
  bool hasDeadline_ = false;
  std::chrono::steady_clock::time_point deadline_;
  ProgramCache programs_;
};

}  // namespace qs::jscript
