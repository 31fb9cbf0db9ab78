// OleVariant: the value scripts and automation objects pass: the platform's Variant types plus
// objects, error values, the small number types and arrays.
//
//   OleVariant text("a");                 // vtString
//   OleVariant object(dispatch);          // vtDispatch (a nullptr dispatch is Nothing)
//   Variant v = text.ToVariant();         // the scalar types convert both ways
//   OleVariant::FromVariant(Variant(12)); // vtInteger
//
// The type codes are the platform's (and VBScript's VarType): vtString = 8, vtDispatch = 9,
// vtArray = 0x2000 combined with the element type (always vtVariant here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/script/Dispatch.h"

namespace qs {

enum TOleVarType : uint16_t {
  vtEmpty = 0,
  vtNull = 1,
  vtSmallint = 2,
  vtInteger = 3,
  vtSingle = 4,
  vtDouble = 5,
  vtCurrency = 6,
  vtDate = 7,
  vtString = 8,
  vtDispatch = 9,
  vtError = 10,
  vtBoolean = 11,
  vtVariant = 12,
  vtByte = 17,
  vtArray = 0x2000,
};

class OleVariant;

// The elements of an array value, all dimensions in one vector (the first index varies
// fastest); shared by the values that hold it, so a copy of an array value that is to change
// takes its own copy first (Unshare).
struct TOleArray {
  struct Bound {
    int32_t Lower = 0;
    int32_t Count = 0;
  };
  std::vector<Bound> Bounds;
  std::vector<OleVariant> Elements;
};

class OleVariant {
 public:
  // Empty.
  OleVariant() = default;
  OleVariant(bool value) : type_(vtBoolean), int_(value ? -1 : 0) {}           // NOLINT: implicit
  OleVariant(int32_t value) : type_(vtInteger), int_(value) {}                 // NOLINT
  OleVariant(double value) : type_(vtDouble), float_(value) {}                 // NOLINT
  OleVariant(std::string value) : type_(vtString), text_(std::move(value)) {}  // NOLINT
  OleVariant(const char* value) : type_(vtString), text_(value) {}             // NOLINT
  // An object; a nullptr dispatch gives the empty object (Nothing).
  OleVariant(DispatchPtr value) : type_(vtDispatch), object_(std::move(value)) {}  // NOLINT

  static OleVariant Null();
  static OleVariant Smallint(int16_t value);
  static OleVariant Byte(uint8_t value);
  static OleVariant Single(float value);
  static OleVariant FromCurrency(Currency value);
  static OleVariant Date(TDateTime value);
  // An error value carrying a result code (VBScript's CVErr, a missing optional argument).
  static OleVariant Error(HResult code);
  // An array of one or more dimensions, elements Empty.
  static OleVariant Array(std::vector<TOleArray::Bound> bounds);
  // The value of one of the platform's Variant types (Int64 becomes Double when it does not
  // fit in an Integer).
  static OleVariant FromVariant(const Variant& value);

  TOleVarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == vtEmpty; }
  bool IsNull() const { return type_ == vtNull; }
  bool IsObject() const { return type_ == vtDispatch; }
  bool IsArray() const { return (type_ & vtArray) != 0; }

  // The integer of Boolean (-1 or 0), Byte, Smallint, Integer, Error (the code) and Currency
  // (scaled by 10000).
  int64_t IntegerPart() const { return int_; }
  // The number of Single, Double and Date.
  double FloatPart() const { return float_; }
  // The text of a String.
  const std::string& Text() const { return text_; }
  // The object of an object value; nullptr for Nothing and every other type.
  const DispatchPtr& Object() const { return object_; }
  // The array of an array value; nullptr otherwise.
  const std::shared_ptr<TOleArray>& ArrayPart() const { return array_; }
  // Gives this value an array of its own when others share it.
  TOleArray& Unshare();

  // The value as one of the platform's Variant types, by its conversion rules. Objects, error
  // values and arrays raise EVariantError "Could not convert variant of type (%s) into type
  // (%s)".
  Variant ToVariant() const;

  // The type name as conversion errors show it ("Dispatch", "Error", "Array", ...).
  static const char* TypeName(TOleVarType type);

 private:
  TOleVarType type_ = vtEmpty;
  int64_t int_ = 0;
  double float_ = 0;
  std::string text_;
  DispatchPtr object_;
  std::shared_ptr<TOleArray> array_;
};

}  // namespace qs
