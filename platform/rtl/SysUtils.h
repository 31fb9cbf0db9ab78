// String and number helpers of the class library. Case rules are ASCII only; the decimal
// separator is always ".".
//
//   StrToInt("$FF");                        // 255
//   FloatToStr(1e20);                       // "1E20"
//   StringReplace("a-b-c", "-", "+", true, false);   // "a+b+c"
//   std::map<std::string, int, CaseInsensitiveLess> byName;
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace qs {

// Numbers -------------------------------------------------------------------------------------

// Decimal text of the value, "-" for negatives.
std::string IntToStr(int64_t value);
// True for the space and the control characters below it, which trimming removes.
bool IsBlank(char c);
// The ASCII upper case of the character, as CompareText compares; other bytes stay. Inline:
// name lookups call it for every byte they compare.
inline char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
namespace detail {
// Upper-case hexadecimal of the bits, zero-padded to `digits`.
std::string HexDigits(uint64_t bits, int digits);
}  // namespace detail

// Upper-case hexadecimal of the value, at least `digits` digits; a negative value shows its
// two's complement in 32 bits, or in 64 bits for 64-bit types.
template <std::integral T>
std::string IntToHex(T value, int digits) {
  using Bits = std::conditional_t<(sizeof(T) > 4), uint64_t, uint32_t>;
  return detail::HexDigits(static_cast<Bits>(value), digits);
}

// The integer in the text: optional sign, then decimal digits or hexadecimal digits after "$",
// "0x", "0X", "x" or "X". No blanks. Hexadecimal gives the bit pattern, so "$FFFFFFFF" is -1.
// Raises EConvertError "'%s' is not a valid integer value", also outside the 32-bit range.
int32_t StrToInt(std::string_view text);
// As StrToInt, in 64 bits.
int64_t StrToInt64(std::string_view text);
// As StrToInt, nothing in place of the error.
std::optional<int32_t> TryStrToInt(std::string_view text);
// As StrToInt64, nothing in place of the error.
std::optional<int64_t> TryStrToInt64(std::string_view text);
// As StrToInt, `fallback` in place of the error.
int32_t StrToIntDef(std::string_view text, int32_t fallback);
// As StrToInt64, `fallback` in place of the error.
int64_t StrToInt64Def(std::string_view text, int64_t fallback);
// As StrToInt and StrToInt64 for decimal text only: optional sign, then decimal digits, so
// "$20" and "0x10" fail like any other text that is no integer.
int32_t DecimalStrToInt(std::string_view text);
int64_t DecimalStrToInt64(std::string_view text);
// The same, nothing in place of the error.
std::optional<int32_t> TryDecimalStrToInt(std::string_view text);
std::optional<int64_t> TryDecimalStrToInt64(std::string_view text);

// General format with 15 significant digits: fixed unless the decimal exponent is above 15 or
// the value below 1E-4, e.g. "1.5", "0.0001", "1E-5", "1.23E20"; "NAN", "INF", "-INF".
std::string FloatToStr(double value);
// The number in the text: blanks around it, optional sign, digits with an optional "." and an
// optional exponent ("E" or "e", optional sign, digits). Raises EConvertError
// "'%s' is not a valid floating point value", also when the value exceeds the double range.
double StrToFloat(std::string_view text);
// As StrToFloat, nothing in place of the error.
std::optional<double> TryStrToFloat(std::string_view text);
// As StrToFloat, `fallback` in place of the error.
double StrToFloatDef(std::string_view text, double fallback);

// "True"/"False" with `useBoolStrs`, otherwise "-1"/"0".
std::string BoolToStr(bool value, bool useBoolStrs = false);
// "True" or "False" in any case, or a number (true unless zero). Raises EConvertError
// "'%s' is not a valid boolean value".
bool StrToBool(std::string_view text);
// As StrToBool, nothing in place of the error.
std::optional<bool> TryStrToBool(std::string_view text);

// Text ----------------------------------------------------------------------------------------

// True when the texts are equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
// Below, at or above zero as `a` sorts before, with or after `b`, comparing upper-cased bytes.
int CompareText(std::string_view a, std::string_view b);
// The text with ASCII letters upper-cased.
std::string UpperCase(std::string_view text);
// The text with ASCII letters lower-cased.
std::string LowerCase(std::string_view text);
// The text without leading and trailing blanks (bytes up to and including ' ').
std::string Trim(std::string_view text);
// The text without leading blanks.
std::string TrimLeft(std::string_view text);
// The text without trailing blanks.
std::string TrimRight(std::string_view text);
// True when `text` starts with `subText`, ignoring case; true for an empty `subText`.
bool StartsText(std::string_view subText, std::string_view text);
// True when `text` ends with `subText`, ignoring case; true for an empty `subText`.
bool EndsText(std::string_view subText, std::string_view text);
// True when `text` contains `subText`, ignoring case; false for an empty `subText`.
// Note the argument order, the reverse of StartsText's.
bool ContainsText(std::string_view text, std::string_view subText);
// The text with the first (or every) occurrence of `oldPattern` replaced, scanning left to right
// without rescanning replacements. An empty `oldPattern` replaces nothing.
std::string StringReplace(std::string_view text, std::string_view oldPattern,
                          std::string_view newPattern, bool replaceAll, bool ignoreCase);
// The text in quote characters (single quotes unless said), inner ones doubled.
std::string QuotedStr(std::string_view text, char quote = '\'');
// True for an ASCII identifier: a letter or "_", then letters, digits or "_".
bool IsValidIdent(std::string_view text);

// Orders texts as CompareText does; for maps and sets keyed case-insensitively.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

// Equality as SameText; with CaseInsensitiveHash for unordered containers.
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

// A hash that is equal for texts that differ only in ASCII case.
struct CaseInsensitiveHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const;
};

}  // namespace qs
