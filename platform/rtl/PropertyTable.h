// TClass<T>: the metaclass of class T with its table of published properties, methods and
// fields.
//
//   const TClassInfo& TLabel::StaticClass() {
//     static const TClass<TLabel> info("TLabel", "Labels", &TComponent::StaticClass(),
//         [](TPropertyTable<TLabel>& p) {
//           p.String("Caption", &TLabel::Caption, &TLabel::SetCaption);
//           p.Bool("Visible", &TLabel::visible_).Default(true);
//           p.Bool("AutoSize", &TLabel::autoSize_).Default(true).Initial(false);  // deliberate
//           p.Integer("Width", &TLabel::width_).NoDefault();
//           p.Object("Font", &TLabel::Font);           // owned sub-object, streamed as Font.*
//           p.Event("OnClick", &TLabel::onClick_);
//           p.Method("LabelClick", &TLabel::LabelClick);  // published method, events bind to it
//         });
//     return info;
//   }
//
//   // A module's published field, set to its component Button1 whenever its design is read:
//   [](TPropertyTable<TForm1>& p) { p.Field("Button1", &TForm1::Button1); }
//
// A class that declares a property of an inherited name replaces the inherited declaration
// (for its own default, say: p.Integer("Height", &TButton::Height, &TButton::SetHeight)
// .Default(25)). Getters are const member functions or data members; setters member functions
// taking the value, data members, or nullptr for a read-only property. Ordinal properties have no
// default unless Default() gives one, and are then always written.
#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Object.h"

namespace qs {

namespace detail {

// std::invoke takes a data member pointer and a const member function alike, which lets one
// closure serve both kinds of getter. The decltype(auto) result keeps a returned reference, so the
// value is not copied at this point.
template <class T, class G>
decltype(auto) ReadMember(const T& object, G getter) {
  return std::invoke(getter, object);
}

// Invoking a data member pointer yields the member itself, which is then assigned; a member
// function is called with the value instead.
template <class T, class S, class V>
void WriteMember(T& object, S setter, V&& value) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    std::invoke(setter, object) = std::forward<V>(value);
  } else {
    std::invoke(setter, object, std::forward<V>(value));
  }
}

// Strips const and reference, so a getter returning const std::string& and a plain std::string
// member both give std::string.
template <class T, class G>
using GetterValue = std::decay_t<std::invoke_result_t<G, const T&>>;

// Tests the type of a nullptr passed as setter. The adders then leave Set unassigned, except
// Object, which assigns into the owned object instead.
template <class S>
constexpr bool kIsNoSetter = std::is_same_v<S, std::nullptr_t>;

// Left undefined for other types, so a Set property whose getter does not return a TSet fails to
// compile.
template <class E>
struct SetElement;
template <class E>
struct SetElement<TSet<E>> {
  using Type = E;
};

}  // namespace detail

template <class T>
class TPropertyTable {
 public:
  // Refines the property just added.
  class Ref {
   public:
    Ref(TPropInfo& prop) : prop_(prop) {}  // NOLINT
    Ref& Default(int64_t value) {
      prop_.Default = value;
      return *this;
    }
    template <class E>
    requires std::is_enum_v<E> Ref& Default(E value) {
      return Default(static_cast<int64_t>(value));
    }
    template <class E>
    Ref& Default(TSet<E> value) {
      return Default(static_cast<int64_t>(value.Bits()));
    }
    // Marks the difference between a new instance's value and the default as deliberate.
    Ref& Initial(int64_t value) {
      prop_.Initial = value;
      return *this;
    }
    // The same for a property whose new instances each start with a value of their own.
    Ref& InitialPerInstance() {
      prop_.InitialPerInstance = true;
      return *this;
    }
    Ref& NoDefault() {
      prop_.Default.reset();
      return *this;
    }
    Ref& Stored(bool stored) {
      prop_.StoredRule = [stored](const TObject*) { return stored; };
      return *this;
    }
    Ref& Stored(bool (T::*rule)() const) {
      prop_.StoredRule = [rule](const TObject* o) { return (static_cast<const T*>(o)->*rule)(); };
      return *this;
    }

   private:
    // Refers to an element of the vector, which may move when the next property is added. Finish
    // the chained calls in the same statement and do not keep a Ref.
    TPropInfo& prop_;
  };

  TPropertyTable(std::vector<TPropInfo>& props, std::vector<TMethodInfo>& methods,
                 std::vector<TFieldInfo>& fields)
      : props_(props), methods_(methods), fields_(fields) {}

