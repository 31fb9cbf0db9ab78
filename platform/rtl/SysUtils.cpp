/*
 * Converts numbers to and from text, and compares, trims, searches and edits text, folding case
 * for ASCII letters only. Integers of both widths pass through ParseInteger, and floating-point
 * text through IsFloatSyntax and then from_chars; bad input comes back as an empty optional. The
 * raising forms hand that optional to OrRaise and the Def forms put a fallback in its place, so a
 * change of accepted syntax belongs in the shared parsers. Equality, ordering and hashing of text
 * rest on the same UpCase folding and must change together. Nothing here keeps state between
 * calls.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

// A plain range test does not depend on the locale, and bytes above 127 pass through unchanged, so
// UTF-8 sequences survive.
char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A result of -1 marks a character that is no digit of the base; ParseInteger then gives up on the
// whole text.
int DigitValue(char c, bool hex) {
  if (hex) return HexDigitValue(c);
  return IsDigit(c) ? c - '0' : -1;
}

// The length of the prefix that makes a number hexadecimal: "$", "x", "X", "0x" or "0X".
size_t HexPrefixLength(std::string_view text) {
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) return 1;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
  return 0;
}

// Decimal values must fit Int; hexadecimal ones (unless decimalOnly) only its width, because
// they give bits.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text, bool decimalOnly = false) {
  using Bits = std::make_unsigned_t<Int>;
  size_t i = 0;
  bool negative = false;
  // The sign comes before the prefix, so "-$10" is -16 while "$-10" fails at the "-".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t prefix = decimalOnly ? 0 : HexPrefixLength(text.substr(i));
  const bool hex = prefix > 0;
  i += prefix;
  // A sign or prefix with no digit after it, such as "-", "$" or "0x", is no integer, and neither
  // is empty text.
  if (i == text.size()) return std::nullopt;
  const Bits base = hex ? 16 : 10;
  Bits value = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], hex);
    if (digit < 0) return std::nullopt;
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. In 32
    // bits with value 429496729, the digit 5 gives the bound 429496729 and passes (4294967295),
    // while the digit 6 gives 429496728 and fails.
    if (value > (std::numeric_limits<Bits>::max() - static_cast<Bits>(digit)) / base) {
      return std::nullopt;
    }
    value = value * base + static_cast<Bits>(digit);
  }
  if (!hex) {
    // The negative range reaches one further: "-2147483648" fits 32 bits, "2147483648" does not.
    const Bits limit = static_cast<Bits>(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    if (value > limit) return std::nullopt;
  }
  // Negating in the unsigned type keeps the lowest value free of signed overflow: 0 - 2147483648
  // wraps to the same bits, which read as -2147483648.
  if (negative) value = static_cast<Bits>(0 - value);
  return static_cast<Int>(value);
}

// True for [sign] digits ["." digits] [("E" | "e") [sign] digits], with a digit in the mantissa.
bool IsFloatSyntax(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass and "." alone fails.
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent mark needs at least one digit: "1E" and "1E+" fail.
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// The result points into the caller's characters and is valid only as long as they are. Text of
// nothing but blanks gives an empty view, as neither loop passes the other's bound.
std::string_view TrimView(std::string_view text, bool left, bool right) {
  size_t begin = 0;
  size_t end = text.size();
  if (left) {
    while (begin < end && IsBlank(text[begin])) ++begin;
  }
  if (right) {
    while (end > begin && IsBlank(text[end - 1])) --end;
  }
  return text.substr(begin, end - begin);
}

// The significant digits d.ddd...E`exponent` of a positive value.
struct DecimalDigits {
  // Exactly 15 digits without a point, trailing zeros included: 1234.5 gives "123450000000000"
  // with exponent 3.
  std::string digits;
  int exponent;
};

// Rounds half away from zero, as the platform does, where printf would round half to even.
DecimalDigits RoundTo15Digits(double magnitude) {
  // 16 correctly rounded digits decide the 15th unless the 16th shows a 5, which may come from
  // rounding; then only the exact expansion (at most 767 digits for a double) tells.
  char buffer[800];
  // In this layout buffer[0] is the first digit, buffer[1] the point, buffer[2] to buffer[15] the
  // next 14 digits and buffer[16] the 16th. The magnitude must be positive and finite, or these
  // positions mean nothing.
  std::snprintf(buffer, sizeof buffer, "%.15E", magnitude);
  if (buffer[16] == '5') std::snprintf(buffer, sizeof buffer, "%.770E", magnitude);
  DecimalDigits decimal{std::string(1, buffer[0]) + std::string(buffer + 2, 14),
                        std::atoi(std::strchr(buffer, 'E') + 1)};
  // A tie goes up: 1000000000000005 has 5 as its 16th digit and becomes 1.00000000000001E15, where
  // half to even would drop it. The sign is not seen here, so up means away from zero.
  if (buffer[16] >= '5') {
    size_t i = decimal.digits.size();
    while (i > 0 && decimal.digits[i - 1] == '9') decimal.digits[--i] = '0';
    if (i == 0) {
      // The carry ran through 15 nines, leaving 15 zeros. A leading 1 replaces the last zero to
      // keep the length, and the exponent grows by one: 9.99...E2 becomes 1.00...E3.
      decimal.digits.insert(0, "1");
      decimal.digits.pop_back();
      ++decimal.exponent;
    } else {
      ++decimal.digits[i - 1];
    }
  }
  return decimal;
}

// Unwraps a parser's result, or raises EConvertError with the original text put into the message.
template <class T>
T OrRaise(std::optional<T> value, const char* message, std::string_view text) {
  if (!value) throw EConvertError(Format(message, {text}));
  return *value;
}

}  // namespace

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

// Without the unsigned cast, bytes above 127 would be negative where char is signed, and trimming
// would eat the ends of UTF-8 text.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string detail::HexDigits(uint64_t bits, int digits) {
  // Room for the 16 digits of 64 bits and the terminating null.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(bits));
  std::string text = buffer;
  // The width is a minimum and never cuts: 0xABC gives "000ABC" for 6 digits and "ABC" for 2.
  if (digits > static_cast<int>(text.size())) text.insert(0, digits - text.size(), '0');
  return text;
}

std::optional<int32_t> TryStrToInt(std::string_view text) {
  return ParseInteger<int32_t>(text);
}

std::optional<int64_t> TryStrToInt64(std::string_view text) {
  return ParseInteger<int64_t>(text);
}

int32_t StrToInt(std::string_view text) {
  return OrRaise(TryStrToInt(text), msg::kInvalidInteger, text);
}

int64_t StrToInt64(std::string_view text) {
  return OrRaise(TryStrToInt64(text), msg::kInvalidInteger, text);
}

std::optional<int32_t> TryDecimalStrToInt(std::string_view text) {
  return ParseInteger<int32_t>(text, true);
}

std::optional<int64_t> TryDecimalStrToInt64(std::string_view text) {
  return ParseInteger<int64_t>(text, true);
}

int32_t DecimalStrToInt(std::string_view text) {
  return OrRaise(TryDecimalStrToInt(text), msg::kInvalidInteger, text);
}

int64_t DecimalStrToInt64(std::string_view text) {
  return OrRaise(TryDecimalStrToInt64(text), msg::kInvalidInteger, text);
}

// The fallback also stands in for a well-formed number outside the 32-bit range.
int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  return TryStrToInt(text).value_or(fallback);
}

int64_t StrToInt64Def(std::string_view text, int64_t fallback) {
  return TryStrToInt64(text).value_or(fallback);
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Catches negative zero too, which therefore loses its sign. RoundTo15Digits needs the nonzero
  // finite value that remains.
  if (value == 0) return "0";
  const DecimalDigits decimal = RoundTo15Digits(std::fabs(value));
  std::string digits = decimal.digits;
  // The first digit of a nonzero value is never 0, so at least one digit stays.
  digits.erase(digits.find_last_not_of('0') + 1);
  const int point = decimal.exponent + 1;  // digits before the decimal point
  std::string text = value < 0 ? "-" : "";
  // Exponent form starts at 1E15 (point 16) and below 1E-4: 0.0001 has point -3 and stays fixed,
  // 0.00001 has point -4 and becomes "1E-5".
  if (point > 15 || point < -3) {
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(decimal.exponent);
  } else if (point <= 0) {
    text += "0." + std::string(-point, '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    // The digits end before the point, so zeros fill the gap: 1200 has digits "12" and point 4,
    // which adds two zeros.
    text += digits + std::string(point - digits.size(), '0');
  } else {
    text += digits.substr(0, point) + "." + digits.substr(point);
  }
  return text;
}

std::optional<double> TryStrToFloat(std::string_view text) {
  std::string_view number = TrimView(text, true, true);
  // This check turns away "inf" and "nan", which from_chars would accept, so those outputs of
  // FloatToStr do not read back. It also ensures that front() below has a character to read.
  if (!IsFloatSyntax(number)) return std::nullopt;
  // from_chars takes no "+"; the syntax is already checked.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A value too large for a double, such as "1E999", has valid syntax but fails here.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

double StrToFloat(std::string_view text) {
  return OrRaise(TryStrToFloat(text), msg::kInvalidFloat, text);
}

double StrToFloatDef(std::string_view text, double fallback) {
  return TryStrToFloat(text).value_or(fallback);
}

std::string BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  return value ? "-1" : "0";
}

std::optional<bool> TryStrToBool(std::string_view text) {
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  // Only the numeric form tolerates blanks around it: " 2 " is true, but " True " is no boolean.
  if (auto number = TryStrToFloat(text)) return *number != 0;
  return std::nullopt;
}

bool StrToBool(std::string_view text) {
  return OrRaise(TryStrToBool(text), msg::kInvalidBoolean, text);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  }
  return true;
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Unsigned bytes put non-ASCII text after ASCII. Folding to upper case also places "_" after
    // the letters; folding to lower case would reorder containers keyed by CaseInsensitiveLess.
    int difference =
        static_cast<unsigned char>(UpCase(a[i])) - static_cast<unsigned char>(UpCase(b[i]));
    if (difference != 0) return difference;
  }
  // With the common part equal, the shorter text sorts first: "ab" before "abc".
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpCase(c);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerChar(c);
  return result;
}

std::string Trim(std::string_view text) {
  return std::string(TrimView(text, true, true));
}

std::string TrimLeft(std::string_view text) {
  return std::string(TrimView(text, true, false));
}

std::string TrimRight(std::string_view text) {
  return std::string(TrimView(text, false, true));
}

bool StartsText(std::string_view subText, std::string_view text) {
  return subText.size() <= text.size() && SameText(text.substr(0, subText.size()), subText);
}

bool EndsText(std::string_view subText, std::string_view text) {
  // The length test must come first, because the subtraction would wrap for a longer subText.
  return subText.size() <= text.size() &&
         SameText(text.substr(text.size() - subText.size()), subText);
}

bool ContainsText(std::string_view text, std::string_view subText) {
  // The explicit test is needed because find reports an empty pattern at position 0.
  return !subText.empty() && UpperCase(text).find(UpperCase(subText)) != std::string::npos;
}

std::string StringReplace(std::string_view text, std::string_view oldPattern,
                          std::string_view newPattern, bool replaceAll, bool ignoreCase) {
  // An empty pattern would match at the same position forever, as `from` would never advance.
  if (oldPattern.empty()) return std::string(text);
  // ASCII case folding keeps every byte in place, so positions found in the folded copies
  // hold in the original.
  const std::string foldedText = ignoreCase ? UpperCase(text) : std::string(text);
  const std::string foldedPattern = ignoreCase ? UpperCase(oldPattern) : std::string(oldPattern);
  std::string result;
  size_t from = 0;
  size_t found;
  while ((found = foldedText.find(foldedPattern, from)) != std::string::npos) {
    // Copies from the original text, not the folded copy, so the case of everything outside the
    // matches is kept.
    result.append(text.substr(from, found - from));
    result.append(newPattern);
    // The search resumes after the match, so matches never overlap: replacing every "aa" in "aaa"
    // by "b" gives "ba".
    from = found + oldPattern.size();
    if (!replaceAll) break;
  }
  // Adds the tail after the last replacement, or the whole text when nothing matched.
  result.append(text.substr(from));
  return result;
}

std::string QuotedStr(std::string_view text, char quote) {
  std::string result(1, quote);
  for (char c : text) {
    if (c == quote) result += quote;
    result += c;
  }
  return result + quote;
}

bool IsValidIdent(std::string_view text) {
  // The test for empty text must stay ahead of the access to text[0].
  if (text.empty() || !(IsLetter(text[0]) || text[0] == '_')) return false;
  for (char c : text) {
    if (!(IsLetter(c) || IsDigit(c) || c == '_')) return false;
  }
  return true;
}

size_t CaseInsensitiveHash::operator()(std::string_view text) const {
  // FNV-1a over the upper-cased bytes.
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    // Must fold as SameText does, or equal keys would land in different buckets. The unsigned cast
    // keeps a negative char from flipping the upper bits of the hash.
    hash ^= static_cast<unsigned char>(UpCase(c));
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

}  // namespace qs
