#include "platform/script/jscript/JScriptHeap.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qs::jscript {
namespace {

// Compiled programs kept per heap: more than the scripts of a site's pages.
constexpr size_t kCachedPrograms = 64;
// The stack a native call may still need below the point where Duktape checks: its own frames,
// error creation and ours, with room for the sanitizers' larger frames (half of a small stack).
constexpr size_t kStackReserve = 512 * 1024;
// Functions get this file name, so that Duktape blames the script's line for an error raised in
// a native member (it takes the line of the innermost function that has a file name).
constexpr const char* kProgramName = "script";

[[noreturn]] void FatalError(void*, const char* message) {
  // Only reached for an error outside every protected call, which the engine never makes.
  std::fprintf(stderr, "JScript: fatal error: %s\n", message != nullptr ? message : "");
  std::abort();
}

struct StackBounds {
  const char* limit = nullptr;  // where Duktape's calls stop
  size_t reserve = 0;           // the stack left below the limit
};

// The calling thread's stack bounds, found once per thread.
const StackBounds& ThreadStack() {
  thread_local const StackBounds bounds = [] {
    StackBounds b;
    pthread_attr_t attributes;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstack(&attributes, &base, &size);
      pthread_attr_destroy(&attributes);
    }
    if (base != nullptr) {
      b.reserve = std::min(size / 2, kStackReserve);
      b.limit = static_cast<const char*>(base) + b.reserve;
    }
    return b;
  }();
  return bounds;
}

const char* StackLimit() {
  return ThreadStack().limit;
}
size_t StackReserve() {
  return ThreadStack().reserve;
}

}  // namespace

JScriptHeap::JScriptHeap()
    : ctx_(duk_create_heap(Allocate, Reallocate, Free, this, FatalError)),
      programs_(kCachedPrograms) {
  if (ctx_ == nullptr) throw std::bad_alloc();
}

JScriptHeap::~JScriptHeap() {
  duk_destroy_heap(ctx_);
}

// Each block starts with its size, for the heap's count; the header keeps Duktape's blocks
// aligned as malloc's are.
namespace {
constexpr size_t kHeader = alignof(std::max_align_t);
}

void* JScriptHeap::Allocate(void* heap, duk_size_t size) {
  JScriptHeap& self = *static_cast<JScriptHeap*>(heap);
  size_t& allocated = self.allocated_;
  if (size > kMemoryLimit - allocated) {
    self.outOfMemory_ = true;
    return nullptr;
  }
  auto* block = static_cast<char*>(std::malloc(kHeader + size));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = size;
  allocated += size;
  return block + kHeader;
}

void* JScriptHeap::Reallocate(void* heap, void* block, duk_size_t size) {
  if (block == nullptr) return Allocate(heap, size);
  JScriptHeap& self = *static_cast<JScriptHeap*>(heap);
  size_t& allocated = self.allocated_;
  char* start = static_cast<char*>(block) - kHeader;
  const size_t old = *reinterpret_cast<size_t*>(start);
  if (size > old && size - old > kMemoryLimit - allocated) {
    self.outOfMemory_ = true;
    return nullptr;
  }
  auto* moved = static_cast<char*>(std::realloc(start, kHeader + size));
  if (moved == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(moved) = size;
  allocated = allocated - old + size;
  return moved + kHeader;
}

void JScriptHeap::Free(void* heap, void* block) {
  if (block == nullptr) return;
  char* start = static_cast<char*>(block) - kHeader;
  static_cast<JScriptHeap*>(heap)->allocated_ -= *reinterpret_cast<size_t*>(start);
  std::free(start);
}

JScriptHeap& JScriptHeap::ForThread() {
  thread_local JScriptHeap heap;
  return heap;
}

void JScriptHeap::StartRun(std::chrono::milliseconds timeout) {
  busy_ = true;
  timedOut_ = false;
  outOfMemory_ = false;
  hasDeadline_ = timeout.count() > 0;
  if (hasDeadline_) deadline_ = std::chrono::steady_clock::now() + timeout;
}

void JScriptHeap::EndRun() {
  busy_ = false;
  hasDeadline_ = false;
}

bool JScriptHeap::CheckTimeout() {
  if (!timedOut_ && hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) timedOut_ = true;
  // Once it has fired it keeps firing, so that no catch block of the script outlives it.
  return timedOut_ && hasDeadline_;
}

duk_int_t JScriptHeap::PushProgram(duk_context* ctx, std::string_view program) {
  if (const std::string* bytecode = programs_.Find(program)) {
    // Loading binds the function to ctx's global environment, which compiling once could not.
    duk_push_external_buffer(ctx);
    duk_config_buffer(ctx, -1, const_cast<char*>(bytecode->data()), bytecode->size());
    duk_load_function(ctx);
    return DUK_EXEC_SUCCESS;
  }
  duk_push_string(ctx, kProgramName);
  const duk_int_t failure = duk_pcompile_lstring_filename(ctx, 0, program.data(), program.size());
  if (failure != DUK_EXEC_SUCCESS) return failure;
  duk_dup_top(ctx);
  duk_dump_function(ctx);
  duk_size_t size = 0;
  const auto* bytes = static_cast<const char*>(duk_get_buffer(ctx, -1, &size));
  programs_.Add(std::string(program), std::string(bytes, size));
  duk_pop(ctx);
  return DUK_EXEC_SUCCESS;
}

}  // namespace qs::jscript

// The hooks our Duktape configuration calls.
bool qs_duktape_timed_out(void* heap_udata) {
  return static_cast<qs::jscript::JScriptHeap*>(heap_udata)->CheckTimeout();
}

bool qs_duktape_stack_low(int augmenting_error) {
  const char* limit = qs::jscript::StackLimit();
  if (limit == nullptr) return false;
  // Error augmentation may use half the reserve, so that the error of a stack that ran low can
  // still be made.
  const size_t reserve = qs::jscript::StackReserve();
  if (augmenting_error != 0) limit -= reserve / 2;
  return static_cast<const char*>(__builtin_frame_address(0)) < limit;
}
