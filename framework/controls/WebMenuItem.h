// TcxWebMenuItem: one entry of a popup menu's item tree. The menu's root item holds the
// top-level items; every other item is a component of the page module, hooked into the tree by
// code or by reading the design, where items are nested inside the menu.
//
//   auto* file = page->Create<TcxWebMenuItem>("File");
//   menu->Items()->InsertItem(menu->Items()->GetChildCount(), file);
//   auto* open = page->Create<TcxWebMenuItem>("Open");
//   file->InsertItem(0, open);
//   menu->Items()->FindItem("OPEN");   // == open, searched depth-first, case ignored
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/WebComponentURL.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DataModule.h"

namespace qs {

class TcxWebMenuHelper;
class TcxWebPopupMenu;

QS_ENUM(TcxWebMenuAlign, maLeft, maCenter, maRight);
QS_ENUM(TcxWebMenuBreak, mbNone, mbBreak);

// The align attribute text of a caption cell: "left", "center" or "right".
std::string_view WebMenuAlignText(TcxWebMenuAlign align);

class TcxWebMenuItem : public TComponent {
  QS_CLASS(TcxWebMenuItem)
 public:
  explicit TcxWebMenuItem(TComponent* owner);
  // Leaves the parent, then destroys the remaining children, last first.
  ~TcxWebMenuItem() override;

  // The align attribute of the caption cell.
  TcxWebMenuAlign Align() const { return align_; }
  void SetAlign(TcxWebMenuAlign value);
  // mbBreak draws the item as a separator and leaves it out of the client script.
  TcxWebMenuBreak Break() const { return break_; }
  void SetBreak(TcxWebMenuBreak value);
  // The item's text, written after a non-breaking space.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // The picture indexes into the menu's image list (-1: none) while disabled, normally and in
  // the highlighted copy.
  int DisabledImageIndex() const { return disabledImageIndex_; }
  void SetDisabledImageIndex(int value) { disabledImageIndex_ = value; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value) { imageIndex_ = value; }
  int SelectedImageIndex() const { return selectedImageIndex_; }
  void SetSelectedImageIndex(int value) { selectedImageIndex_ = value; }
  // A disabled item has no link and takes the disabled colours and styles.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Kept and streamed; the page does not depend on them.
  bool HiliteOver() const { return hiliteOver_; }
  void SetHiliteOver(bool value) { hiliteOver_ = value; }
  int HorizOffset() const { return horizOffset_; }
  void SetHorizOffset(int value);
  const std::string& Status() const { return status_; }
  void SetStatus(const std::string& value);
  int VertOffset() const { return vertOffset_; }
  void SetVertOffset(int value);
  // Write-only shortcuts of URL()->SetHref and URL()->SetTarget (older designs carry them).
  void SetHTMLLink(const std::string& value) { url_->SetHref(value); }
  void SetTarget(const std::string& value) { url_->SetTarget(value); }
  // The width of the layer holding the item's children.
  int SubMenuWidth() const { return subMenuWidth_; }
  void SetSubMenuWidth(int value) { subMenuWidth_ = value; }
  // The item's link; assigning copies.
  TcxURL* URL() const { return url_.get(); }
  void SetURL(const TcxURL* url) { url_->Assign(url); }
  // An invisible item and its whole subtree are left out of the page.
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // The width of the item's row when it is a top-level item.
  int Width() const { return width_; }
  void SetWidth(int value);
  // Raised by Click, with the item as sender.
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // The child items, in order.
  int GetChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
  // Null while the item has had no child; raises EListError for an index out of range.
  TcxWebMenuItem* GetChildItem(int index) const;
  // The child's position, -1 when it is not a child.
  int IndexOfItem(const TcxWebMenuItem* item) const;
  // Inserts the item at the index and becomes its parent; ignored when it has a parent or is
  // this item or one above it.
  void InsertItem(int index, TcxWebMenuItem* item);
  // Takes the child at the index out of the list; nothing for an index out of range.
  void DeleteItem(int index);
  // Takes the child out of the list; nothing when it is not a child.
  void RemoveItem(TcxWebMenuItem* item);
  // The parent item; null for a root item and for an item outside a tree.
  TcxWebMenuItem* Parent() const { return parent_; }
  // The position in the parent's list, -1 without parent.
  int GetIndex() const;
  // Moves the item within its parent's list, the index clamped to the list.
  void SetIndex(int index);
  // The number of visible children.
  int VisibleCount() const;
  // The first descendant, depth-first in child order, whose name equals the name ignoring
  // case; the item itself is not compared.
  TcxWebMenuItem* FindItem(std::string_view name) const;
  // The popup menu whose root item this item's tree hangs from, or null.
  TcxWebPopupMenu* GetPopupMenu() const;
  // Raises OnClick.
  void Click();
  // Tells the menu's designer, when it has one, that the menu changed.
  void MenuChanged();

  // The helper owning this item when it is a menu's root item.
  TcxWebMenuHelper* MenuHelper() const { return menuHelper_; }
  void SetMenuHelper(TcxWebMenuHelper* helper) { menuHelper_ = helper; }

  // Streaming: an item is written inside its parent item, or inside the popup menu when it is a
  // top-level item, and reading appends it to the parent it was written in.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
  void SetChildOrder(TComponent* child, int order) override;

 private:
  // A setter's common tail: store a different value and tell the designer.
  template <class V>
  void Change(V& field, const V& value);

  TcxWebMenuAlign align_ = maLeft;
  TcxWebMenuBreak break_ = mbNone;
  std::string caption_;
  int disabledImageIndex_ = -1;
  bool enabled_ = true;
  bool hiliteOver_ = true;
  int horizOffset_ = 10;
  int imageIndex_ = -1;
  int selectedImageIndex_ = -1;
  std::string status_;
  int subMenuWidth_ = 150;
  int vertOffset_ = 5;
  std::unique_ptr<TcxURL> url_;
  bool visible_ = true;
  int width_ = 150;
  TNotifyEvent onClick_;
  // Made on the first insertion.
  std::unique_ptr<std::vector<TcxWebMenuItem*>> children_;
  TcxWebMenuItem* parent_ = nullptr;
  TcxWebMenuHelper* menuHelper_ = nullptr;
};

}  // namespace qs
