// The texts of numbers and dates as VBScript writes them (a fixed English locale), shared by
// the conversions and the formatting built-ins.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace qs::vbscript {

// A floating-point number with that many significant digits (15 for Double, 7 for Single):
// plain decimals from 1E-04 up to below 1E+15 (by the significant digits), scientific
// notation ("1E+15", "1.5E-05") outside.
std::string FormatVBFloat(double value, int significantDigits);
// A Currency amount (scaled by 10000) with no trailing zeros.
std::string FormatVBCurrency(int64_t scaled);
// A date in one of the named formats: 0 general ("1/2/2003 1:05:00 PM", the date alone at
// midnight, the time alone on day 0), 1 long date ("Thursday, January 2, 2003"), 2 short date
// ("1/2/2003"), 3 long time ("1:05:00 PM"), 4 short time ("13:05").
std::string FormatVBDate(TDateTime value, int namedFormat);

}  // namespace qs::vbscript
