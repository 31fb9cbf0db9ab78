/*
 * Converts and compares tagged values. The type tag decides whether the integer, float or text
 * field holds the value; a Currency sits in the integer field, scaled by 10000. Empty converts to
 * zero, false or an empty string, whereas Null makes every conversion raise EVariantError. Integer
 * conversions share one routine, and equality between different types reduces both sides to
 * numbers where it can.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr int64_t kCurrencyScale = 10000;

// Half to even, as the platform rounds floats into integers; nothing when out of range.
std::optional<int64_t> RoundToInt64(double value) {
  // Floor makes the fraction non-negative for negative values too: -2.5 has floor -3 and fraction
  // 0.5, and as -3 is odd it goes up to -2. 2.5 stays at 2, 3.5 becomes 4.
  const double floor = std::floor(value);
  const double fraction = value - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2) != 0)) rounded += 1;
  // 2^63 is exact as a double; NaN fails both tests.
  if (!(rounded >= -0x1p63 && rounded < 0x1p63)) return std::nullopt;
  // Converting an out-of-range double to an integer is undefined, so the range test has to come
  // first.
  return static_cast<int64_t>(rounded);
}

// Whole units of a Currency, half to even, in integers so that no fraction is lost.
int64_t RoundScaled(int64_t scaled) {
  // Division truncates towards zero, so the two tests below handle one sign each. 25000 gives 2
  // with rest 5000 and stays 2; 35000 gives 3 and moves to 4; -35000 gives -3 and moves to -4.
  int64_t units = scaled / kCurrencyScale;
  const int64_t rest = scaled % kCurrencyScale;  // carries the sign of `scaled`
  const bool odd = units % 2 != 0;
  if (rest > kCurrencyScale / 2 || (rest == kCurrencyScale / 2 && odd)) ++units;
  if (rest < -kCurrencyScale / 2 || (rest == -kCurrencyScale / 2 && odd)) --units;
  return units;
}

std::string CurrencyText(int64_t scaled) {
  const uint64_t magnitude =
      scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string text = (scaled < 0 ? "-" : "") + std::to_string(magnitude / kCurrencyScale);
  // Whole amounts get no decimal point: 20000 is "2" and 12500 is "1.25". The fraction needs its
  // leading zeros, as 10050 means 1.005. It is not zero here, so trimming always finds a digit to
  // stop at.
  if (const uint64_t fraction = magnitude % kCurrencyScale; fraction != 0) {
    std::string decimals = Format("%.4u", {fraction});
    decimals.erase(decimals.find_last_not_of('0') + 1);
    text += "." + decimals;
  }
  return text;
}

bool IsIntegral(VarType type) {
  return type == varBoolean || type == varInteger || type == varInt64;
}

// Both values are numbers: exact for integers and Currency, as doubles otherwise.
bool NumbersEqual(const Variant& a, const Variant& b) {
  // Comparing as doubles would merge neighbouring integers beyond 2^53. A Boolean takes part as -1
  // or 0, so True equals -1 and not 1.
  if (IsIntegral(a.Type()) && IsIntegral(b.Type())) return a.AsInt64() == b.AsInt64();
  // An int64 times 10000 can exceed 64 bits, hence the wider type. A result of nothing means the
  // value is a floating one and the exact comparison is off.
  auto scaled = [](const Variant& v) -> std::optional<__int128> {
    if (v.Type() == varCurrency) return v.AsCurrency().scaled;
    if (IsIntegral(v.Type())) return static_cast<__int128>(v.AsInt64()) * kCurrencyScale;
    return std::nullopt;
  };
  const auto scaledA = scaled(a);
  const auto scaledB = scaled(b);
  if (scaledA && scaledB) return *scaledA == *scaledB;
  return a.AsDouble() == b.AsDouble();
}

}  // namespace

const char* VarTypeName(VarType type) {
  switch (type) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varBoolean:
      return "Boolean";
    case varInteger:
      return "Integer";
    case varInt64:
      return "Int64";
    case varDouble:
      return "Double";
    case varCurrency:
      return "Currency";
    case varDate:
      return "Date";
    case varString:
      return "String";
  }
  return "Unknown";
}

Variant Variant::Null() {
  Variant null;
  null.type_ = varNull;
  return null;
}

Variant Variant::FromDateTime(TDateTime value) {
  return Variant(varDate, value);
}

void Variant::CannotConvert(VarType target) const {
  throw EVariantError(
      Format(msg::kVarTypeCouldNotConvert, {VarTypeName(type_), VarTypeName(target)}));
}

// For values that are numbers but do not fit the target. CannotConvert covers types and texts that
// have no reading as the target at all.
void Variant::OutOfRange(VarType target) const {
  throw EVariantError(Format(msg::kVarRangeCheck, {VarTypeName(type_), VarTypeName(target)}));
}

std::string Variant::AsString() const {
  switch (type_) {
    case varEmpty:
      return "";
    case varBoolean:
      return BoolToStr(int_ != 0, true);
    case varInteger:
    case varInt64:
      return IntToStr(int_);
    case varDouble:
      return FloatToStr(float_);
    case varCurrency:
      return CurrencyText(int_);
    case varDate:
      return DateTimeToStr(float_);
    case varString:
      return text_;
    // Null leaves the switch and raises, unlike Empty, which gives an empty string.
    case varNull:
      break;
  }
  CannotConvert(varString);
}

// The target only names the type in error messages. Narrowing to 32 bits is left to AsInteger.
int64_t Variant::ToInt64(VarType target) const {
  std::optional<int64_t> value;
  switch (type_) {
    case varEmpty:
      return 0;
    case varBoolean:
      // True is -1, all bits set, in numeric conversions; AsDouble uses the same value.
      return int_ != 0 ? -1 : 0;
    case varInteger:
    case varInt64:
      return int_;
    case varCurrency:
      return RoundScaled(int_);
    case varDouble:
    case varDate:
      value = RoundToInt64(float_);
      break;
    case varString:
      // The integer reading comes first so that long digit strings stay exact. Only text that
      // fails it is read as a float and rounded half to even, so "2.5" gives 2.
      if ((value = TryStrToInt64(text_))) return *value;
      if (auto number = TryStrToFloat(text_)) {
        value = RoundToInt64(*number);
        break;
      }
      CannotConvert(target);
    case varNull:
      CannotConvert(target);
  }
  // Reached only after rounding a float, a date or a text with a fraction or exponent. No value
  // means it lies outside int64 or is NaN.
  if (!value) OutOfRange(target);
  return *value;
}

int64_t Variant::AsInt64() const {
  return ToInt64(varInt64);
}

int32_t Variant::AsInteger() const {
  const int64_t value = ToInt64(varInteger);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    OutOfRange(varInteger);
  }
  return static_cast<int32_t>(value);
}

double Variant::AsDouble() const {
  switch (type_) {
    case varEmpty:
      return 0;
    case varBoolean:
      return int_ != 0 ? -1 : 0;
    case varInteger:
    case varInt64:
      return static_cast<double>(int_);
    case varCurrency:
      return static_cast<double>(int_) / kCurrencyScale;
    case varDouble:
    case varDate:
      return float_;
    case varString:
      if (auto number = TryStrToFloat(text_)) return *number;
      break;
    case varNull:
      break;
  }
  CannotConvert(varDouble);
}

Currency Variant::AsCurrency() const {
  switch (type_) {
    case varCurrency:
      return Currency{int_};
    case varBoolean:
    case varInteger:
    case varInt64: {
      int64_t scaled;
      // The product is checked because whole numbers above about 922 trillion do not fit a scaled
      // int64. True becomes -1, stored as -10000.
      if (__builtin_mul_overflow(AsInt64(), kCurrencyScale, &scaled)) OutOfRange(varCurrency);
      return Currency{scaled};
    }
    case varString:
      // Tested before falling through so that the error names Currency; AsDouble would report
      // Double for the same text.
      if (!TryStrToFloat(text_)) CannotConvert(varCurrency);
      [[fallthrough]];
    case varEmpty:
    case varDouble:
    case varDate:
      // Rounds to the fourth decimal, half to even. 1.25 becomes 12500.
      if (auto scaled = RoundToInt64(AsDouble() * kCurrencyScale)) return Currency{*scaled};
      OutOfRange(varCurrency);
    case varNull:
      break;
  }
  CannotConvert(varCurrency);
}

bool Variant::AsBoolean() const {
  switch (type_) {
    case varEmpty:
      return false;
    case varBoolean:
    case varInteger:
    case varInt64:
    case varCurrency:
      // For a Currency this tests the scaled number, so 0.0001 is true although AsInt64 rounds it
      // to 0.
      return int_ != 0;
    case varDouble:
    case varDate:
      return float_ != 0;
    case varString:
      if (auto value = TryStrToBool(text_)) return *value;
      break;
    case varNull:
      break;
  }
  CannotConvert(varBoolean);
}

// Text is parsed as a date, not as a number. Null is caught here rather than in AsDouble so that
// the error names Date.
TDateTime Variant::AsDateTime() const {
  switch (type_) {
    case varString:
      if (auto value = TryStrToDateTime(text_)) return *value;
      break;
    case varNull:
      break;
    default:
      return AsDouble();
  }
  CannotConvert(varDate);
}

bool operator==(const Variant& a, const Variant& b) {
  // Equal types compare their stored field directly, so strings must match exactly, including
  // case, and two Nulls are equal.
  if (a.type_ == b.type_) {
    switch (a.type_) {
      case varEmpty:
      case varNull:
        return true;
      case varString:
        return a.text_ == b.text_;
      case varDouble:
      case varDate:
        return a.float_ == b.float_;
      default:
        return a.int_ == b.int_;
    }
  }
  // Must precede the conversions below, which would raise for Null instead of answering false.
  if (a.IsNull() || b.IsNull()) return false;
  if (a.type_ == varString || b.type_ == varString) {
    const Variant& text = a.type_ == varString ? a : b;
    const Variant& other = a.type_ == varString ? b : a;
    // Empty equals only the empty string here, so it does not match the text "0" even though it
    // counts as 0 against numbers.
    if (other.IsEmpty()) return text.text_.empty();
    if (other.type_ == varBoolean) return text.AsBoolean() == other.AsBoolean();
    // The text is read as a number, so "1.50" equals 1.5. Text that is no number raises
    // EVariantError instead of comparing unequal, and callers must be ready for that.
    return NumbersEqual(Variant(text.AsDouble()), other);
  }
  // Empty against a number counts as 0.
  return NumbersEqual(a.IsEmpty() ? Variant(0) : a, b.IsEmpty() ? Variant(0) : b);
}

}  // namespace qs
