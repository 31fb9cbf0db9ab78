// TcxWebTabList: the components of a container's tab controls in tab order; a control's
// TabOrder is its index here.
//
//   TcxWebTabList tabs;
//   tabs.Add(edit1); tabs.Add(edit2); tabs.Add(button1);
//   tabs.Move(2, 0);               // button1, edit1, edit2
//   tabs.Move(0, 99);              // edit1, edit2, button1: the new index is clamped
//   tabs.SortByStoredTabOrder();   // after reading, by the tab orders read from the stream
#pragma once

#include <vector>

#include "framework/intf/WebControls.h"

namespace qs {

class TComponent;

class TcxWebTabList {
 public:
  // The entries in tab order.
  const std::vector<TComponent*>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The index of the component, or -1.
  int IndexOf(const TComponent* component) const;
  // Appends the component.
  void Add(TComponent* component);
  // Removes the component if it is there.
  void Remove(const TComponent* component);
  // Replaces the entries by a copy of the list.
  void Assign(const std::vector<TComponent*>& items) { items_ = items; }
  // Moves entry curIndex to newIndex, clamped to 0..Count()-1. An index still outside the
  // list raises EListError "List index out of bounds (%d)".
  void Move(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex);
  // Sorts by ascending stored tab order (a component that is not a control counts as 0);
  // entries with equal orders may change places.
  void SortByStoredTabOrder();

 private:
  std::vector<TComponent*> items_;
};

}  // namespace qs
