/*
 * Implements the run-time type information behind published properties, and the base behaviour of
 * persistent objects. Each TClassInfo starts with its parent's property and field lists, and
 * FinishProperties then merges in its own, so property lookup needs one flat list while method
 * lookup climbs the parent chain. Class descriptions are function-local statics, built on first
 * use and compared by address. TPersistent supplies the fallbacks for assigning, streaming and
 * naming.
 */
#include "platform/rtl/Object.h"

#include <algorithm>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

// A name's position is its ordinal value: "False, True" gives 0 and 1. Blank entries are skipped
// without using up a number, so "A,,B" gives B the value 1.
TEnumInfo::TEnumInfo(std::string typeName, std::string_view names) : TypeName(std::move(typeName)) {
  size_t start = 0;
  while (start <= names.size()) {
    size_t comma = names.find(',', start);
    if (comma == std::string_view::npos) comma = names.size();
    std::string name = Trim(names.substr(start, comma - start));
    if (!name.empty()) Names.push_back(std::move(name));
    // After the last name this becomes size + 1, which ends the loop.
    start = comma + 1;
  }
}

int TEnumInfo::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

const TEnumInfo& BooleanTypeInfo() {
  static const TEnumInfo info("Boolean", "False, True");
  return info;
}

void RaiseInvalidPropertyValue() {
  throw EConvertError(msg::kInvalidPropertyValue);
}

// The value must hold the alternative that belongs to Kind, otherwise std::get throws
// std::bad_variant_access.
bool TPropInfo::IsDefaultValue(const TPropValue& value) const {
  switch (Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkInt64:
      // An ordinal property without a declared default never counts as being at its default, not
      // even at zero.
      return Default.has_value() && std::get<int64_t>(value) == *Default;
    case TTypeKind::tkFloat:
      return std::get<double>(value) == 0.0;
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return std::get<std::string>(value).empty();
    case TTypeKind::tkVariant:
      return std::get<Variant>(value).IsEmpty();
    case TTypeKind::tkClass:
      return std::get<TObject*>(value) == nullptr;
    case TTypeKind::tkMethod:
      return !std::get<TMethodValue>(value).Assigned();
  }
  return false;
}

// The parent's lists are copied here, once, so the parent must have run FinishProperties before a
// descendant is constructed; what it gains later does not reach the descendant.
TClassInfo::TClassInfo(std::string name, std::string unitName, const TClassInfo* parent)
    : name_(std::move(name)), unitName_(std::move(unitName)), parent_(parent) {
  if (parent_ != nullptr) {
    allProperties_ = parent_->allProperties_;
    allFields_ = parent_->allFields_;
  }
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == other) return true;
  return false;
}

// A republished property has already replaced its ancestor's entry in this list, so the result is
// the most derived version.
const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : allProperties_)
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

// Starts at this class and climbs, so a method here hides an ancestor's method of the same name.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TMethodInfo& m : c->ownMethods_)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
  if (!componentCtor_) throw EInvalidOperation(Format("%s is not a component class", {name_}));
  return componentCtor_(owner);
}

TCollectionItem* TClassInfo::CreateCollectionItem(TCollection* collection) const {
  if (!itemCtor_) throw EInvalidOperation(Format("%s is not a collection item class", {name_}));
  return itemCtor_(collection);
}

// An empty function marks the class as not creatable that way; the matching Create method then
// raises EInvalidOperation.
void TClassInfo::SetConstructors(std::function<TComponent*(TComponent*)> component,
                                 std::function<TCollectionItem*(TCollection*)> item) {
  componentCtor_ = std::move(component);
  itemCtor_ = std::move(item);
}

// Call once, after all own properties and fields are added: the lists keep pointers to those
// elements, which must not move afterwards, and a second call would append the fields again. A
// republished property keeps its ancestor's position in the order.
void TClassInfo::FinishProperties() {
  // A property published again (a new default or stored rule) takes its ancestor's place.
  for (const TPropInfo& p : ownProperties_) {
    auto inherited = std::find_if(allProperties_.begin(), allProperties_.end(),
                                  [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
    if (inherited != allProperties_.end()) {
      *inherited = &p;
    } else {
      allProperties_.push_back(&p);
    }
  }
  for (const TFieldInfo& f : ownFields_) allFields_.push_back(&f);
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info("TObject", "System", nullptr);
  return info;
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClass<TPersistent> info("TPersistent", "Classes", &TObject::StaticClass());
  return info;
}

namespace {

[[noreturn]] void AssignError(const TPersistent* source, const TPersistent& dest) {
  std::string sourceName = source != nullptr ? source->ClassName() : "nil";
  throw EConvertError(Format(msg::kAssignError, {sourceName, dest.ClassName()}));
}

}  // namespace

// Asks the source to copy itself into this object. The base AssignTo only raises, so a pair of
// classes in which neither side overrides its part ends in EConvertError.
void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) AssignError(nullptr, *this);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
  AssignError(this, *dest);
}

void TPersistent::DefineProperties(TFiler&) {}

// Builds the path from the outermost owner inwards: an owner with path "Label1" gives "Label1."
// plus this class name. With no owner, or an empty owner path, the class name stands alone without
// a leading dot.
std::string TPersistent::GetNamePath() const {
  TPersistent* owner = GetOwner();
  std::string ownerPath = owner != nullptr ? owner->GetNamePath() : std::string();
  return ownerPath.empty() ? ClassName() : ownerPath + "." + ClassName();
}

}  // namespace qs
