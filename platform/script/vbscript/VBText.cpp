#include "platform/script/vbscript/VBText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/script/vbscript/Messages.h"

namespace qs::vbscript {
namespace {

void StripTrailingZeros(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

std::string Format(const char* pattern, auto... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

std::string TimeText(const TimeParts& t, bool longTime) {
  if (!longTime) return Format("%02d:%02d", t.hour, t.minute);
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return Format("%d:%02d:%02d %s", hour12, t.minute, t.second, t.hour < 12 ? "AM" : "PM");
}

}  // namespace

std::string FormatVBFloat(double value, int significantDigits) {
  if (value == 0) return "0";
  // The exponent after rounding to the significant digits decides the notation.
  std::string scientific = Format("%.*E", significantDigits - 1, value);
  size_t e = scientific.find('E');
  int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent >= -4 && exponent < significantDigits) {
    std::string plain = Format("%.*f", significantDigits - 1 - exponent, value);
    StripTrailingZeros(plain);
    return plain;
  }
  std::string mantissa = scientific.substr(0, e);
  StripTrailingZeros(mantissa);
  return mantissa + Format("E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
}

std::string FormatVBCurrency(int64_t scaled) {
  uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : scaled;
  std::string text = Format("%s%llu.%04llu", scaled < 0 ? "-" : "",
                            static_cast<unsigned long long>(magnitude / 10000),
                            static_cast<unsigned long long>(magnitude % 10000));
  StripTrailingZeros(text);
  return text;
}

std::string FormatVBDate(TDateTime value, int namedFormat) {
  DateTimeParts parts = DecodeDateTime(value);
  const DateParts& d = parts.date;
  std::string shortDate = Format("%d/%d/%d", d.month, d.day, d.year);
  switch (namedFormat) {
    case 1:
      return std::string(msg::vbscript::kDayNames[DayOfWeek(value) - 1]) + ", " +
             msg::vbscript::kMonthNames[d.month - 1] + Format(" %d, %d", d.day, d.year);
    case 2:
      return shortDate;
    case 3:
      return TimeText(parts.time, true);
    case 4:
      return TimeText(parts.time, false);
    default: {
      bool midnight = parts.time == TimeParts{};
      bool dayZero = d == DateParts{1899, 12, 30};
      if (dayZero && !midnight) return TimeText(parts.time, true);
      if (midnight && !dayZero) return shortDate;
      if (midnight) return TimeText(parts.time, true);
      return shortDate + " " + TimeText(parts.time, true);
    }
  }
}

}  // namespace qs::vbscript
