/*
 * Turns numbers and dates into display text with fixed English conventions. FormatNumber settles
 * its options first, then rounds, prints the absolute value, groups the digits and adds the sign
 * last, so the earlier steps deal with digits only. FormatDateTime checks its arguments and leaves
 * the text to FormatVBDate.
 */
#include <cmath>
#include <cstdio>

#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"
#include "platform/script/vbscript/VBText.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;
using Args = std::span<OleVariant>;

constexpr int32_t kUseDefault = -2;

// A tristate argument (True, False or vbUseDefault), with the English locale's default.
bool Tristate(Args a, size_t index, bool fallback) {
  int32_t value = OptionalLong(a, index, kUseDefault);
  if (value == kUseDefault) return fallback;
  if (value != 0 && value != -1) RaiseRuntime(m::kInvalidCall);
  return value != 0;
}

// FormatNumber(number[, decimals[, leading digit[, parentheses[, grouping]]]]) with the
// English defaults: two decimals, "0.5", "-1", digits grouped by ",".
OleVariant FormatNumber(Args a) {
  double number = ToVBDouble(a[0]);
  int32_t decimals = OptionalLong(a, 1, -1);
  // An explicit -1 means the default just as a missing argument does.
  if (decimals == -1) decimals = 2;
  if (decimals < -1 || decimals > 255) RaiseRuntime(m::kInvalidCall);
  bool leadingDigit = Tristate(a, 2, true);
  bool parentheses = Tristate(a, 3, false);
  bool grouping = Tristate(a, 4, true);

  double scale = std::pow(10.0, decimals);
  // Rounding here sends halves away from zero: 0.125 to two decimals is 12.5, then 13, then 0.13.
  // If scaling overflows, the number stays unrounded.
  double rounded = std::isfinite(number * scale) ? std::round(number * scale) / scale : number;
  // A double has at most 309 digits before the point; 320 leaves room for the point and the
  // terminator too.
  std::vector<char> buffer(static_cast<size_t>(decimals) + 320);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, std::fabs(rounded));
  std::string digits = buffer.data();
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point);
  if (grouping) {
    // Goes from right to left, so an insertion doesn't shift the places still to come: 1234567
    // takes commas at 4, then 1.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ",");
  }
  // With no decimals the zero stays, or the text would be empty.
  if (whole == "0" && !leadingDigit && !fraction.empty()) whole.clear();
  std::string text = whole + fraction;
  // What rounds to zero gets no sign: -0.001 gives "0.00".
  bool negative = rounded < 0 && text.find_first_not_of("0.,") != std::string::npos;
  if (!negative) return OleVariant(text);
  return OleVariant(parentheses ? "(" + text + ")" : "-" + text);
}

OleVariant FormatDateTime(Args a) {
  if (AnyNull(a, 1)) RaiseRuntime(m::kInvalidUseOfNull);
  int32_t format = OptionalLong(a, 1, 0);
  if (format < 0 || format > 4) RaiseRuntime(m::kInvalidCall);
  return OleVariant(FormatVBDate(ToVBDate(a[0]), format));
}

constexpr VBBuiltin kBuiltins[] = {
    {"FormatNumber", 1, 5, FormatNumber},
    {"FormatDateTime", 1, 2, FormatDateTime},
};

}  // namespace

std::span<const VBBuiltin> FormatBuiltins() {
  return kBuiltins;
}

}  // namespace qs::vbscript
