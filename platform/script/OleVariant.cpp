/*
 * Makes script values and converts them to and from the platform's Variant. A factory starts from
 * an Empty value and sets the type code and the part that code uses; the other parts keep their
 * defaults, so readers must go by the type. Copies of an array value share its elements until
 * Unshare separates them.
 */
#include "platform/script/OleVariant.h"

#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

OleVariant OleVariant::Null() {
  OleVariant v;
  v.type_ = vtNull;
  return v;
}

OleVariant OleVariant::Smallint(int16_t value) {
  OleVariant v;
  v.type_ = vtSmallint;
  v.int_ = value;
  return v;
}

OleVariant OleVariant::Byte(uint8_t value) {
  OleVariant v;
  v.type_ = vtByte;
  v.int_ = value;
  return v;
}

OleVariant OleVariant::Single(float value) {
  OleVariant v;
  v.type_ = vtSingle;
  v.float_ = value;
  return v;
}

OleVariant OleVariant::FromCurrency(Currency value) {
  OleVariant v;
  v.type_ = vtCurrency;
  v.int_ = value.scaled;
  return v;
}

OleVariant OleVariant::Date(TDateTime value) {
  OleVariant v;
  v.type_ = vtDate;
  v.float_ = value;
  return v;
}

OleVariant OleVariant::Error(HResult code) {
  OleVariant v;
  v.type_ = vtError;
  // HResult is unsigned, so the code widens without a sign: DISP_E_PARAMNOTFOUND is held as
  // 2147614724, not as a negative number.
  v.int_ = code;
  return v;
}

OleVariant OleVariant::Array(std::vector<TOleArray::Bound> bounds) {
  OleVariant v;
  v.type_ = static_cast<TOleVarType>(vtArray | vtVariant);
  v.array_ = std::make_shared<TOleArray>();
  // The element count is the product over the dimensions: counts of 3 and 4 give 12 elements, a
  // zero count gives none.
  size_t count = 1;
  for (const TOleArray::Bound& bound : bounds) count *= static_cast<size_t>(bound.Count);
  v.array_->Bounds = std::move(bounds);
  v.array_->Elements.resize(count);
  return v;
}

OleVariant OleVariant::FromVariant(const Variant& value) {
  switch (value.Type()) {
    case varEmpty:
      return {};
    case varNull:
      return Null();
    case varBoolean:
      return OleVariant(value.AsBoolean());
    case varInteger:
      return OleVariant(value.AsInteger());
    case varInt64: {
      const int64_t n = value.AsInt64();
      // 2147483647 still becomes an Integer, 2147483648 a Double. Beyond 2^53 a Double cannot hold
      // every whole number, so such values may be rounded.
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        return OleVariant(static_cast<int32_t>(n));
      return OleVariant(static_cast<double>(n));
    }
    case varDouble:
      return OleVariant(value.AsDouble());
    case varCurrency:
      return FromCurrency(value.AsCurrency());
    case varDate:
      return Date(value.AsDateTime());
    case varString:
      return OleVariant(value.AsString());
  }
  return {};
}

TOleArray& OleVariant::Unshare() {
  Assert(array_ != nullptr, "Not an array");
  // The copy is one level deep: an element that is itself an array still shares its elements and
  // needs its own Unshare before a change.
  if (array_.use_count() > 1) array_ = std::make_shared<TOleArray>(*array_);
  return *array_;
}

Variant OleVariant::ToVariant() const {
  switch (type_) {
    case vtEmpty:
      return {};
    case vtNull:
      return Variant::Null();
    case vtBoolean:
      return Variant(int_ != 0);
    case vtByte:
    // The small types widen to a 32-bit integer, so a Byte comes back through FromVariant as an
    // Integer.
    case vtSmallint:
    case vtInteger:
      return Variant(static_cast<int32_t>(int_));
    case vtSingle:
    case vtDouble:
      return Variant(float_);
    case vtCurrency:
      return Variant(Currency{int_});
    case vtDate:
      return Variant::FromDateTime(float_);
    case vtString:
      return Variant(text_);
    default:
      throw EVariantError(Format(msg::kVarTypeCouldNotConvert, {TypeName(type_), "Variant"}));
  }
}

const char* OleVariant::TypeName(TOleVarType type) {
  // Tested before the switch because an array's code carries its element type too: 0x2000 with
  // vtVariant is 0x200C, which matches no case.
  if ((type & vtArray) != 0) return "Array";
  switch (type) {
    case vtEmpty:
      return "Empty";
    case vtNull:
      return "Null";
    case vtSmallint:
      return "Smallint";
    case vtInteger:
      return "Integer";
    case vtSingle:
      return "Single";
    case vtDouble:
      return "Double";
    case vtCurrency:
      return "Currency";
    case vtDate:
      return "Date";
    case vtString:
      return "String";
    case vtDispatch:
      return "Dispatch";
    case vtError:
      return "Error";
    case vtBoolean:
      return "Boolean";
    case vtVariant:
      return "Variant";
    case vtByte:
      return "Byte";
    default:
      return "Unknown";
  }
}

}  // namespace qs
