// The debug server's message texts, in one place.
#pragma once

namespace qs::msg::debughost {

inline constexpr const char* kUsage =
    "usage: QuillsteadDebug [--regserver | --unregserver | --embedding]";
inline constexpr const char* kUnknownSwitch = "QuillsteadDebug: unknown switch %s";
// The registration file written or removed (its path).
inline constexpr const char* kRegistered = "Registered %s";
inline constexpr const char* kUnregistered = "Unregistered %s";
inline constexpr const char* kCannotRegister = "Cannot write the registration %s: %s";
// The development web server could not be started (program, reason).
inline constexpr const char* kDebuggerNotStarted = "Cannot start %s: %s";
// A wait of the debugger start that ran out (seconds).
inline constexpr const char* kDebuggerNotAnswering =
    "The development web server did not answer within %d s; serving without it";
inline constexpr const char* kOpenURL = "Open %s";
inline constexpr const char* kStartFailed = "QuillsteadDebug could not start: %s: %s";
inline constexpr const char* kServing = "Serving %s";
inline constexpr const char* kStopping = "Stopping on signal %s";

}  // namespace qs::msg::debughost
