// The message texts of the HTTP front and of the ISAPI server program, in one place.
#pragma once

namespace qs::msg::httpd {

inline constexpr const char* kHttpUnknownOption = "Unknown option %s (see --help)";
inline constexpr const char* kHttpOptionNeedsValue = "Option %s needs a value";
inline constexpr const char* kHttpInvalidValue = "Invalid value '%s' for %s: %s";
// The kHttpExpected texts start in lower case and take no argument, so they can end
// kHttpInvalidValue: "Invalid value 'x' for --max-connections: a whole number is expected".
inline constexpr const char* kHttpExpectedNumber = "a whole number is expected";
// 0 is allowed: ListenOn then lets the kernel pick the port.
inline constexpr const char* kHttpExpectedPort = "a port number from 0 to 65535 is expected";
inline constexpr const char* kHttpExpectedSize =
    "a size in bytes is expected, such as 1048576, 64K, 1M or 1G";
inline constexpr const char* kHttpExpectedDuration =
    "a duration is expected, such as 30 (seconds), 30s or 500ms";
inline constexpr const char* kHttpExpectedSwitch = "yes or no is expected";
inline constexpr const char* kHttpExpectedDurability = "full or none is expected";
// "/app" fits this rule; "/app/" and a lone "/" do not.
inline constexpr const char* kHttpBadScriptName =
    "The script name must be empty or start with \"/\" and not end with it: '%s'";
// Here a lone "/" does fit, as it both starts and ends the text.
inline constexpr const char* kHttpBadClientFilesURL =
    "The client files URL must start and end with \"/\": '%s'";
inline constexpr const char* kHttpNoWorkers = "At least one worker thread is needed";
inline constexpr const char* kHttpNoBodyRateWindow =
    "A minimum body rate (--min-body-rate) needs a body rate window (--body-rate-window) longer "
    "than zero";
// The arguments are the limit, the connections asked for and the number served instead, in that
// order.
inline constexpr const char* kHttpFewerConnections =
    "The open-file limit of %d (hard limit; raise it with ulimit -Hn or systemd's LimitNOFILE) "
    "does not fit the %d connections of --max-connections: serving at most %d";
// A host name ends here too, as ListenOn takes only numeric addresses.
inline constexpr const char* kHttpBadHost = "Cannot listen on '%s': not an IPv4 or IPv6 address";
inline constexpr const char* kHttpCannotListen = "Cannot listen on %s port %d: %s";
// Serves every refusal of ListenOnUnixSocket, from a path that is too long to a socket that still
// answers.
inline constexpr const char* kHttpCannotListenUnix = "Cannot listen on the socket %s: %s";
inline constexpr const char* kHttpCannotStart = "The HTTP server could not be started on %s";
inline constexpr const char* kHttpSpoolFailed = "Cannot spool a request body in %s: %s";
// MultipartSpool::Read raises this also when a file ends before its recorded size, with the text
// of EIO as the reason.
inline constexpr const char* kHttpBodyReadFailed = "Cannot read a spooled request body: %s";
// Option and environment variable are spelled out here and in the next text, so a renamed one must
// be changed in the text too.
inline constexpr const char* kHttpSpoolUnusable =
    "The spool directory (--spool-dir, QUILLSTEAD_SPOOL_DIR) cannot be used: %s";
inline constexpr const char* kHttpStorageUnusable =
    "The storage directory (--storage, QUILLSTEAD_STORAGE) cannot be used: %s";
inline constexpr const char* kHttpNoClientFiles =
    "Client files directory %s not found: no client files are served";
inline constexpr const char* kHttpHandlerFailed = "The request handler failed: %s";
inline constexpr const char* kHttpBadStatus =
    "httpd: status %d is no final HTTP status; answering 500";
inline constexpr const char* kHttpHeaderDropped = "httpd: response header refused: %s";
inline constexpr const char* kHttpLibraryMessage = "httpd: %s";
inline constexpr const char* kHttpListening = "Listening on %s";
inline constexpr const char* kHttpStopping = "Stopping on signal %s";
inline constexpr const char* kHttpStopped = "Stopped";
inline constexpr const char* kHttpCutAtStop =
    "Cut at the stop, not complete within the shutdown grace: %s %s";
inline constexpr const char* kHttpLeftoverRemoved =
    "Removed %s, a temporary file left by a run that did not end";
inline constexpr const char* kIsapiUsage = "usage: %s [options] EXTENSION.so";
inline constexpr const char* kIsapiNoExtension = "No extension library given (see --help)";
inline constexpr const char* kIsapiOneExtension = "Only one extension library can be given: %s";
// The reason is what dlerror says, or "?" when it says nothing.
inline constexpr const char* kIsapiCannotLoad = "Cannot load the extension %s: %s";
// Raised for GetExtensionVersion and HttpExtensionProc; a library without TerminateExtension is
// accepted.
inline constexpr const char* kIsapiNoEntryPoint = "The extension %s does not export %s";
inline constexpr const char* kIsapiVersionRefused =
    "The extension %s refused to start: GetExtensionVersion returned FALSE";
// Both sizes arrive as text from IntToStr, so the slots are %s.
inline constexpr const char* kIsapiBodyLimitTooLarge =
    "A body limit of %s bytes is more than an ISAPI extension can take (at most %s)";
// The argument is "?" when the exception is no std::exception.
inline constexpr const char* kIsapiCallRaised = "HttpExtensionProc raised: %s";
inline constexpr const char* kIsapiLoaded = "Loaded %s (version %d.%d) \"%s\"";

}  // namespace qs::msg::httpd
