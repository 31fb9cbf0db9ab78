// TcxWebListItem, one option of a list box or combo box (its text, the value the browser posts
// for it, and whether it is selected), and TcxWebListItems, the list box's collection of them.
//
//   TcxWebListItem* item = listBox->Items()->Add();   // Value "0": its index at creation
//   item->SetText("First");
//   item->SetSelected(true);           // in a single-select list the others are deselected
//   listBox->Items()->IndexOfValue("0");   // 0
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Collection.h"

namespace qs {

class TcxCustomWebListBox;

class TcxWebListItem : public TCollectionItem {
  QS_CLASS(TcxWebListItem)
 public:
  // An unselected item without text whose Value is its index, in decimal.
  explicit TcxWebListItem(TCollection* collection);

  // Selecting an item of a single-select list box first deselects every item of the list.
  bool Selected() const { return selected_; }
  void SetSelected(bool value);
  // The text the browser shows.
  const std::string& Text() const { return text_; }
  void SetText(std::string value);
  // The value the browser posts when the item is selected.
  const std::string& Value() const { return value_; }
  void SetValue(std::string value);

  // Text, or the collection's default when it is empty.
  std::string DisplayName() const override;
  // From another list item: its Selected, Text and Value.
  void Assign(const TPersistent* source) override;

 private:
  // The list box of the item's collection, or nullptr.
  TcxCustomWebListBox* ListBox() const;

  bool selected_ = false;
  std::string text_;
  std::string value_;
};

class TcxWebListItems : public TCollection {
  QS_CLASS(TcxWebListItems)
 public:
  // The items of the list box, which owns the collection.
  explicit TcxWebListItems(TcxCustomWebListBox& listBox);

  TcxCustomWebListBox& ListBox() const { return listBox_; }
  // The item at the index; raises EListError "List index out of bounds (%d)".
  TcxWebListItem* Items(int index) const;
  TcxWebListItem* Add();
  // The index of the first item whose Value equals the value exactly, or -1.
  int IndexOfValue(std::string_view value) const;

 protected:
  // Any change re-applies the list box's bounds and tells it that it changed.
  void Update(TCollectionItem* item) override;

 private:
  TcxCustomWebListBox& listBox_;
};

}  // namespace qs
