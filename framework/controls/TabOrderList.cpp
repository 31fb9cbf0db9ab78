/*
 * Keeps an ordered list of components for tabbing, with lookup, reordering and sorting by stored
 * tab order. Entries are plain pointers; removing one does not delete the component.
 */
#include "framework/controls/TabOrderList.h"

#include <algorithm>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"

namespace qs {

namespace {

int StoredTabOrder(const TComponent* component) {
  const auto* control = As<const IcxWebControl>(component);
  return control != nullptr ? control->GetStoredTabOrder() : 0;
}

}  // namespace

int TcxWebTabList::IndexOf(const TComponent* component) const {
  auto it = std::find(items_.begin(), items_.end(), component);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TcxWebTabList::Add(TComponent* component) {
  items_.push_back(component);
}

void TcxWebTabList::Remove(const TComponent* component) {
  int index = IndexOf(component);
  // An absent component is ignored, and only the first match is erased, since Add accepts
  // duplicates.
  if (index >= 0) items_.erase(items_.begin() + index);
}

void TcxWebTabList::Move(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex) {
  int last = Count() - 1;
  // In an empty list last is -1, so target becomes -1 and any curIndex other than -1 raises the
  // error below.
  int target = std::min<int>(std::max<int>(newIndex, 0), last);
  if (curIndex == target) return;
  // As the platform's list does: the target is checked first, then the entry.
  if (target < 0) ListIndexError(target);
  if (curIndex < 0 || curIndex > last) ListIndexError(curIndex);
  TComponent* entry = items_[static_cast<size_t>(curIndex)];
  items_.erase(items_.begin() + curIndex);
  // Target is the final position after the erase: moving 0 to 2 in A, B, C gives B, C, A.
  items_.insert(items_.begin() + target, entry);
}

void TcxWebTabList::SortByStoredTabOrder() {
  std::sort(items_.begin(), items_.end(), [](const TComponent* a, const TComponent* b) {
    return StoredTabOrder(a) < StoredTabOrder(b);
  });
}

}  // namespace qs