  template <class G, class S>
  Ref Integer(std::string name, G get, S set, const TIntegerInfo* type = nullptr) {
    TPropInfo& p = Ordinal(std::move(name), TTypeKind::tkInteger, get, set);
    p.Integer = type;
    return p;
  }
  // The one member pointer serves as getter and setter. A nullptr as third argument does not end
  // up here as type: it matches the setter parameter of the overload above exactly and makes the
  // property read-only.
  template <class F>
  Ref Integer(std::string name, F field, const TIntegerInfo* type = nullptr) {
    return Integer(std::move(name), field, field, type);
  }

  template <class G, class S>
  Ref Int64(std::string name, G get, S set) {
    TPropInfo& p = Ordinal(std::move(name), TTypeKind::tkInt64, get, set);
    // Unlike the other ordinals, this one has a default without a call to Default().
    p.Default = 0;
    return p;
  }
  template <class F>
  Ref Int64(std::string name, F field) {
    return Int64(std::move(name), field, field);
  }

  template <class G, class S>
  Ref Char(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), TTypeKind::tkChar);
    p.Get = [get](const TObject* o) -> TPropValue {
      // The step through unsigned char keeps the value in 0 to 255: byte 0xE9 gives 233, where a
      // signed char would give -23. Ordinal casts directly, so Char has its own closures.
      return static_cast<int64_t>(static_cast<unsigned char>(detail::ReadMember(Self(o), get)));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, static_cast<char>(std::get<int64_t>(v)));
      };
    return p;
  }
  template <class F>
  Ref Char(std::string name, F field) {
    return Char(std::move(name), field, field);
  }

  // A wide character property: a char16_t, streamed as a wide string of one character.
  template <class G, class S>
  Ref WideChar(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), TTypeKind::tkWChar);
    p.Get = [get](const TObject* o) -> TPropValue {
      return static_cast<int64_t>(static_cast<char16_t>(detail::ReadMember(Self(o), get)));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, static_cast<char16_t>(std::get<int64_t>(v)));
      };
    return p;
  }
  template <class F>
  Ref WideChar(std::string name, F field) {
    return WideChar(std::move(name), field, field);
  }

  template <class G, class S>
  Ref Enum(std::string name, G get, S set) {
    using E = detail::GetterValue<T, G>;
    static_assert(std::is_enum_v<E>, "Enum properties read an enumeration declared with QS_ENUM");
    TPropInfo& p = Ordinal(std::move(name), TTypeKind::tkEnumeration, get, set);
    // The argument serves for its type, which selects the type information of E.
    p.Enum = &EnumTypeInfo(E{});
    return p;
  }
  template <class F>
  Ref Enum(std::string name, F field) {
    return Enum(std::move(name), field, field);
  }

  template <class G, class S>
  Ref Bool(std::string name, G get, S set) {
    // bool is no enumeration type and would fail the assertion in Enum, yet it is published with
    // the enumeration kind, so its text form goes through the names in BooleanTypeInfo.
    TPropInfo& p = Ordinal(std::move(name), TTypeKind::tkEnumeration, get, set);
    p.Enum = &BooleanTypeInfo();
    return p;
  }
  template <class F>
  Ref Bool(std::string name, F field) {
    return Bool(std::move(name), field, field);
  }

  template <class G, class S>
  Ref Set(std::string name, G get, S set) {
    using V = detail::GetterValue<T, G>;
    using E = typename detail::SetElement<V>::Type;
    TPropInfo& p = Add(std::move(name), TTypeKind::tkSet);
    p.Enum = &EnumTypeInfo(E{});
    p.Get = [get](const TObject* o) -> TPropValue {
      // An element at position 63 makes the signed value negative; the cast back to uint64_t in
      // Set restores the same bits.
      return static_cast<int64_t>(detail::ReadMember(Self(o), get).Bits());
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, V::FromBits(static_cast<uint64_t>(std::get<int64_t>(v))));
      };
    return p;
  }
  template <class F>
  Ref Set(std::string name, F field) {
    return Set(std::move(name), field, field);
  }

  template <class G, class S>
  Ref Float(std::string name, G get, S set, std::optional<TFloatType> type = std::nullopt) {
    using V = detail::GetterValue<T, G>;
    TPropInfo& p = Add(std::move(name), TTypeKind::tkFloat);
    // Without an explicit type a float member becomes ftSingle and anything else, double included,
    // ftExtended. The type is only recorded: the value itself travels as a double either way.
    p.Float =
        type.value_or(std::is_same_v<V, float> ? TFloatType::ftSingle : TFloatType::ftExtended);
    p.Get = [get](const TObject* o) -> TPropValue {
      return static_cast<double>(detail::ReadMember(Self(o), get));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, static_cast<V>(std::get<double>(v)));
      };
    return p;
  }
  template <class F>
  Ref Float(std::string name, F field, std::optional<TFloatType> type = std::nullopt) {
    return Float(std::move(name), field, field, type);
  }

  template <class G, class S>
  Ref String(std::string name, G get, S set) {
    return Text(std::move(name), TTypeKind::tkString, get, set);
  }
  template <class F>
  Ref String(std::string name, F field) {
    return String(std::move(name), field, field);
  }

  // A wide string property: UTF-8 in memory, UTF-16 in streams.
  template <class G, class S>
  Ref WideString(std::string name, G get, S set) {
    return Text(std::move(name), TTypeKind::tkWString, get, set);
  }
  template <class F>
  Ref WideString(std::string name, F field) {
    return WideString(std::move(name), field, field);
  }

  template <class G, class S>
  Ref VariantProp(std::string name, G get, S set) {
    TPropInfo& p = Add(std::move(name), TTypeKind::tkVariant);
    p.Get = [get](const TObject* o) -> TPropValue {
      // Wrapping the result lets the getter return any type a Variant can be built from.
      return Variant(detail::ReadMember(Self(o), get));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, std::get<Variant>(v));
      };
    return p;
  }
  template <class F>
  Ref VariantProp(std::string name, F field) {
    return VariantProp(std::move(name), field, field);
  }

  // An owned sub-object (a TPersistent or a collection) streamed with nested names. Without
  // setter, setting the property assigns the new value to the owned object.
  template <class G, class S = std::nullptr_t>
  Ref Object(std::string name, G get, S set = nullptr) {
    using P = std::remove_pointer_t<detail::GetterValue<T, G>>;
    static_assert(std::is_base_of_v<TPersistent, P>, "Object properties hold a TPersistent");
    TPropInfo& p = Add(std::move(name), TTypeKind::tkClass);
    p.PropClass = &P::StaticClass;
    p.Get = [get](const TObject* o) -> TPropValue {
      return static_cast<TObject*>(
          const_cast<P*>(static_cast<const P*>(detail::ReadMember(Self(o), get))));
    };
    auto persistentOf = [](const TPropValue& v) {
      auto* source = dynamic_cast<TPersistent*>(std::get<TObject*>(v));
      if (std::get<TObject*>(v) != nullptr && source == nullptr) RaiseInvalidPropertyValue();
      return source;
    };
    if constexpr (detail::kIsNoSetter<S>) {
      p.Set = [get, persistentOf](TObject* o, const TPropValue& v) {
        TPersistent* source = persistentOf(v);
        P* target = detail::ReadMember(std::as_const(Self(o)), get);
        if (target == nullptr) RaiseInvalidPropertyValue();
        target->Assign(source);
      };
    } else {
      p.Set = [set, persistentOf](TObject* o, const TPropValue& v) {
        TPersistent* source = persistentOf(v);
        auto* typed = dynamic_cast<P*>(source);
        if (source != nullptr && typed == nullptr) RaiseInvalidPropertyValue();
        detail::WriteMember(Self(o), set, typed);
      };
    }
    return p;
  }

  // A reference to a component owned elsewhere, streamed as its name.
  template <class G, class S>
  Ref Component(std::string name, G get, S set) {
    using C = std::remove_pointer_t<detail::GetterValue<T, G>>;
    static_assert(std::is_base_of_v<TComponent, C>, "Component properties refer to a TComponent");
    TPropInfo& p = Add(std::move(name), TTypeKind::tkClass);
    // Stored uncalled as in Object; components often refer to their own class, directly or through
    // one another.
    p.PropClass = &C::StaticClass;
    p.Get = [get](const TObject* o) -> TPropValue {
      return static_cast<TObject*>(
          const_cast<C*>(static_cast<const C*>(detail::ReadMember(Self(o), get))));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        TObject* value = std::get<TObject*>(v);
        auto* typed = dynamic_cast<C*>(value);
        // SetPropText finds components by name alone, so this is where one of the wrong class is
        // refused. Nil goes through and clears the reference.
        if (value != nullptr && typed == nullptr) RaiseInvalidPropertyValue();
        detail::WriteMember(Self(o), set, typed);
      };
    return p;
  }
  template <class F>
  Ref Component(std::string name, F field) {
    return Component(std::move(name), field, field);
  }

  // An event held in a TEvent data member (or read and written through accessors).
  template <class G, class S>
  Ref Event(std::string name, G get, S set) {
    using E = detail::GetterValue<T, G>;
    TPropInfo& p = Add(std::move(name), TTypeKind::tkMethod);
    // SetPropText compares this with the Signature recorded by Method. Both are the type of a
    // std::function, so a method fits only if result and parameter types are identical.
    p.EventType = std::type_index(typeid(typename E::Function));
    p.Get = [get](const TObject* o) -> TPropValue {
      return detail::ReadMember(Self(o), get).ToMethodValue();
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, E::FromMethodValue(std::get<TMethodValue>(v)));
      };
    return p;
  }
  template <class F>
  Ref Event(std::string name, F field) {
    return Event(std::move(name), field, field);
  }

  // A published field: a member pointing at the component of that name in T's design. Reading
  // the design fails when it has no such component or one of another class.
  template <class C>
  void Field(std::string name, C* T::*field) {
    static_assert(std::is_base_of_v<TComponent, C>, "Published fields point at components");
    fields_.push_back(
        TFieldInfo{std::move(name), []() -> const TClassInfo& { return C::StaticClass(); },
                   [field](const TObject* o) -> TComponent* { return Self(o).*field; },
                   [field](TObject* o, TComponent* component) {
                     Self(o).*field = dynamic_cast<C*>(component);
                   }});
  }

  // A published method: streams bind events to it by name.
  template <class R, class... A>
  void Method(std::string name, R (T::*method)(A...)) {
    using Function = std::function<R(A...)>;
    // The method is stored unbound; Bind later ties it to one object and returns a Function inside
    // a std::any.
    methods_.push_back(TMethodInfo{
        std::move(name), std::type_index(typeid(Function)), [method](TObject* o) -> std::any {
          // Checked, unlike Self: an object that is no T gives an empty std::any.
          T* self = dynamic_cast<T*>(o);
          if (self == nullptr) return {};
          // The closure holds a bare pointer, so it must not be called after the object is gone.
          // std::forward<A> keeps reference parameters as references and moves those taken by
          // value.
          return Function(
              [self, method](A... args) -> R { return (self->*method)(std::forward<A>(args)...); });
        }});
  }

 private:
  // Unchecked casts: the object must be a T. That holds when the property was found through the
  // object's own ClassType(), as ResolvePropPath does.
  static T& Self(TObject* o) { return *static_cast<T*>(o); }
  static const T& Self(const TObject* o) { return *static_cast<const T*>(o); }

  // Appends without looking for an equal name. The reference is good only until the next Add,
  // since the vector may then reallocate.
  TPropInfo& Add(std::string name, TTypeKind kind) {
    TPropInfo& p = props_.emplace_back();
    p.Name = std::move(name);
    p.Kind = kind;
    return p;
  }

  // Shared by integers, enumerations and booleans, which differ only in the type information their
  // callers add.
  template <class G, class S>
  TPropInfo& Ordinal(std::string name, TTypeKind kind, G get, S set) {
    using V = detail::GetterValue<T, G>;
    TPropInfo& p = Add(std::move(name), kind);
    p.Get = [get](const TObject* o) -> TPropValue {
      return static_cast<int64_t>(detail::ReadMember(Self(o), get));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        // The cast narrows without a range check: 70000 written to a 16-bit unsigned member stores
        // 4464.
        detail::WriteMember(Self(o), set, static_cast<V>(std::get<int64_t>(v)));
      };
    return p;
  }

  template <class G, class S>
  TPropInfo& Text(std::string name, TTypeKind kind, G get, S set) {
    TPropInfo& p = Add(std::move(name), kind);
    p.Get = [get](const TObject* o) -> TPropValue {
      // Builds a string of its own, so getters may return a std::string, a view or a character
      // pointer, and the value does not depend on the object afterwards.
      return std::string(detail::ReadMember(Self(o), get));
    };
    if constexpr (!detail::kIsNoSetter<S>)
      p.Set = [set](TObject* o, const TPropValue& v) {
        detail::WriteMember(Self(o), set, std::get<std::string>(v));
      };
    return p;
  }

  std::vector<TPropInfo>& props_;
  std::vector<TMethodInfo>& methods_;
  std::vector<TFieldInfo>& fields_;
};

// The metaclass of T (with Meta as the metaclass base, for classes with class-level operations).
template <class T, class Meta = TClassInfo>
class TClass : public Meta {
 public:
  TClass(std::string name, std::string unitName, const TClassInfo* parent,
         const std::function<void(TPropertyTable<T>&)>& build = {})
      : Meta(std::move(name), std::move(unitName), parent) {
    if (build) {
      TPropertyTable<T> table(this->OwnProperties(), this->OwnMethods(), this->OwnFields());
      build(table);
    }
    this->FinishProperties();
    std::function<TComponent*(TComponent*)> component;
    std::function<TCollectionItem*(TCollection*)> item;
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TComponent, T> &&
                  std::is_constructible_v<T, TComponent*>) {
      component = [](TComponent* owner) -> TComponent* { return TComponent::Construct<T>(owner); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<TCollectionItem, T> &&
                  std::is_constructible_v<T, TCollection*>) {
      item = [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
    }
    this->SetConstructors(std::move(component), std::move(item));
  }
};

}  // namespace qs
