/*
 * Holds the options of a list and keeps their selection consistent. The item setters ignore an
 * unchanged value and otherwise report through Changed, which the collection passes on to its list
 * box in Update. Selecting an item also reaches across to its siblings when the list box allows a
 * single selection.
 */
#include "framework/controls/WebListItems.h"

#include "framework/controls/WebListBox.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebListItem::StaticClass() {
  using C = TcxWebListItem;
  static const TClass<C> info("TcxWebListItem", "cxWebStdCtrls", &TCollectionItem::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Bool("Selected", &C::Selected, &C::SetSelected).Default(false);
                                p.String("Text", &C::Text, &C::SetText);
                                // A stream makes its items in order: one that leaves the
                                // Value out leaves the item's position, its index at creation.
                                p.String("Value", &C::Value, &C::SetValue).InitialPerInstance();
                              });
  return info;
}

// The base constructor runs first and gives the item its place, so Index() is already valid here:
// the third item gets "2". The Value is not renumbered when items move or go later.
TcxWebListItem::TcxWebListItem(TCollection* collection)
    : TCollectionItem(collection), value_(std::to_string(Index())) {}

TcxCustomWebListBox* TcxWebListItem::ListBox() const {
  auto* items = As<TcxWebListItems>(Collection());
  return items != nullptr ? &items->ListBox() : nullptr;
}

void TcxWebListItem::SetSelected(bool value) {
  if (value == selected_) return;
  // An item whose collection is not a TcxWebListItems has no list box and is selected without
  // touching its siblings.
  TcxCustomWebListBox* listBox = ListBox();
  // A stream holds a consistent selection, and may name MultiSelect only after the items.
  if (value && listBox != nullptr && !listBox->MultiSelect() && !listBox->InState(csLoading)) {
    TCollection& items = *Collection();
    // The update bracket groups the deselections instead of reporting them one by one. The loop
    // also visits this item, which returns at once because it is still unselected; the nested
    // calls pass false and so do not start a loop of their own.
    items.BeginUpdate();
    for (int i = 0; i < items.Count(); ++i)
      static_cast<TcxWebListItem*>(items.Items(i))->SetSelected(false);
    items.EndUpdate();
  }
  selected_ = value;
  Changed(false);
}

void TcxWebListItem::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Changed(false);
}

void TcxWebListItem::SetValue(std::string value) {
  if (value == value_) return;
  value_ = std::move(value);
  Changed(false);
}

std::string TcxWebListItem::DisplayName() const {
  return text_.empty() ? TCollectionItem::DisplayName() : text_;
}

void TcxWebListItem::Assign(const TPersistent* source) {
  const auto* item = As<const TcxWebListItem>(source);
  if (item == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  // Going through the setter applies the single-select rule here too: copying a selected item
  // deselects the others in the target's list.
  SetSelected(item->selected_);
  SetText(item->text_);
  SetValue(item->value_);
}

const TClassInfo& TcxWebListItems::StaticClass() {
  static const TClass<TcxWebListItems> info("TcxWebListItems", "cxWebStdCtrls",
                                            &TCollection::StaticClass());
  return info;
}

TcxWebListItems::TcxWebListItems(TcxCustomWebListBox& listBox)
    : TCollection(TcxWebListItem::StaticClass(), &listBox), listBox_(listBox) {}

TcxWebListItem* TcxWebListItems::Items(int index) const {
  return static_cast<TcxWebListItem*>(TCollection::Items(index));
}

TcxWebListItem* TcxWebListItems::Add() {
  return static_cast<TcxWebListItem*>(TCollection::Add());
}

// Values need not be unique; with "a", "b", "b" a search for "b" gives 1.
int TcxWebListItems::IndexOfValue(std::string_view value) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Value() == value) return i;
  return -1;
}

// The changed item is ignored, since the bounds are worked out for the list box as a whole.
void TcxWebListItems::Update(TCollectionItem*) {
  listBox_.UpdateBounds();
  listBox_.Changed();
}

}  // namespace qs
