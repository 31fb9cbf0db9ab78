#include "framework/scripting/ScriptValues.h"

#include <cmath>
#include <string>

#include "framework/scripting/ScriptDispImpl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

TcxScriptType TcxScriptType::Of(const TPropInfo& prop) {
  TcxScriptType type{prop.Kind, prop.Float, prop.Enum};
  if (prop.Kind == TTypeKind::tkClass && prop.PropClass != nullptr) type.Class = &prop.PropClass();
  return type;
}

namespace {

TPropValue ZeroValue(const TcxScriptType& type) {
  switch (type.Kind) {
    case TTypeKind::tkFloat:
      return 0.0;
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return std::string();
    case TTypeKind::tkVariant:
      return Variant();
    case TTypeKind::tkClass:
      return static_cast<TObject*>(nullptr);
    case TTypeKind::tkMethod:
      return TMethodValue();
    default:
      return int64_t{0};
  }
}

int64_t Ordinal(const Variant& value, const TEnumInfo& values) {
  if (&values == &BooleanTypeInfo()) return value.AsBoolean() ? 1 : 0;
  const int64_t ordinal = value.AsInt64();
  if (ordinal < 0 || ordinal >= static_cast<int64_t>(values.Names.size()))
    throw EVariantError(Format(msg::kVarRangeCheck, {VarTypeName(value.Type()), values.TypeName}));
  return ordinal;
}

TObject* ObjectArgument(const OleVariant& value, const TcxScriptType& type) {
  TObject* object = ScriptObjectOf(value);
  if (object != nullptr && type.Class != nullptr && !object->InheritsFrom(*type.Class))
    throw EInvalidCast(msg::kInvalidCast);
  return object;
}

}  // namespace

TPropValue ScriptArgument(const OleVariant& value, const TcxScriptType& type) {
  if (value.IsNull()) return ZeroValue(type);
  if (type.Kind == TTypeKind::tkClass) return ObjectArgument(value, type);
  const Variant scalar = value.ToVariant();
  switch (type.Kind) {
    case TTypeKind::tkEnumeration:
      return Ordinal(scalar, *type.Enum);
    case TTypeKind::tkChar:
      if (scalar.Type() == varString) {
        const std::string text = scalar.AsString();
        return int64_t{text.empty() ? 0 : static_cast<unsigned char>(text[0])};
      }
      return int64_t{static_cast<unsigned char>(scalar.AsInteger())};
    case TTypeKind::tkFloat:
      if (type.Float == TFloatType::ftCurrency)
        return static_cast<double>(scalar.AsCurrency().scaled) / 10000.0;
      if (type.Float == TFloatType::ftDateTime) return scalar.AsDateTime();
      return scalar.AsDouble();
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return scalar.AsString();
    case TTypeKind::tkVariant:
      return scalar;
    case TTypeKind::tkMethod:
      throw EInvalidCast(msg::kInvalidCast);
    default:  // integers of every width and sets
      return scalar.AsInt64();
  }
}

OleVariant ScriptResult(const TPropValue& value, const TcxScriptType& type) {
  switch (type.Kind) {
    case TTypeKind::tkEnumeration:
      if (type.Enum == &BooleanTypeInfo()) return std::get<int64_t>(value) != 0;
      return static_cast<int32_t>(std::get<int64_t>(value));
    case TTypeKind::tkChar:
      return std::string(1, static_cast<char>(std::get<int64_t>(value)));
    case TTypeKind::tkFloat: {
      const double number = std::get<double>(value);
      switch (type.Float) {
        case TFloatType::ftDateTime:
          return OleVariant::Date(number);
        case TFloatType::ftCurrency:
          return OleVariant::FromCurrency(Currency{std::llround(number * 10000.0)});
        case TFloatType::ftSingle:
          return OleVariant::Single(static_cast<float>(number));
        default:
          return number;
      }
    }
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return std::get<std::string>(value);
    case TTypeKind::tkVariant:
      return OleVariant::FromVariant(std::get<Variant>(value));
    case TTypeKind::tkClass:
    case TTypeKind::tkMethod:
      throw EInvalidCast(msg::kInvalidCast);
    default:  // integers of every width and sets
      return OleVariant::FromVariant(Variant(std::get<int64_t>(value)));
  }
}

}  // namespace qs
