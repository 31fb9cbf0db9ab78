#include "framework/pages/ComponentsPersistent.h"

#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

constexpr const char* kUnit = "cxWebModule";

}  // namespace

const TClassInfo& TcxWebComponentsPersistentItem::StaticClass() {
  // Built on the first call. Asking the base class through its own StaticClass function makes its
  // information ready first, whatever order the source files are initialised in.
  static const TClass<TcxWebComponentsPersistentItem> info(
      "TcxWebComponentsPersistentItem", kUnit, &TCollectionItem::StaticClass(),
      [](TPropertyTable<TcxWebComponentsPersistentItem>& p) {
        p.Component("Component", &TcxWebComponentsPersistentItem::Component,
                    &TcxWebComponentsPersistentItem::SetComponent);
      });
  return info;
}

void TcxWebComponentsPersistentItem::SetComponent(TComponent* component) {
  auto* items = static_cast<TcxWebComponentsPersistentItems*>(Collection());
  // An item outside a collection has no module to check against, so it keeps what it has; this
  // test must precede the use of items below.
  if (component == component_ || items == nullptr) return;
  // A null component skips both checks, which is how an item is emptied. A refused component
  // leaves the item's earlier one in place, without an error.
  if (component != nullptr &&
      (component->Owner() != &items->Persistent().Module() || items->Contains(component)))
    return;
  component_ = component;
}

std::string TcxWebComponentsPersistentItem::DisplayName() const {
  return component_ != nullptr ? component_->Name() : std::string();
}

void TcxWebComponentsPersistentItem::Assign(const TPersistent* source) {
  if (const auto* item = As<const TcxWebComponentsPersistentItem>(source)) {
    SetComponent(item->Component());
    return;
  }
  TCollectionItem::Assign(source);
}

const TClassInfo& TcxWebComponentsPersistentItems::StaticClass() {
  static const TClass<TcxWebComponentsPersistentItems> info("TcxWebComponentsPersistentItems",
                                                            kUnit, &TCollection::StaticClass());
  return info;
}

TcxWebComponentsPersistentItems::TcxWebComponentsPersistentItems(TcxWebComponentsPersistent& owner)
    : TCollection(TcxWebComponentsPersistentItem::StaticClass(), &owner), owner_(owner) {}

bool TcxWebComponentsPersistentItems::Contains(const TComponent* component) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Component() == component) return true;
  return false;
}

void TcxWebComponentsPersistentItems::AddComponent(TComponent* component) {
  // The item must be in the list before SetComponent runs, since SetComponent finds the module
  // through Collection().
  static_cast<TcxWebComponentsPersistentItem*>(Add())->SetComponent(component);
}

TcxWebComponentsPersistentItem* TcxWebComponentsPersistentItems::Item(int index) const {
  return static_cast<TcxWebComponentsPersistentItem*>(Items(index));
}

const TClassInfo& TcxWebComponentsPersistent::StaticClass() {
  static const TClass<TcxWebComponentsPersistent> info(
      "TcxWebComponentsPersistent", kUnit, &TPersistent::StaticClass(),
      [](TPropertyTable<TcxWebComponentsPersistent>& p) {
        p.Enum("DefaultMode", &TcxWebComponentsPersistent::DefaultMode,
               &TcxWebComponentsPersistent::SetDefaultMode);
        // The property hands out the member list itself, not a copy; the const_cast is needed
        // because the getter receives a const setting.
        p.Object("ExceptedComponents", [](const TcxWebComponentsPersistent& self) {
          return const_cast<TcxWebComponentsPersistentItems*>(&self.excepted_);
        });
      });
  return info;
}

TcxWebComponentsPersistent::TcxWebComponentsPersistent(TComponent& module)
    : module_(module), excepted_(*this) {}

bool TcxWebComponentsPersistent::IsPersistent(const TComponent* component) const {
  if (component == &module_) return true;
  if (component == nullptr || component->Owner() != &module_) return false;
  // True when being listed and the mode being pmReset agree. A listed component gives true ==
  // false under pmSave, so its state is dropped, and true == true under pmReset, so it is kept; an
  // unlisted one gets the opposite answers.
  return excepted_.Contains(component) == (defaultMode_ == pmReset);
}

void TcxWebComponentsPersistent::ComponentRemoved(const TComponent* component) {
  if (module_.InState(csDestroying)) return;
  // Runs from the end because Delete moves the later items down; those have been checked already.
  for (int i = excepted_.Count() - 1; i >= 0; --i)
    if (excepted_.Item(i)->Component() == component) excepted_.Delete(i);
}

void TcxWebComponentsPersistent::Assign(const TPersistent* source) {
  if (const auto* other = As<const TcxWebComponentsPersistent>(source)) {
    defaultMode_ = other->defaultMode_;
    excepted_.Assign(&other->excepted_);
    return;
  }
  TPersistent::Assign(source);
}

}  // namespace qs
