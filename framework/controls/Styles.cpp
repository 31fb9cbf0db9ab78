/*
 * Keeps a component's two style references and its subscriptions to those items in step. Every
 * setter ends in SetItems, which releases the old item, stores the new one, subscribes the
 * component and reports the change. Both slots may hold the same item, so a subscription ends only
 * when neither slot needs it.
 */
#include "framework/controls/Styles.h"

#include "framework/controls/StyleItem.h"
#include "framework/intf/WebStyles.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebStyles::StaticClass() {
  using S = TcxWebStyles;
  static const TClass<S> info("TcxWebStyles", "cxWebClasses", &TPersistent::StaticClass(),
                              [](TPropertyTable<S>& p) {
                                p.Component("Default", &S::Default, &S::SetDefault);
                                p.Component("Hover", &S::Hover, &S::SetHover);
                              });
  return info;
}

TcxWebStyles::~TcxWebStyles() {
  // With one item in both slots, the first call does nothing and the second unsubscribes, so the
  // release happens exactly once.
  Release(default_, hover_);
  Release(hover_, nullptr);
}

TcxWebStyleItem* TcxWebStyles::Items(int index) const {
  switch (index) {
    case 0:
      return default_;
    case 1:
      return hover_;
    default:
      return nullptr;
  }
}

void TcxWebStyles::SetItems(int index, TcxWebStyleItem* item) {
  if (index != 0 && index != 1) return;
  TcxWebStyleItem*& slot = index == 0 ? default_ : hover_;
  if (slot == item) return;
  // Must run before the slot is overwritten. If both slots hold A and Default becomes B, A equals
  // the other slot and keeps its listener for Hover.
  Release(slot, index == 0 ? hover_ : default_);
  slot = item;
  auto* listener = As<IcxWebStyleChanged>(component_);
  if (item != nullptr) {
    item->FreeNotification(component_);
    if (listener != nullptr) item->AddListener(listener);
  }
  // Also runs when the slot is cleared; the component then receives nullptr.
  if (listener != nullptr) listener->StyleChanged(item);
}

void TcxWebStyles::Release(TcxWebStyleItem* item, const TcxWebStyleItem* other) {
  if (item == nullptr || item == other) return;
  if (auto* listener = As<IcxWebStyleChanged>(component_)) item->RemoveListener(listener);
  item->RemoveFreeNotification(component_);
}

void TcxWebStyles::Assign(const TPersistent* source) {
  auto* styles = As<const TcxWebStyles>(source);
  if (styles == nullptr) return TPersistent::Assign(source);
  SetDefault(styles->Default());
  SetHover(styles->Hover());
}

void TcxWebStyles::Notification(TComponent* component, TOperation operation) {
  if (operation != opRemove || component == nullptr) return;
  // This identity check is what makes the static_cast below valid.
  if (component != default_ && component != hover_) return;
  // The item may only leave its owner and live on: stop listening to it.
  auto* item = static_cast<TcxWebStyleItem*>(component);
  if (auto* listener = As<IcxWebStyleChanged>(component_)) item->RemoveListener(listener);
  if (default_ == item) default_ = nullptr;
  if (hover_ == item) hover_ = nullptr;
}

}  // namespace qs
