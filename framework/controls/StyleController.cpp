/*
 * Keeps an ordered list of style items and writes one CSS rule for each. Items join and leave
 * through their own SetStyleController, which calls the private list methods here, so both ends of
 * the link change together. The list order is also the order of the rules and of the streamed
 * children.
 */
#include "framework/controls/StyleController.h"

#include <algorithm>

#include "framework/controls/StyleItem.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebStyleController::StaticClass() {
  static const TClass<TcxWebStyleController> info("TcxWebStyleController", "cxWebClasses",
                                                  &TComponent::StaticClass());
  return info;
}

// Free runs the item's destructor, which clears its controller and thereby calls RemoveItem; the
// loop relies on that to end.
TcxWebStyleController::~TcxWebStyleController() {
  // Each item leaves the list as it goes.
  while (!items_.empty()) items_.back()->Free();
}

TcxWebStyleItem* TcxWebStyleController::Items(int index) const {
  CheckListIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

int TcxWebStyleController::IndexOf(const TcxWebStyleItem* item) const {
  auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TcxWebStyleController::WriteStyles(TcxHTMLTextBuilder& builder) {
  for (TcxWebStyleItem* item : items_) {
    builder.WriteStyleClass(item->GetStyleClassName(), true, true);
    item->WriteStyle(builder);
  }
}

void TcxWebStyleController::GetChildren(const std::function<void(TComponent*)>& proc,
                                        TComponent* root) const {
  for (TcxWebStyleItem* item : items_)
    if (item->Owner() == root) proc(item);
}

void TcxWebStyleController::SetChildOrder(TComponent* child, int order) {
  if (auto* item = As<TcxWebStyleItem>(child); item != nullptr && item->StyleController() == this)
    MoveItem(item, order);
}

void TcxWebStyleController::RemoveItem(TcxWebStyleItem* item) {
  std::erase(items_, item);
}

void TcxWebStyleController::MoveItem(TcxWebStyleItem* item, int index) {
  int current = IndexOf(item);
  if (current < 0) return;
  // The item was found, so Count() is at least 1 and the range is valid. The index is the final
  // position: moving A to 2 in A, B, C, D erases it and inserts it before D, giving B, C, A, D.
  index = std::clamp(index, 0, Count() - 1);
  if (index == current) return;
  items_.erase(items_.begin() + current);
  items_.insert(items_.begin() + index, item);
}

}  // namespace qs
