// The internal-error page that the application services answer a failed request with.
//
//   InternalErrorPage(ErrorPageMessage(error), request.PathInfo());
//   // "<h1>Internal Application Error</h1>\r\n<p>...\r\n<p><hr width=\"100%\"><i>/It</i>"
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace qs {

// Escapes text for the error page: "&" becomes "&amp;", then "<" becomes "&lt;".
std::string EscapeErrorText(std::string_view text);
// The message part of the page: for an EcxScriptError one table per error, otherwise the
// exception's message, escaped.
std::string ErrorPageMessage(const std::exception& error);
// The page around the message part, with the request's path info (escaped) in italics.
std::string InternalErrorPage(std::string_view message, std::string_view pathInfo);

}  // namespace qs
