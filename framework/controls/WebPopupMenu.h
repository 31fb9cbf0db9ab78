// TcxWebPopupMenu: a non-visual page component holding a tree of menu items. Before the page's
// form it writes one hidden layer per menu level, and into the page's script element the
// statements that build the menu's client objects; a control whose PopupMenu names it opens it.
// A posted "CLICK:<item name>" raises that item's OnClick.
//
//   auto* menu = page->Create<TcxWebPopupMenu>("PopupMenu1");
//   auto* open = page->Create<TcxWebMenuItem>("Open");
//   menu->Items()->InsertItem(0, open);
//   open->SetOnClick(...);           // the link area now posts CLICK:Open
//   edit->SetPopupMenu(menu);
#pragma once

#include <memory>

#include "framework/controls/WebComponent.h"
#include "framework/controls/WebMenuHelper.h"
#include "framework/intf/WebMenus.h"

namespace qs {

class TcxWebMenuItem;
struct TcxActionParameters;

// The client events of a popup menu.
QS_ENUM(TcxWebMenuEvent, meOnItemClick, meOnItemMouseOver, meOnItemMouseOut);

class TcxWebPopupMenu : public TcxWebComponent, public IcxWebMenu {
  QS_CLASS(TcxWebPopupMenu)
 public:
  // Raises "Unable insert this WebComponent on this module" for an owner that is not a page
  // module.
  explicit TcxWebPopupMenu(TComponent* owner);
  // Frees the helper, and with it every item still in the tree.
  ~TcxWebPopupMenu() override;

  // Kept and streamed; the page does not depend on them. Assigning copies.
  TStrings* ClickedArea() const { return helper_->ClickedArea(); }
  void SetClickedArea(const TStrings* lines);
  TStrings* CoveredArea() const { return helper_->CoveredArea(); }
  void SetCoveredArea(const TStrings* lines);
  // The styles of disabled items; assigning copies both references.
  TcxWebStyles* DisabledStyles() const { return helper_->DisabledStyles(); }
  void SetDisabledStyles(const TcxWebStyles* styles);
  // The image list of the item pictures (a component offering IcxWebImageList, not owned);
  // the menu is one of its users until it is replaced or goes.
  TComponent* Images() const { return helper_->Images(); }
  void SetImages(TComponent* images);
  TcxWebColor ImagesBackgroundColor() const { return helper_->ImagesBackgroundColor(); }
  void SetImagesBackgroundColor(TcxWebColor value) { helper_->SetImagesBackgroundColor(value); }
  int ItemHeight() const { return helper_->ItemHeight(); }
  void SetItemHeight(int value) { helper_->SetItemHeight(value); }
  // The root item, whose children are the top-level items.
  TcxWebMenuItem* Items() const { return &helper_->RootItem(); }
  TcxWebColor SeparatorColor() const { return helper_->SeparatorColor(); }
  void SetSeparatorColor(TcxWebColor value) { helper_->SetSeparatorColor(value); }
  int SeparatorWidth() const { return helper_->SeparatorWidth(); }
  void SetSeparatorWidth(int value) { helper_->SetSeparatorWidth(value); }
  // The width of the top-level layer; loading gives it to every top-level item.
  int Width() const { return width_; }
  void SetWidth(int value) { width_ = value; }

  // IcxWebMenu: the helper; 50000.
  TcxWebMenuHelper& GetMenuHelper() override { return *helper_; }
  int GetZIndex() const override;

  // Sets every top-level item's Width to the menu's.
  void Loaded() override;
  // Drops removed style items from DisabledStyles and a removed image list.
  void Notification(TComponent* component, TOperation operation) override;

  // The actions "" and "CLICK", both ItemClick.
  void RegisterActions() override;
  // TcxWebPopupMenuRenderer only.
  void RegisterRenderers() override;
  // TcxWebPostBackScript, then TcxWebInitScript.
  void RegisterScripts() override;
  // TcxWebMenuEventsHelper.
  const TcxWebHelperMeta& GetEventsHelperClass() const override;
  // Clicks the item the action parameter names, when there is one and the page offers its click.
  void ItemClick(const TcxActionParameters& params);

  // The top-level items are written inside the menu.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
  void SetChildOrder(TComponent* child, int order) override;

 protected:
  // The same placement rule when the menu moves to another owner.
  void ValidateContainer(TComponent* container) override;

 private:
  std::unique_ptr<TcxWebMenuHelper> helper_;
  int width_ = 150;
};

}  // namespace qs
