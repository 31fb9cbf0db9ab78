/*
 * Keeps a tree of menu items in which each item lists raw pointers to its children and each child
 * points back to its parent. InsertItem and DeleteItem are the two places that change both sides,
 * and moving, reparenting and destruction go through them. Setters built on Change and edits of
 * the child list end in MenuChanged, which climbs to the root item and reaches the popup menu
 * through the root's helper. For streaming, the popup menu stands in for the root item, so the
 * parent methods translate between the two.
 */
#include "framework/controls/WebMenuItem.h"

#include <algorithm>

#include "framework/controls/WebMenuHelper.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/intf/WebMenus.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

std::string_view WebMenuAlignText(TcxWebMenuAlign align) {
  switch (align) {
    case maCenter:
      return "center";
    case maRight:
      return "right";
    // Shares the final return with values outside the enum, so the text is never empty.
    case maLeft:
      break;
  }
  return "left";
}

const TClassInfo& TcxWebMenuItem::StaticClass() {
  using I = TcxWebMenuItem;
  // Write-only properties read as empty and are never written.
  auto writeOnly = [](const I&) { return std::string(); };
  static const TClass<I> info(
      "TcxWebMenuItem", "cxWebMenus", &TComponent::StaticClass(), [&](TPropertyTable<I>& p) {
        p.Enum("Align", &I::Align, &I::SetAlign);
        p.Enum("Break", &I::Break, &I::SetBreak).Default(mbNone);
        p.String("Caption", &I::Caption, &I::SetCaption);
        p.Integer("DisabledImageIndex", &I::DisabledImageIndex, &I::SetDisabledImageIndex);
        p.Bool("Enabled", &I::Enabled, &I::SetEnabled);
        p.Bool("HiliteOver", &I::HiliteOver, &I::SetHiliteOver);
        p.Integer("HorizOffset", &I::HorizOffset, &I::SetHorizOffset);
        // Reading this property or Target fills the same link object that URL exposes.
        p.String("HTMLLink", writeOnly, &I::SetHTMLLink).Stored(false);
        p.Integer("ImageIndex", &I::ImageIndex, &I::SetImageIndex);
        p.Integer("SelectedImageIndex", &I::SelectedImageIndex, &I::SetSelectedImageIndex);
        p.String("Status", &I::Status, &I::SetStatus);
        p.Integer("SubMenuWidth", &I::SubMenuWidth, &I::SetSubMenuWidth);
        p.String("Target", writeOnly, &I::SetTarget).Stored(false);
        p.Integer("VertOffset", &I::VertOffset, &I::SetVertOffset);
        p.Object("URL", &I::URL, &I::SetURL);
        p.Bool("Visible", &I::Visible, &I::SetVisible);
        p.Integer("Width", &I::Width, &I::SetWidth);
        p.Event("OnClick", &I::OnClick, &I::SetOnClick);
      });
  return info;
}

TcxWebMenuItem::TcxWebMenuItem(TComponent* owner)
    : TComponent(owner), url_(std::make_unique<TcxURL>(this)) {}

TcxWebMenuItem::~TcxWebMenuItem() {
  // Clears the helper's pointer to its root item, so that it does not keep the address of a
  // destroyed item.
  if (menuHelper_ != nullptr) menuHelper_->RootItemDestroyed();
  // Has to happen while this item is still intact, because the parent searches its list for this
  // pointer and then resets parent_ here.
  if (parent_ != nullptr) parent_->RemoveItem(this);
  // Each child leaves the list as it goes.
  while (GetChildCount() > 0) children_->back()->Free();
}

template <class V>
void TcxWebMenuItem::Change(V& field, const V& value) {
  // Assigning the current value again does not notify the designer.
  if (field == value) return;
  field = value;
  MenuChanged();
}

void TcxWebMenuItem::SetAlign(TcxWebMenuAlign value) {
  Change(align_, value);
}

void TcxWebMenuItem::SetBreak(TcxWebMenuBreak value) {
  Change(break_, value);
}

void TcxWebMenuItem::SetCaption(const std::string& value) {
  Change(caption_, value);
}

void TcxWebMenuItem::SetEnabled(bool value) {
  Change(enabled_, value);
}

void TcxWebMenuItem::SetHorizOffset(int value) {
  Change(horizOffset_, value);
}

void TcxWebMenuItem::SetStatus(const std::string& value) {
  Change(status_, value);
}

void TcxWebMenuItem::SetVertOffset(int value) {
  Change(vertOffset_, value);
}

void TcxWebMenuItem::SetVisible(bool value) {
  Change(visible_, value);
}

void TcxWebMenuItem::SetWidth(int value) {
  Change(width_, value);
}

TcxWebMenuItem* TcxWebMenuItem::GetChildItem(int index) const {
  // The list outlives its last child, so an emptied item raises the index error where one that
  // never had a child returns null.
  if (!children_) return nullptr;
  CheckListIndex(index, GetChildCount());
  return (*children_)[static_cast<size_t>(index)];
}

