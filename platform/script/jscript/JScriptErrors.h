// Errors between Duktape and the engine's site: failures of members raised as JavaScript errors
// that keep their result code, C++ exceptions of native functions turned into JavaScript
// errors, and what the site is told about the error that ended a run.
//
//   return Guarded<&GetTrap>(ctx);          // a std::exception becomes a JavaScript error
//   ThrowFailure(ctx, failure, excepInfo, "Write");
#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <string_view>

#include "duktape.h"
#include "platform/script/Dispatch.h"
#include "platform/script/ScriptEngine.h"

namespace qs::jscript {

// The engine's codes for errors of the script itself.
inline constexpr HResult kSyntaxErrorCode = 0x800A03EA;
inline constexpr HResult kReferenceErrorCode = 0x800A1391;
inline constexpr HResult kTypeErrorCode = 0x800A01B6;
inline constexpr HResult kRangeErrorCode = 0x800A1398;
inline constexpr HResult kThrownValueCode = 0x800A139E;
inline constexpr HResult kNotACollectionCode = 0x800A01C3;

// Throws a JavaScript error with the message that carries the code (and the member's name, for
// the error's position in its line).
[[noreturn]] void ThrowError(duk_context* ctx, HResult code, std::string_view message,
                             std::string_view member = {});
// Throws the failure of a member: the exception's description for DISP_E_EXCEPTION, the
// result's text for every other code.
[[noreturn]] void ThrowFailure(duk_context* ctx, HResult code, const TExcepInfo& error,
                               std::string_view member);

// Runs a native function so that a C++ exception it raises becomes a JavaScript error with the
// exception's message instead of unwinding through Duktape. Duktape's own errors pass.
template <duk_ret_t (*Function)(duk_context*)>
duk_ret_t Guarded(duk_context* ctx) {
  std::string message;
  try {
    return Function(ctx);
  } catch (const std::exception& e) {
    message = e.what();
  }
  ThrowError(ctx, DISP_E_EXCEPTION, message);
}

// What ended a run besides its error value.
struct RunEnd {
  bool compiling = false;    // the program did not compile
  bool timedOut = false;     // the run went past `timeout`
  bool outOfMemory = false;  // the heap refused memory during the run
  std::chrono::milliseconds timeout{0};
};

// What the site is told of the error value at idx: E_ABORT for a run past its time-out,
// E_OUTOFMEMORY for one that ran out of memory (unless a member's failure ended it).
TScriptErrorInfo DescribeError(duk_context* ctx, duk_idx_t idx, std::string_view program,
                               const RunEnd& end);

}  // namespace qs::jscript
