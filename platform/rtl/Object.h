// TObject, class references and TPersistent.
//
// Every class of the library and of the framework has a metaclass object: its name, unit,
// parent, virtual constructor and published properties and methods. A class reference is a
// `const TClassInfo*`; compare class references, not names.
//
//   class TMyComponent : public TComponent {
//     QS_CLASS(TMyComponent)
//    public:
//     using TComponent::TComponent;
//   };
//   // in the .cpp, the published properties, parent class first in the resulting list:
//   const TClassInfo& TMyComponent::StaticClass() {
//     static const TClass<TMyComponent> info("TMyComponent", "MyUnit", &TComponent::StaticClass(),
//         [](TPropertyTable<TMyComponent>& p) { p.String("Caption", &TMyComponent::caption_); });
//     return info;
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/rtl/TypeInfo.h"
#include "platform/rtl/detail/CastCache.h"

namespace qs {

class TComponent;
class TCollection;
class TCollectionItem;
class TFiler;

// The metaclass of a class. Subclasses add class-level virtual operations.
class TClassInfo {
 public:
  TClassInfo(std::string name, std::string unitName, const TClassInfo* parent);
  virtual ~TClassInfo() = default;
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& ClassName() const { return name_; }
  const std::string& UnitName() const { return unitName_; }
  const TClassInfo* ClassParent() const { return parent_; }
  // True for this class and every class derived from it.
  bool InheritsFrom(const TClassInfo* other) const;

  // The published properties, parent class first, each class in declaration order; a property
  // a class declares again under an inherited name stands in the inherited one's place.
  const std::vector<const TPropInfo*>& Properties() const { return allProperties_; }
  // The published property with that name (case-insensitive), or nullptr.
  const TPropInfo* FindProperty(std::string_view name) const;
  // The published method with that name (case-insensitive) of this class or a parent.
  const TMethodInfo* FindMethod(std::string_view name) const;
  // The published fields, parent class first, each class in declaration order.
  const std::vector<const TFieldInfo*>& Fields() const { return allFields_; }

  // True when the class has a component constructor.
  bool IsComponentClass() const { return static_cast<bool>(componentCtor_); }
  // Constructs a component of this class; with an owner, the owner owns it, otherwise the
  // caller does. Raises EInvalidOperation for a class without component constructor.
  TComponent* CreateComponent(TComponent* owner) const;
  // Constructs an item of this class in the collection, which owns it.
  TCollectionItem* CreateCollectionItem(TCollection* collection) const;

 protected:
  // Called by the constructor of TClass<T>, while the table is built.
  std::vector<TPropInfo>& OwnProperties() { return ownProperties_; }
  std::vector<TMethodInfo>& OwnMethods() { return ownMethods_; }
  std::vector<TFieldInfo>& OwnFields() { return ownFields_; }
  void SetConstructors(std::function<TComponent*(TComponent*)> component,
                       std::function<TCollectionItem*(TCollection*)> item);
  // Completes the property and field lists once the own ones are known.
  void FinishProperties();

 private:
  std::string name_;
  std::string unitName_;
  const TClassInfo* parent_;
  std::vector<TPropInfo> ownProperties_;
  std::vector<const TPropInfo*> allProperties_;
  std::vector<TMethodInfo> ownMethods_;
  std::vector<TFieldInfo> ownFields_;
  std::vector<const TFieldInfo*> allFields_;
  std::function<TComponent*(TComponent*)> componentCtor_;
  std::function<TCollectionItem*(TCollection*)> itemCtor_;
};

// Declares the metaclass accessors inside a class body.
#define QS_CLASS(Name)                                 \
 public:                                               \
  static const ::qs::TClassInfo& StaticClass();        \
  const ::qs::TClassInfo& ClassType() const override { \
    return StaticClass();                              \
  }                                                    \
                                                       \
 private:

// The same with a metaclass subclass that adds class-level operations.
#define QS_CLASS_META(Name, Meta)          \
 public:                                   \
  static const Meta& StaticClass();        \
  const Meta& ClassType() const override { \
    return StaticClass();                  \
  }                                        \
                                           \
 private:

// The root of all classes.
class TObject {
 public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().ClassName(); }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(&cls); }
};

// An object that can be assigned to another and streamed.
class TPersistent : public TObject {
  QS_CLASS(TPersistent)
 public:
  // Copies the source into this object; the default asks the source (AssignTo) and raises
  // EConvertError "Cannot assign a %s to a %s" when neither side knows how.
  virtual void Assign(const TPersistent* source);
  // Defines the properties streamed besides the published ones.
  virtual void DefineProperties(TFiler& filer);
  // The object this one belongs to, for name paths.
  virtual TPersistent* GetOwner() const { return nullptr; }
  // The dotted path of the object, e.g. "Form1.Button1.Font".
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

// Casts an object to T or returns nullptr (the platform's "as" without the error): what
// dynamic_cast answers, remembered per class of the object, so that asking a component again
// whether it offers an interface costs a lookup, not a walk of its class hierarchy.
//
//   if (auto* control = As<IcxWebControl>(component)) control->GetVisible();
template <class T, class U>
T* As(U* object) {
  if constexpr (std::is_base_of_v<T, U>) {
    return object;
  } else {
    static constinit detail::CastCache cache;
    if (object == nullptr) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<U>, const char, char>;
    Byte* whole = static_cast<Byte*>(
        dynamic_cast<std::conditional_t<std::is_const_v<U>, const void, void>*>(object));
    const std::type_info& cls = typeid(*object);
    const std::ptrdiff_t part = reinterpret_cast<const char*>(object) - whole;
    std::ptrdiff_t target = 0;
    if (!cache.Find(cls, part, target)) {
      T* cast = dynamic_cast<T*>(object);
      target =
          cast == nullptr ? detail::CastCache::kFails : reinterpret_cast<const char*>(cast) - whole;
      cache.Remember(cls, part, target);
    }
    return target == detail::CastCache::kFails ? nullptr : reinterpret_cast<T*>(whole + target);
  }
}

}  // namespace qs
