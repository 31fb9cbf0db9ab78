// The application services' message texts, in one place.
#pragma once

namespace qs::msg::services {

// Being inline, each constant is one object shared by all sources that include this header. They
// point to literals and are constant-initialised, so they can be used even while other statics are
// being set up.
inline constexpr const char* kSessionsLimitExceeded = "Sessions limit is exceeded";
inline constexpr const char* kNoDefaultPage = "Application does not have the default page";
// A format with one %s, as is the next text; a change in the number of placeholders must be
// matched in the arguments passed with it.
inline constexpr const char* kPageNotFound = "Web Page not found: %s";
inline constexpr const char* kPageHasNoContent = "Web Page %s does not have content";
// Asserted by BeginRequest before it makes its own web context: one that is still current there
// belongs to a request that has not been released.
inline constexpr const char* kWebContextInitialized = "WebContext must not be initialized yet";
// Asserted by EndRequest once the modules are deactivated, just before it frees the web context.
inline constexpr const char* kNullWebContext = "Null WebContext";
inline constexpr const char* kInvalidCreateMode = "Invalid createmode";
// Asserted by WebSessions() when it is called before InitializeServices or after FinalizeServices.
inline constexpr const char* kSessionsNotInitialized = "Sessions not initialized";
inline constexpr const char* kFileCacheNotInitialized = "File cache not initialized";
// Raised as EOSError when RAND_bytes does not return 1, so that no session id is built from a
// buffer that was not filled.
inline constexpr const char* kRandomSourceFailed = "The random source for session ids failed";
// A malformed limit of sessions on probation (the setting's text).
inline constexpr const char* kProbationSessionsInvalid =
    "QUILLSTEAD_PROBATION_SESSIONS must be -1 or a whole number from 1 up, not %s";
// What the operator's log calls a request answered with the internal-error page.
inline constexpr const char* kInternalErrorLogged = "Internal error page";

// The internal-error page (message, path info).
inline constexpr const char* kInternalErrorPage =
    "<h1>Internal Application Error</h1>\r\n"
    "<p>%0:s\r\n"
    "<p><hr width=\"100%%\"><i>%1:s</i>";

// One table of the script-error page.
inline constexpr const char* kScriptErrorTable =
    "<table border=\"0\">\r\n"
    "  <tr>\r\n"
    "    <td colspan=\"3\"><b>Error[%0:u]: <font size=+2>%1:s</font></b></td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td width=\"5%%\"></td>\r\n"
    "    <td width=\"20%%\"><b>Code:</b></td>\r\n"
    "    <td>#%2:x</td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td></td>\r\n"
    "    <td><b>Description:</b></td>\r\n"
    "    <td>%3:s</td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td></td>\r\n"
    "    <td><b>Source name:</b></td>\r\n"
    "    <td>%4:s</td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td></td>\r\n"
    "    <td><b>Source line:</b></td>\r\n"
    "    <td>%5:u</td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td></td>\r\n"
    "    <td><b>Position:</b></td>\r\n"
    "    <td>%6:u</td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td></td>\r\n"
    "    <td colspan=\"2\"><pre>%7:s<br><font color=\"#FF0000\">%8:s</font></pre></td>\r\n"
    "  </tr>\r\n"
    "</table>\r\n";

}  // namespace qs::msg::services
