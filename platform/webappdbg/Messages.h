// The message texts of the development web server, in one place.
#pragma once

namespace qs::msg::webappdbg {

inline constexpr const char* kNoHome = "Neither XDG_CONFIG_HOME nor HOME is set";
inline constexpr const char* kRuntimeCannotCreate = "Cannot create the runtime directory %s: %s";
inline constexpr const char* kRuntimeNotDirectory = "The runtime directory %s is not a directory";
inline constexpr const char* kRuntimeNotOurs =
    "The runtime directory %s belongs to another user (uid %d); it must be ours";
inline constexpr const char* kRuntimeOpen =
    "The runtime directory %s is open to group or others (mode %s); it must be 0700";
inline constexpr const char* kSettingsBadLine = "%s:%d: ignored, not a setting: %s";
inline constexpr const char* kSettingsBadValue = "%s:%d: ignored, invalid value for %s: %s";
inline constexpr const char* kSettingsRead = "Settings from %s";
inline constexpr const char* kSettingsDefaults = "No settings file; using the defaults";
inline constexpr const char* kStopped = "stopped";
inline constexpr const char* kCannotStart = "Cannot start %s: %s";
inline constexpr const char* kNotRegistered = "No executable is registered for %s";
inline constexpr const char* kNeverListened = "%s did not listen on %s within %d seconds";
inline constexpr const char* kForwardFailed = "Forwarding to %s failed: %s";
inline constexpr const char* kStarting = "Starting %s --embedding (output to %s)";
inline constexpr const char* kBadAnswer = "the application server's answer is not HTTP";
inline constexpr const char* kControlListening = "Control socket %s";
inline constexpr const char* kAlreadyRunning = "Another webappdbg answers on %s";
inline constexpr const char* kSocketPathTooLong = "The socket path %s is too long";
inline constexpr const char* kStateOn = "Server on";
inline constexpr const char* kStateOff = "Server off";
inline constexpr const char* kStoppingOnCommand = "Stopping on command stop";

}  // namespace qs::msg::webappdbg
