// Dates in HTTP headers and cookies, as UTC date-times.
//
//   ParseHTTPDate("Sun, 06 Nov 1994 08:49:37 GMT");   // EncodeDateTime(1994, 11, 6, 8, 49, 37, 0)
//   CookieExpiresText(t);                              // "Sun, 06-Nov-1994 08:49:37 GMT"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace qs {

// Reads the three forms HTTP allows: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94
// 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994"; nothing for anything else.
std::optional<TDateTime> ParseHTTPDate(std::string_view text);
// The date-time in the form "Wdy, DD Mon YYYY HH:MM:SS GMT".
std::string HTTPDateText(TDateTime value);
// The date-time in the cookie form "Wdy, DD-Mon-YYYY HH:MM:SS GMT".
std::string CookieExpiresText(TDateTime value);

}  // namespace qs
