// The declared types of what scripts hand to the framework's objects and get back from them,
// and the conversions between script values and property values by those types.
//
//   TPropValue index = ScriptArgument(OleVariant("3"), TcxScriptType::Integer());  // int64 3
//   ScriptResult(TPropValue(int64_t{1}), TcxScriptType::Boolean());   // OleVariant(true)
//
// Objects are not converted here: an object argument is the object behind a wrapper
// (ScriptDispImpl.h), an object result is wrapped by the wrapper that returns it.
#pragma once

#include "platform/rtl/TypeInfo.h"
#include "platform/script/OleVariant.h"

namespace qs {

// The type of a value, parameter or result: the kinds of published properties.
struct TcxScriptType {
  TTypeKind Kind = TTypeKind::tkVariant;
  TFloatType Float = TFloatType::ftDouble;
  // The enumeration of an enumeration or set.
  const TEnumInfo* Enum = nullptr;
  // The class an object must be of; nullptr: any object.
  const TClassInfo* Class = nullptr;

  static TcxScriptType Integer() { return {TTypeKind::tkInteger}; }
  static TcxScriptType Boolean() {
    return {TTypeKind::tkEnumeration, TFloatType::ftDouble, &BooleanTypeInfo()};
  }
  static TcxScriptType Enumeration(const TEnumInfo& values) {
    return {TTypeKind::tkEnumeration, TFloatType::ftDouble, &values};
  }
  static TcxScriptType Set(const TEnumInfo& elements) {
    return {TTypeKind::tkSet, TFloatType::ftDouble, &elements};
  }
  static TcxScriptType String() { return {TTypeKind::tkString}; }
  static TcxScriptType DateTime() { return {TTypeKind::tkFloat, TFloatType::ftDateTime}; }
  static TcxScriptType Variant() { return {TTypeKind::tkVariant}; }
  static TcxScriptType Object(const TClassInfo* cls = nullptr) {
    return {TTypeKind::tkClass, TFloatType::ftDouble, nullptr, cls};
  }
  // The type of a published property.
  static TcxScriptType Of(const TPropInfo& prop);
};

// The script value as a value of the type: integers, characters, enumerations and sets as
// int64, floats as double, strings as text, variants as they are, objects as the object behind
// the wrapper (nullptr for Nothing). A null value gives the type's zero value. Raises
// EVariantError for a value that does not convert or an enumeration ordinal out of range, and
// EInvalidCast for an object of another class or one that is no wrapper of ours.
TPropValue ScriptArgument(const OleVariant& value, const TcxScriptType& type);

// The value of the type as a script value; not for objects.
OleVariant ScriptResult(const TPropValue& value, const TcxScriptType& type);

}  // namespace qs
