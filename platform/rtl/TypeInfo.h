// Type information of published properties: kinds, enumeration and set types, integer types
// with identifier names, events, and the property record itself.
//
//   QS_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);
//   EnumTypeInfo(TAlignment{}).Names[2];      // "taCenter"
//   using TNotifyEvent = TEvent<void(TObject* Sender)>;
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/rtl/Variant.h"

namespace qs {

class TObject;
class TClassInfo;
class TComponent;

enum class TTypeKind {
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  // A UTF-16 code unit.
  tkWChar,
  tkWString,
  tkVariant,
  tkInt64,
};

// How a float property is stored: it decides the value type of the stream.
enum class TFloatType { ftSingle, ftDouble, ftExtended, ftCurrency, ftDateTime };

// An enumeration type: its name and its element names in ordinal order.
struct TEnumInfo {
  // names is the comma-separated element list as written in the enumeration.
  TEnumInfo(std::string typeName, std::string_view names);
  // The ordinal of the element with that name (case-insensitive), or -1.
  int IndexOf(std::string_view name) const;

  std::string TypeName;
  std::vector<std::string> Names;
};

// The platform's Boolean: False, True.
const TEnumInfo& BooleanTypeInfo();

// Declares an enumeration with sequential values from 0 and its type information, found
// through EnumTypeInfo(value) by argument-dependent lookup.
#define QS_ENUM(Type, ...)                                  \
  enum Type : int { __VA_ARGS__ };                          \
  inline const ::qs::TEnumInfo& EnumTypeInfo(Type) {        \
    static const ::qs::TEnumInfo info(#Type, #__VA_ARGS__); \
    return info;                                            \
  }

// A set of enumeration elements as a bit mask (element ordinal = bit number).
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> elements) {
    for (E e : elements) bits_ |= Bit(e);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return bits_; }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
  constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t{1} << static_cast<int>(e); }
  uint64_t bits_ = 0;
};

// An integer type whose values may have names (colours): the hooks convert both ways and
// return false when a value or name has no counterpart.
struct TIntegerInfo {
  std::string TypeName;
  std::function<bool(int64_t value, std::string& ident)> ToIdent;
  std::function<bool(std::string_view ident, int64_t& value)> FromIdent;
};

// A method pointer: the object, the published name of the method (what streams store) and the
// callable, a std::function of the event's signature held in std::any.
struct TMethodValue {
  TObject* Data = nullptr;
  std::string Name;
  std::any Code;
  bool Assigned() const { return Code.has_value(); }
};

// A typed event property value.
template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Function = std::function<R(A...)>;
  TEvent() = default;
  // A handler set from code: any callable of the event's signature.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TEvent> && std::is_invocable_r_v<R, F&, A...>)
      TEvent(F&& f)
      : code_(std::forward<F>(f)) {}  // NOLINT: implicit by design
  TEvent(TObject* data, std::string name, Function f)
      : data_(data), name_(std::move(name)), code_(std::move(f)) {}

  explicit operator bool() const { return static_cast<bool>(code_); }
  R operator()(A... args) const { return code_(std::forward<A>(args)...); }
  TObject* Data() const { return data_; }
  const std::string& Name() const { return name_; }
  const Function& Code() const { return code_; }

  TMethodValue ToMethodValue() const {
    return code_ ? TMethodValue{data_, name_, std::any(code_)} : TMethodValue{};
  }
  // Raises EConvertError when the value's callable has another signature.
  static TEvent FromMethodValue(const TMethodValue& value);

 private:
  TObject* data_ = nullptr;
  std::string name_;
  Function code_;
};

// Raises EConvertError "Invalid property value".
[[noreturn]] void RaiseInvalidPropertyValue();

template <class R, class... A>
TEvent<R(A...)> TEvent<R(A...)>::FromMethodValue(const TMethodValue& value) {
  if (!value.Code.has_value()) return {};
  const Function* f = std::any_cast<Function>(&value.Code);
  if (f == nullptr) RaiseInvalidPropertyValue();
  return TEvent(value.Data, value.Name, *f);
}

// The value of a property of any kind: integers, characters (wide ones as their code unit),
// enumerations and sets as int64 (a set as its bit mask), floats as double, strings and wide
// strings as UTF-8, objects as pointers (nullptr for nil), events as method values.
using TPropValue = std::variant<int64_t, double, std::string, Variant, TObject*, TMethodValue>;

// A published property.
struct TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::tkInteger;
  // The enumeration, or the element type of a set.
  const TEnumInfo* Enum = nullptr;
  // Integer types with identifier names; nullptr for plain integers.
  const TIntegerInfo* Integer = nullptr;
  TFloatType Float = TFloatType::ftExtended;
  // The declared class of a class property.
  const TClassInfo& (*PropClass)() = nullptr;
  // The event type of a method property (the std::function type it holds).
  std::optional<std::type_index> EventType;
  // Ordinal default; a property without one is always written.
  std::optional<int64_t> Default;
  // The ordinal value a new instance starts with where it deliberately differs from Default:
  // a stream that leaves the property out leaves this value, not the default.
  std::optional<int64_t> Initial;
  // A property of another kind whose new instances deliberately start with a value of their own
  // (a list item's Value is its index), which a stream that leaves the property out leaves.
  bool InitialPerInstance = false;
  // Stored rule; empty means always stored.
  std::function<bool(const TObject*)> StoredRule;
  std::function<TPropValue(const TObject*)> Get;
  // Empty for a read-only property.
  std::function<void(TObject*, const TPropValue&)> Set;

  bool IsStored(const TObject* instance) const { return !StoredRule || StoredRule(instance); }
  bool IsWritable() const { return static_cast<bool>(Set); }
  // True when the writer leaves the value out: it equals the default (ordinals), is empty
  // (strings), zero (floats, 64-bit integers), unassigned (variants, events) or nil
  // (component references).
  bool HasDefaultValue(const TObject* instance) const { return IsDefaultValue(Get(instance)); }
  // The same for a value of this property already read.
  bool IsDefaultValue(const TPropValue& value) const;
};

// A published field: a member of a module that points at the module's own component of the
// same name. A reader sets it whenever it reads a design into the module; the component's
// removal from the module clears it.
struct TFieldInfo {
  std::string Name;
  // The class the component must be of.
  const TClassInfo& (*FieldClass)() = nullptr;
  std::function<TComponent*(const TObject*)> Get;
  // Points the field at the component (nullptr clears it).
  std::function<void(TObject*, TComponent*)> Set;
};

// A published method: its name, its signature and how to bind it to an instance.
struct TMethodInfo {
  std::string Name;
  std::type_index Signature;
  std::function<std::any(TObject*)> Bind;
};

}  // namespace qs
