#include "platform/script/jscript/JScriptEngine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duktape.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptDispatch.h"
#include "platform/script/jscript/JScriptErrors.h"
#include "platform/script/jscript/JScriptHeap.h"
#include "platform/script/jscript/JScriptRun.h"

namespace qs {
namespace {

constexpr const char* kEngineName = "JScript";

struct RunRequest {
  jscript::JScriptHeap& heap;
  std::string_view program;
  std::chrono::milliseconds timeout;
  std::optional<TScriptErrorInfo> error;
};

// Runs the program in a new thread of the heap with a fresh global environment; the thread and
// all it made are garbage once this returns.
duk_ret_t RunInFreshEnvironment(duk_context* heapContext, void* udata) {
  RunRequest& request = *static_cast<RunRequest*>(udata);
  duk_push_thread_new_globalenv(heapContext);
  duk_context* ctx = duk_get_context(heapContext, -1);
  jscript::DefineRunGlobals(ctx);
  if (request.heap.PushProgram(ctx, request.program) != DUK_EXEC_SUCCESS) {
    request.error = jscript::DescribeError(ctx, -1, request.program,
                                           request.heap.RunEnd(true, request.timeout));
  } else if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) {
    request.error = jscript::DescribeError(ctx, -1, request.program,
                                           request.heap.RunEnd(false, request.timeout));
  }
  duk_pop(heapContext);
  return 0;
}

class JScriptEngine final : public IScriptEngine {
 public:
  void SetScriptSite(IScriptSite* site) override { site_ = site; }
  void AddNamedItem(std::string_view name) override { names_.emplace_back(name); }
  void Run(std::string_view program) override;
  void Close() override {
    names_.clear();
    site_ = nullptr;
  }

 private:
  IScriptSite* site_ = nullptr;
  std::vector<std::string> names_;
};

void JScriptEngine::Run(std::string_view program) {
  // A program that runs another on the same thread (through a member) gets a heap of its own.
  std::unique_ptr<jscript::JScriptHeap> nested;
  jscript::JScriptHeap* heap = &jscript::JScriptHeap::ForThread();
  if (heap->Busy()) {
    nested = std::make_unique<jscript::JScriptHeap>();
    heap = nested.get();
  }
  RunRequest request{*heap, program, ScriptTimeout(), std::nullopt};
  {
    jscript::JScriptRun run(site_, names_);
    jscript::JScriptRun::Scope current(run);
    heap->StartRun(request.timeout);
    const duk_int_t failure = duk_safe_call(heap->Context(), RunInFreshEnvironment, &request, 0, 1);
    if (failure != DUK_EXEC_SUCCESS && !request.error) {
      // Setting up the run failed (out of memory): reported as the run's error.
      request.error = jscript::DescribeError(heap->Context(), -1, program,
                                             heap->RunEnd(false, request.timeout));
    }
    duk_pop(heap->Context());
    heap->EndRun();
  }
  if (request.error && site_ != nullptr) site_->OnScriptError(*request.error);
}

}  // namespace

void InitJScript() {
  RegisterScriptEngine(kEngineName, [] { return std::make_unique<JScriptEngine>(); });
}

void FinalizeJScript() {
  UnregisterScriptEngine(kEngineName);
}

}  // namespace qs
