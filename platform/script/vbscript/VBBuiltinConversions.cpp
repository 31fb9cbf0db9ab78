/*
 * Converts values to a given subtype, answers questions about a value's subtype, and builds arrays
 * or reads their bounds for scripts. A call arrives as a span of arguments, and the functions
 * index it without checking its size, so they rely on the argument counts beside their names in
 * the table at the end being enforced first. The conversions hand the work to the shared ToVB
 * routines and wrap the result in the matching subtype. UBound and LBound share one lookup that
 * validates the array and the dimension.
 */
#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;
using Args = std::span<OleVariant>;

OleVariant CStr(Args a) {
  return OleVariant(ToVBString(a[0]));
}
OleVariant CInt(Args a) {
  return OleVariant::Smallint(ToVBInteger(a[0]));
}
OleVariant CLng(Args a) {
  return OleVariant(ToVBLong(a[0]));
}
OleVariant CSng(Args a) {
  return OleVariant::Single(ToVBSingle(a[0]));
}
OleVariant CDbl(Args a) {
  return OleVariant(ToVBDouble(a[0]));
}
OleVariant CBool(Args a) {
  return OleVariant(ToVBBoolean(a[0]));
}
OleVariant CByte(Args a) {
  return OleVariant::Byte(ToVBByte(a[0]));
}
OleVariant CCur(Args a) {
  return OleVariant::FromCurrency(ToVBCurrency(a[0]));
}
OleVariant CDate(Args a) {
  return OleVariant::Date(ToVBDate(a[0]));
}

OleVariant IsEmpty(Args a) {
  return OleVariant(a[0].IsEmpty());
}
OleVariant IsNull(Args a) {
  return OleVariant(a[0].IsNull());
}
OleVariant IsArray(Args a) {
  return OleVariant(a[0].IsArray());
}
OleVariant IsObject(Args a) {
  return OleVariant(a[0].IsObject());
}

// Judged by the stored subtype alone, with no default value read from an object. Null, dates,
// objects and arrays fall to the default case and give False; a string counts only if
// ParseVBNumber accepts it.
OleVariant IsNumeric(Args a) {
  switch (a[0].Type()) {
    case vtEmpty:
    case vtBoolean:
    case vtByte:
    case vtSmallint:
    case vtInteger:
    case vtSingle:
    case vtDouble:
    case vtCurrency:
      return OleVariant(true);
    case vtString: {
      double number = 0;
      return OleVariant(ParseVBNumber(a[0].Text(), number));
    }
    default:
      return OleVariant(false);
  }
}

OleVariant IsDate(Args a) {
  if (a[0].Type() == vtDate) return OleVariant(true);
  TDateTime date = 0;
  return OleVariant(a[0].Type() == vtString && ParseVBDate(a[0].Text(), date));
}

// Any array answers vtArray combined with vtVariant, 8192 + 12 = 8204 in OLE's numbering, whatever
// its elements hold.
OleVariant VarType(Args a) {
  return OleVariant(static_cast<int32_t>(a[0].IsArray() ? vtArray | vtVariant : a[0].Type()));
}

// The script's names are not the variant's: a 16-bit vtSmallint is "Integer" and a 32-bit
// vtInteger is "Long". Subtypes without a case of their own end up as "Variant()".
OleVariant TypeName(Args a) {
  switch (a[0].Type()) {
    case vtEmpty:
      return OleVariant("Empty");
    case vtNull:
      return OleVariant("Null");
    case vtBoolean:
      return OleVariant("Boolean");
    case vtByte:
      return OleVariant("Byte");
    case vtSmallint:
      return OleVariant("Integer");
    case vtInteger:
      return OleVariant("Long");
    case vtSingle:
      return OleVariant("Single");
    case vtDouble:
      return OleVariant("Double");
    case vtCurrency:
      return OleVariant("Currency");
    case vtDate:
      return OleVariant("Date");
    case vtString:
      return OleVariant("String");
    case vtError:
      return OleVariant("Error");
    case vtDispatch:
      return OleVariant(a[0].Object() ? "Object" : "Nothing");
    default:
      return OleVariant("Variant()");
  }
}

// Bounds are a lower bound and a count, so Array(5, 6, 7) gets {0, 3} and UBound 2, while Array()
// gets {0, 0} and UBound -1.
OleVariant ArrayOf(Args a) {
  OleVariant array = OleVariant::Array({{0, static_cast<int32_t>(a.size())}});
  TOleArray& elements = array.Unshare();
  for (size_t i = 0; i < a.size(); ++i) elements.Elements[i] = a[i];
  return array;
}

// The reference points into the array held by the argument, so it must be used while that argument
// lives. Dimensions count from 1, as scripts do, and default to the first.
const TOleArray::Bound& DimensionOf(Args a) {
  if (!a[0].IsArray()) RaiseRuntime(m::kTypeMismatch);
  const auto& bounds = a[0].ArrayPart()->Bounds;
  int32_t dimension = OptionalLong(a, 1, 1);
  if (dimension < 1 || static_cast<size_t>(dimension) > bounds.size())
    RaiseRuntime(m::kSubscriptOutOfRange);
  return bounds[dimension - 1];
}

OleVariant UBound(Args a) {
  const TOleArray::Bound& bound = DimensionOf(a);
  return OleVariant(bound.Lower + bound.Count - 1);
}

OleVariant LBound(Args a) {
  return OleVariant(DimensionOf(a).Lower);
}

// The numbers are the fewest and the most arguments; -1 leaves Array without an upper limit.
constexpr VBBuiltin kBuiltins[] = {
    {"CStr", 1, 1, CStr},       {"CInt", 1, 1, CInt},         {"CLng", 1, 1, CLng},
    {"CSng", 1, 1, CSng},       {"CDbl", 1, 1, CDbl},         {"CBool", 1, 1, CBool},
    {"CByte", 1, 1, CByte},     {"CCur", 1, 1, CCur},         {"CDate", 1, 1, CDate},
    {"IsEmpty", 1, 1, IsEmpty}, {"IsNull", 1, 1, IsNull},     {"IsNumeric", 1, 1, IsNumeric},
    {"IsDate", 1, 1, IsDate},   {"IsArray", 1, 1, IsArray},   {"IsObject", 1, 1, IsObject},
    {"VarType", 1, 1, VarType}, {"TypeName", 1, 1, TypeName}, {"Array", 0, -1, ArrayOf},
    {"UBound", 1, 2, UBound},   {"LBound", 1, 2, LBound},
};

}  // namespace

std::span<const VBBuiltin> ConversionBuiltins() {
  return kBuiltins;
}

}  // namespace qs::vbscript