int TcxWebMenuItem::IndexOfItem(const TcxWebMenuItem* item) const {
  if (!children_) return -1;
  auto found = std::find(children_->begin(), children_->end(), item);
  return found == children_->end() ? -1 : static_cast<int>(found - children_->begin());
}

void TcxWebMenuItem::InsertItem(int index, TcxWebMenuItem* item) {
  if (item == nullptr || item->parent_ != nullptr) return;
  // An item placed below itself would close a loop that climbs and searches never leave.
  for (const TcxWebMenuItem* above = this; above != nullptr; above = above->parent_)
    if (above == item) return;
  if (!children_) children_ = std::make_unique<std::vector<TcxWebMenuItem*>>();
  // A position outside 0 .. count raises the list's index error.
  if (index != GetChildCount()) CheckListIndex(index, GetChildCount());
  // The index check comes before this, so an item refused for its position stays without a parent
  // and can be inserted again.
  children_->insert(children_->begin() + index, item);
  item->parent_ = this;
  MenuChanged();
}

void TcxWebMenuItem::DeleteItem(int index) {
  if (index < 0 || index >= GetChildCount()) return;
  TcxWebMenuItem* item = (*children_)[static_cast<size_t>(index)];
  children_->erase(children_->begin() + index);
  // The item is only detached, not freed; with no parent it can be inserted elsewhere.
  item->parent_ = nullptr;
  MenuChanged();
}

void TcxWebMenuItem::RemoveItem(TcxWebMenuItem* item) {
  const int index = IndexOfItem(item);
  if (index < 0) return;
  DeleteItem(index);
  MenuChanged();
}

int TcxWebMenuItem::GetIndex() const {
  return parent_ != nullptr ? parent_->IndexOfItem(this) : -1;
}

void TcxWebMenuItem::SetIndex(int index) {
  if (parent_ == nullptr) return;
  // Kept in a local because RemoveItem resets parent_ before the insertion needs it.
  TcxWebMenuItem* parent = parent_;
  // The limit is the last position, which is also the end of the list once this item is out. With
  // A, B, C, moving A to 9 gives 2; removal leaves B, C and insertion at 2 gives B, C, A.
  index = std::clamp(index, 0, parent->GetChildCount() - 1);
  if (index == GetIndex()) return;
  parent->RemoveItem(this);
  parent->InsertItem(index, this);
}

int TcxWebMenuItem::VisibleCount() const {
  // Counts direct children by their own flag, whether or not this item is visible.
  if (!children_) return 0;
  return static_cast<int>(std::count_if(children_->begin(), children_->end(),
                                        [](const TcxWebMenuItem* item) { return item->visible_; }));
}

TcxWebMenuItem* TcxWebMenuItem::FindItem(std::string_view name) const {
  if (!children_) return nullptr;
  for (TcxWebMenuItem* child : *children_) {
    if (SameText(child->Name(), name)) return child;
    if (TcxWebMenuItem* found = child->FindItem(name)) return found;
  }
  return nullptr;
}

TcxWebPopupMenu* TcxWebMenuItem::GetPopupMenu() const {
  const TcxWebMenuItem* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  // Only a root item carries a helper, so a tree not attached to a menu gives null.
  return root->menuHelper_ != nullptr ? &root->menuHelper_->PopupMenu() : nullptr;
}

void TcxWebMenuItem::Click() {
  if (onClick_) onClick_(this);
}

void TcxWebMenuItem::MenuChanged() {
  // Tests this item's own state, so list edits made while it is being destroyed are not reported.
  if (InState(csDestroying)) return;
  if (auto* notify = As<IcxWebMenuDesignerNotify>(GetPopupMenu())) notify->MenuChanged();
}

TComponent* TcxWebMenuItem::GetParentComponent() const {
  // A parent without a parent of its own is taken as the root item, and the menu is named in its
  // place.
  if (parent_ != nullptr && parent_->parent_ == nullptr) return parent_->GetPopupMenu();
  return parent_;
}

void TcxWebMenuItem::SetParentComponent(TComponent* parent) {
  // Must come first, since InsertItem ignores an item that still has a parent. If the new parent
  // is neither a menu nor an item, this one stays detached.
  if (parent_ != nullptr) parent_->RemoveItem(this);
  TcxWebMenuItem* newParent = nullptr;
  if (auto* menu = As<IcxWebMenu>(parent)) {
    newParent = &menu->GetMenuHelper().RootItem();
  } else {
    newParent = As<TcxWebMenuItem>(parent);
  }
  // Appending keeps siblings in the order they are read.
  if (newParent != nullptr) newParent->InsertItem(newParent->GetChildCount(), this);
}

void TcxWebMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) const {
  if (!children_) return;
  // Hidden children are passed too. The callback must not add or remove children, as the loop runs
  // over the live list.
  for (TcxWebMenuItem* child : *children_) proc(child);
}

void TcxWebMenuItem::SetChildOrder(TComponent* child, int order) {
  if (auto* item = As<TcxWebMenuItem>(child); item != nullptr && item->parent_ == this)
    item->SetIndex(order);
}

}  // namespace qs
