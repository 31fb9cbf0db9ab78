// TcxWebStyles: the two style items a component uses, Default (its element's class) and Hover
// (switched in while the mouse is over the element).
//
//   component->Styles()->SetDefault(blue);   // the component now listens to blue's changes
//   component->Styles()->Items(1);           // Hover; any index but 0 and 1 gives nullptr
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Object.h"

namespace qs {

class TcxWebStyleItem;

class TcxWebStyles : public TPersistent {
  QS_CLASS(TcxWebStyles)
 public:
  // The styles of the component (not owned).
  explicit TcxWebStyles(TComponent* component) : component_(component) {}
  // Stops listening to both items.
  ~TcxWebStyles() override;
  TcxWebStyles(const TcxWebStyles&) = delete;
  TcxWebStyles& operator=(const TcxWebStyles&) = delete;

  // The component whose styles these are.
  TComponent* Component() const { return component_; }
  // Setting a different item moves the component's listener and free notification to it, then
  // calls the component's StyleChanged with the new item.
  TcxWebStyleItem* Default() const { return default_; }
  void SetDefault(TcxWebStyleItem* item) { SetItems(0, item); }
  TcxWebStyleItem* Hover() const { return hover_; }
  void SetHover(TcxWebStyleItem* item) { SetItems(1, item); }
  // 0 is Default, 1 is Hover, any other index none.
  TcxWebStyleItem* Items(int index) const;
  void SetItems(int index, TcxWebStyleItem* item);
  // Always 2.
  int Count() const { return 2; }

  // Copies both references of another TcxWebStyles.
  void Assign(const TPersistent* source) override;
  // Drops the references to a removed item.
  void Notification(TComponent* component, TOperation operation);
  // The component, for name paths.
  TPersistent* GetOwner() const override { return component_; }

 private:
  // Ends listening to the item unless the other slot still uses it.
  void Release(TcxWebStyleItem* item, const TcxWebStyleItem* other);

  TComponent* component_;
  TcxWebStyleItem* default_ = nullptr;
  TcxWebStyleItem* hover_ = nullptr;
};

}  // namespace qs
