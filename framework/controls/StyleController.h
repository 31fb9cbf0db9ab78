// TcxWebStyleController: a non-visual component holding style items; it writes one CSS rule
// per item into the page's style element.
//
//   auto* controller = page->Create<TcxWebStyleController>("Styles1");
//   item->SetStyleController(controller);
//   controller->WriteStyles(builder);   // .ItBlue{ background-color:#0000ff; ... }
#pragma once

#include <string>
#include <vector>

#include "framework/intf/ScriptVariableName.h"
#include "framework/intf/WebStyles.h"
#include "platform/rtl/Component.h"

namespace qs {

class TcxWebStyleItem;

class TcxWebStyleController : public TComponent,
                              public IScriptVariableName,
                              public IcxWebStyleSheet {
  QS_CLASS(TcxWebStyleController)
 public:
  using TComponent::TComponent;
  // Destroys the items, last first.
  ~TcxWebStyleController() override;

  // The items in list order.
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError for an index out of range.
  TcxWebStyleItem* Items(int index) const;
  // The index of the item, or -1.
  int IndexOf(const TcxWebStyleItem* item) const;

  // The component name.
  std::string GetScriptName() const override { return Name(); }
  // For each item in order: the rule's opening with the item's class name, then its content.
  void WriteStyles(TcxHTMLTextBuilder& builder) override;

  // The items owned by the root, written inside the controller.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
  // Moves a child item to the position.
  void SetChildOrder(TComponent* child, int order) override;

 private:
  friend class TcxWebStyleItem;
  // The list changes that items make when they join, leave or move.
  void InsertItem(TcxWebStyleItem* item) { items_.push_back(item); }
  void RemoveItem(TcxWebStyleItem* item);
  void MoveItem(TcxWebStyleItem* item, int index);

  std::vector<TcxWebStyleItem*> items_;
};

}  // namespace qs
