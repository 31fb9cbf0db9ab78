// The extension library's message texts, in one place.
#pragma once

namespace qs::msg::extension {

// The answer to an exception that escapes the request cycle (class name, message).
inline constexpr const char* kInternalServerError =
    "<html><title>Internal Server Error 500</title>\r\n"
    "<h1>Internal Server Error 500</h1><hr>\r\n"
    "Exception: %s<br>\r\n"
    "Message: %s<br></html>\r\n";
// The header block of that answer (the body's length).
inline constexpr const char* kInternalServerErrorHeader =
    "Content-Type: text/html\r\nContent-Length: %d\r\nContent:\r\n\r\n";
// Its status line text, "500 " and the message.
inline constexpr const char* kInternalServerErrorStatus = "500 %s";

inline constexpr const char* kNotStarted = "The extension library has not started";
// The operator's log at a load that fails (class name, message).
inline constexpr const char* kStartFailed = "The extension library could not start: %s: %s";
// A storage directory that cannot be used (the reason).
inline constexpr const char* kStorageUnusable =
    "The storage directory (QUILLSTEAD_STORAGE) cannot be used: %s";
// What the operator's log says of an exception that the library answers with its 500 page.
inline constexpr const char* kServerErrorLogged = "Internal server error 500";

}  // namespace qs::msg::extension
