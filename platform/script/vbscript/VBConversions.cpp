#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBText.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;

// The range of dates: 1/1/100 to 12/31/9999.
constexpr double kMinDate = -657434;
constexpr double kMaxDate = 2958466;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// &H and &O texts: up to 16 bits give an Integer, more a Long, both two's complement.
bool ParseRadix(std::string_view digits, int radix, double& number) {
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (char c : digits) {
    int digit = std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : (radix == 16 && std::isxdigit(static_cast<unsigned char>(c))
                           ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                           : 99);
    if (digit >= radix) return false;
    value = value * radix + digit;
    if (value > 0xFFFFFFFFu) return false;
  }
  if (value <= 0xFFFF)
    number = static_cast<int16_t>(value);
  else
    number = static_cast<int32_t>(static_cast<uint32_t>(value));
  return true;
}

// Numbers held without a fraction, exactly.
bool IsWholeType(TOleVarType type) {
  return type == vtBoolean || type == vtByte || type == vtSmallint || type == vtInteger;
}

int64_t CheckedRound(const OleVariant& value, int64_t lowest, int64_t highest) {
  OleVariant v = DefaultValue(value);
  if (IsWholeType(v.Type())) {
    if (v.IntegerPart() < lowest || v.IntegerPart() > highest) RaiseRuntime(m::kOverflow);
    return v.IntegerPart();
  }
  double rounded = RoundHalfEven(ToVBDouble(v));
  if (!(rounded >= static_cast<double>(lowest) && rounded <= static_cast<double>(highest)))
    RaiseRuntime(m::kOverflow);
  return static_cast<int64_t>(rounded);
}

}  // namespace

double RoundHalfEven(double value) {
  return std::nearbyint(value);  // the default rounding mode rounds half to even
}

bool ParseVBNumber(std::string_view text, double& number) {
  text = Trimmed(text);
  if (text.size() > 2 && text[0] == '&') {
    char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (radix == 'H') return ParseRadix(text.substr(2), 16, number);
    if (radix == 'O') return ParseRadix(text.substr(2), 8, number);
    return false;
  }
  size_t i = 0;
  std::string plain;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    plain += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    plain += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      plain += text[i++];
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    size_t exponentDigits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      plain += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  number = std::strtod(plain.c_str(), nullptr);
  return std::isfinite(number);
}

OleVariant DefaultValue(const OleVariant& value) {
  if (!value.IsObject()) return value;
  const DispatchPtr& object = value.Object();
  if (!object) RaiseRuntime(m::kObjectNotSet);
  OleVariant result;
  TExcepInfo error;
  HResult hr = object->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &result, &error);
  if (hr == DISP_E_EXCEPTION) {
    throw EVBRuntimeError(static_cast<int>(error.SCode != 0 ? error.SCode : E_FAIL),
                          error.Description);
  }
  if (Failed(hr)) RaiseRuntime(m::kNoSuchMember);
  // A default member that is itself an object (a collection's item) stands for its own value.
  if (result.IsObject() && result.Object().Get() != object.Get()) return DefaultValue(result);
  if (result.IsObject()) RaiseRuntime(m::kTypeMismatch);
  return result;
}

double ToVBDouble(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  switch (v.Type()) {
    case vtEmpty:
      return 0;
    case vtNull:
      RaiseRuntime(m::kInvalidUseOfNull);
    case vtBoolean:
    case vtByte:
    case vtSmallint:
    case vtInteger:
      return static_cast<double>(v.IntegerPart());
    case vtCurrency:
      return static_cast<double>(v.IntegerPart()) / 10000;
    case vtSingle:
    case vtDouble:
    case vtDate:
      return v.FloatPart();
    case vtString: {
      double number = 0;
      if (ParseVBNumber(v.Text(), number)) return number;
      RaiseRuntime(m::kTypeMismatch);
    }
    default:
      RaiseRuntime(m::kTypeMismatch);
  }
}

int32_t ToVBLong(const OleVariant& value) {
  return static_cast<int32_t>(CheckedRound(value, INT32_MIN, INT32_MAX));
}

int16_t ToVBInteger(const OleVariant& value) {
  return static_cast<int16_t>(CheckedRound(value, INT16_MIN, INT16_MAX));
}

uint8_t ToVBByte(const OleVariant& value) {
  return static_cast<uint8_t>(CheckedRound(value, 0, 255));
}

float ToVBSingle(const OleVariant& value) {
  double number = ToVBDouble(value);
  if (std::fabs(number) > FLT_MAX) RaiseRuntime(m::kOverflow);
  return static_cast<float>(number);
}

Currency ToVBCurrency(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  if (v.Type() == vtCurrency) return Currency{v.IntegerPart()};
  double scaled = RoundHalfEven(ToVBDouble(v) * 10000);
  if (!(std::fabs(scaled) < 9.2233720368547758e18)) RaiseRuntime(m::kOverflow);
  return Currency{static_cast<int64_t>(scaled)};
}

bool ToVBBoolean(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  if (v.Type() == vtString) {
    if (EqualsIgnoringCase(Trimmed(v.Text()), "True")) return true;
    if (EqualsIgnoringCase(Trimmed(v.Text()), "False")) return false;
  }
  return ToVBDouble(v) != 0;
}

bool ToCondition(const OleVariant& value) {
  return ToVBBoolean(value);
}

TDateTime ToVBDate(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  if (v.Type() == vtString) {
    TDateTime date = 0;
    if (ParseVBDate(v.Text(), date)) return date;
    RaiseRuntime(m::kTypeMismatch);
  }
  double number = ToVBDouble(v);
  if (!(number >= kMinDate && number < kMaxDate)) RaiseRuntime(m::kOverflow);
  return number;
}

std::string ToVBString(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  switch (v.Type()) {
    case vtEmpty:
      return "";
    case vtNull:
      RaiseRuntime(m::kInvalidUseOfNull);
    case vtBoolean:
      return v.IntegerPart() != 0 ? "True" : "False";
    case vtByte:
    case vtSmallint:
    case vtInteger:
      return std::to_string(v.IntegerPart());
    case vtCurrency:
      return FormatVBCurrency(v.IntegerPart());
    case vtSingle:
      return FormatVBFloat(v.FloatPart(), 7);
    case vtDouble:
      return FormatVBFloat(v.FloatPart(), 15);
    case vtDate:
      return FormatVBDate(v.FloatPart(), 0);
    case vtString:
      return v.Text();
    case vtError:
      return "Error " + std::to_string(v.IntegerPart() & 0xFFFF);
    default:
      RaiseRuntime(m::kTypeMismatch);
  }
}

}  // namespace qs::vbscript
