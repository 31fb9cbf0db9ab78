// TcxWebComponentsPersistent: a page module's setting of which components keep their state in
// the page (published as ComponentPersistent). With pmSave every owned component keeps it except
// the excepted ones; with pmReset only the excepted ones do.
//
//   // in the page module:
//   persistent_ = std::make_unique<TcxWebComponentsPersistent>(*this);
//   bool IsPersistent(const TComponent* c) const override { return persistent_->IsPersistent(c); }
//   void Notification(TComponent* c, TOperation op) override {
//     TcxWebDataModule::Notification(c, op);
//     if (op == opRemove) persistent_->ComponentRemoved(c);
//   }
#pragma once

#include "framework/intf/WebModuleComponentPersistent.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"

namespace qs {

class TcxWebComponentsPersistent;

// One excepted component.
class TcxWebComponentsPersistentItem : public TCollectionItem {
  QS_CLASS(TcxWebComponentsPersistentItem)
 public:
  using TCollectionItem::TCollectionItem;

  TComponent* Component() const { return component_; }
  // Ignored unless the component is owned by the setting's module and not listed yet.
  void SetComponent(TComponent* component);
  // The component's name (empty without one).
  std::string DisplayName() const override;
  // Takes the other item's component (ignored like SetComponent).
  void Assign(const TPersistent* source) override;

 private:
  TComponent* component_ = nullptr;
};

// The excepted components of a TcxWebComponentsPersistent.
class TcxWebComponentsPersistentItems : public TCollection {
  QS_CLASS(TcxWebComponentsPersistentItems)
 public:
  explicit TcxWebComponentsPersistentItems(TcxWebComponentsPersistent& owner);

  // The setting this list belongs to.
  TcxWebComponentsPersistent& Persistent() const { return owner_; }
  // True when an item names the component.
  bool Contains(const TComponent* component) const;
  // Appends an item for the component (ignored like SetComponent).
  void AddComponent(TComponent* component);
  TcxWebComponentsPersistentItem* Item(int index) const;

 private:
  TcxWebComponentsPersistent& owner_;
};

class TcxWebComponentsPersistent : public TPersistent {
  QS_CLASS(TcxWebComponentsPersistent)
 public:
  // The setting of the module that owns it: pmSave, no excepted components.
  explicit TcxWebComponentsPersistent(TComponent& module);

  TComponent& Module() const { return module_; }
  TcxWebDefaultPersistentMode DefaultMode() const { return defaultMode_; }
  void SetDefaultMode(TcxWebDefaultPersistentMode mode) { defaultMode_ = mode; }
  TcxWebComponentsPersistentItems& ExceptedComponents() { return excepted_; }
  const TcxWebComponentsPersistentItems& ExceptedComponents() const { return excepted_; }

  // The module itself: true; a component the module does not own: false; otherwise whether
  // DefaultMode and the excepted list keep its state.
  bool IsPersistent(const TComponent* component) const;
  // Forgets a component leaving the module (unless the module is being destroyed).
  void ComponentRemoved(const TComponent* component);
  // Copies the mode and the excepted components of another setting.
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return &module_; }

 private:
  TComponent& module_;
  TcxWebDefaultPersistentMode defaultMode_ = pmSave;
  TcxWebComponentsPersistentItems excepted_;
};

}  // namespace qs
