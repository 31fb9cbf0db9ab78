// Variant: a value of one of a few scalar types or a string, converted on demand by the
// platform's rules.
//
//   Variant v = "12";
//   v.AsInteger();                 // 12
//   v == Variant(12.0);            // true: the string is compared as a number
//   Variant().AsString();          // "": an unassigned variant reads as zero, "" or false
//   Variant::Null().AsInteger();   // raises EVariantError
//
// Conversions: Empty gives 0, "", false; Null raises for every target; Boolean is -1 or 0 as a
// number and "True" or "False" as a string; numbers become strings by FloatToStr / IntToStr,
// Currency in plain decimals, Date by DateTimeToStr; strings are parsed (integers by
// StrToInt64, falling back to a float that is rounded; booleans by StrToBool; dates by
// StrToDateTime); floats are rounded half to even into integers. A value that cannot be read
// as the target raises EVariantError "Could not convert variant of type (%s) into type (%s)";
// one outside the target's range "Range check error while converting variant of type (%s)
// into type (%s)".
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace qs {

// The type of a Variant, with the platform's type codes.
enum VarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varInteger = 0x0003,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varBoolean = 0x000B,
  varInt64 = 0x0014,
  varString = 0x0100,
};

// The type's name as error messages show it: "Empty", "Null", "Boolean", "Integer", "Int64",
// "Double", "Currency", "Date" or "String".
const char* VarTypeName(VarType type);

// A fixed-point amount with four decimals.
struct Currency {
  int64_t scaled = 0;  // the amount times 10000
  friend bool operator==(Currency, Currency) = default;
};

// The integer types a Variant takes: all but bool and char, which are no numbers to it.
template <class T>
concept VariantInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// A value of one of the VarType types; copies are independent values.
class Variant {
 public:
  // An unassigned (Empty) value.
  Variant() = default;
  // A Boolean.
  Variant(bool value) : type_(varBoolean), int_(value) {}  // NOLINT: implicit by design
  // An Integer for integer types up to 32 bits, an Int64 for wider ones and for uint32_t.
  template <VariantInteger T>
  Variant(T value)  // NOLINT: implicit by design
      : type_(sizeof(T) < 4 || (sizeof(T) == 4 && std::signed_integral<T>) ? varInteger : varInt64),
        int_(static_cast<int64_t>(value)) {}
  // A Double.
  Variant(double value) : type_(varDouble), float_(value) {}  // NOLINT
  // A Currency.
  Variant(Currency value) : type_(varCurrency), int_(value.scaled) {}  // NOLINT
  // A String.
  Variant(std::string value) : type_(varString), text_(std::move(value)) {}  // NOLINT
  // A String.
  Variant(std::string_view value) : type_(varString), text_(value) {}  // NOLINT
  // A String.
  Variant(const char* value) : type_(varString), text_(value) {}  // NOLINT

  // A Null value.
  static Variant Null();
  // A Date.
  static Variant FromDateTime(TDateTime value);

  // The type of the value.
  VarType Type() const { return type_; }
  // True when unassigned.
  bool IsEmpty() const { return type_ == varEmpty; }
  // True for Null.
  bool IsNull() const { return type_ == varNull; }

  // The value as text.
  std::string AsString() const;
  // The value as a 32-bit integer.
  int32_t AsInteger() const;
  // The value as a 64-bit integer.
  int64_t AsInt64() const;
  // The value as a double.
  double AsDouble() const;
  // The value as a Currency.
  Currency AsCurrency() const;
  // The value as a Boolean: numbers are true unless zero.
  bool AsBoolean() const;
  // The value as a date-time: numbers count days.
  TDateTime AsDateTime() const;

  // Equal values: Empty equals Empty, 0 and ""; Null equals only Null; strings compare by bytes;
  // numbers (Boolean, Integer, Int64, Double, Currency, Date) by value; a string and a number
  // compare after converting the string to Boolean (against a Boolean) or to Double (against
  // the others), which raises EVariantError when the string is no such value.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  Variant(VarType type, double value) : type_(type), float_(value) {}
  [[noreturn]] void CannotConvert(VarType target) const;
  [[noreturn]] void OutOfRange(VarType target) const;
  int64_t ToInt64(VarType target) const;

  VarType type_ = varEmpty;
  int64_t int_ = 0;   // Boolean, Integer, Int64, Currency
  double float_ = 0;  // Double, Date
  std::string text_;  // String
};

}  // namespace qs
