// TcxWebMenuHelper: the popup menu's item tree with its look (item height, pictures,
// separators, the styles of disabled items) and the writers of its parts: the layers before the
// form, their rows, highlighted copies and link areas, and the client script statements.
//
//   TcxWebMenuHelper& helper = menu->GetMenuHelper();
//   helper.SetItemHeight(24);
//   helper.WriteSubMenu(builder, helper.RootItem());  // <div id="PopupMenu1_MenuItem_Main_...
//   helper.WriteItemScript(builder, *file);            // menu = menu.AddItem('PopupMenu1_...');
#pragma once

#include <memory>
#include <string>

#include "framework/render/Colors.h"

namespace qs {

class TComponent;
class TStringList;
class TStrings;
class TcxHTMLTextBuilder;
class TcxWebMenuItem;
class TcxWebPopupMenu;
class TcxWebStyleItem;
class TcxWebStyles;

class TcxWebMenuHelper {
 public:
  // Makes the string lists, the disabled styles and the root item (owned by the menu).
  explicit TcxWebMenuHelper(TcxWebPopupMenu& menu);
  // Frees the root item with every item below it, the styles and the lists.
  virtual ~TcxWebMenuHelper();
  TcxWebMenuHelper(const TcxWebMenuHelper&) = delete;
  TcxWebMenuHelper& operator=(const TcxWebMenuHelper&) = delete;

  // Kept and streamed through the menu; the page does not depend on them.
  TStrings* ClickedArea() const;
  TStrings* CoveredArea() const;
  // The styles of disabled items (their component is the menu).
  TcxWebStyles* DisabledStyles() const { return disabledStyles_.get(); }
  // The image list of the item pictures (a component offering IcxWebImageList), or null.
  TComponent* Images() const { return images_; }
  void SetImages(TComponent* images) { images_ = images; }
  // The height of every item row.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value) { itemHeight_ = value; }
  // The root item: the menu's top-level items are its children.
  TcxWebMenuItem& RootItem() const { return *rootItem_; }
  TcxWebPopupMenu& PopupMenu() const { return menu_; }
  // Called by the root item when it goes first, as the menu's owned components do when the
  // menu is destroyed through its owner.
  void RootItemDestroyed() { rootItem_ = nullptr; }
  // The colour and thickness of separator rows.
  TcxWebColor SeparatorColor() const { return separatorColor_; }
  void SetSeparatorColor(TcxWebColor value) { separatorColor_ = value; }
  int SeparatorWidth() const { return separatorWidth_; }
  void SetSeparatorWidth(int value) { separatorWidth_ = value; }
  // The background of picture cells and of Netscape 4 anchor cells.
  TcxWebColor ImagesBackgroundColor() const { return imagesBackgroundColor_; }
  void SetImagesBackgroundColor(TcxWebColor value) { imagesBackgroundColor_ = value; }

  // One row of a layer: the item's table (with its highlighted copy and link area, except for
  // Netscape 4), or a separator.
  virtual void WriteMenuItem(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The Netscape 4 row: font elements instead of styles, no separator.
  virtual void WriteMenuItemNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The cell whose spacer the client places the item's sub-menu by.
  virtual void WriteAnchorCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  virtual void WriteAnchorCellNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The href and onclick of an enabled item's link area.
  virtual void WriteItemLink(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The font style of the item's style (the hover style when selected), when there is one.
  virtual void WriteItemFont(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item, bool selected);
  // The picture cell, when the menu has pictures and the item a valid picture index.
  virtual void WriteImageCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item, bool selected);
  // The arrow of an item with visible children.
  virtual void WriteArrowCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The hidden highlighted copy of the row and the transparent link area over it.
  virtual void WriteSelectedLayer(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  virtual void WriteSelectedLayerNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  virtual void WriteSeparator(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The layer of the item's visible children, then their own layers, depth-first.
  virtual void WriteSubMenu(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // The statements that add the item's client object, then its visible children's.
  virtual void WriteItemScript(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // Where the client places the item's level: right of its parent level, or left of it.
  virtual void WriteItemOffset(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  virtual void WriteItemAltOffset(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);

 private:
  // The hidden layer of the item's visible children (the top-level layer for the root item).
  void WriteLayer(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item);
  // What the item's row and its highlighted copy look like (for no item: the top-level frame).
  TcxWebStyleItem* ItemStyle(const TcxWebMenuItem* item) const;
  TcxWebStyleItem* HoverStyle(const TcxWebMenuItem* item) const;
  // The row width: a top-level item's Width, else its parent's SubMenuWidth.
  int RowWidth(const TcxWebMenuItem& item) const;
  // The identifier of one of the item's parts in the page.
  std::string ItemId(const TcxWebMenuItem& item, const char* suffix = "") const;
  void WriteSpacer(TcxHTMLTextBuilder& builder, int width, int height) const;
  void WritePlainTable(TcxHTMLTextBuilder& builder) const;
  void WriteCaption(TcxHTMLTextBuilder& builder, const TcxWebMenuItem& item) const;
  // The caption cell of Netscape 4, coloured and set in the style's font by attributes.
  void WriteCaptionNS4(TcxHTMLTextBuilder& builder, const TcxWebMenuItem& item, TcxWebColor color,
                       const TcxWebStyleItem* style) const;

  std::unique_ptr<TStringList> clickedArea_;
  std::unique_ptr<TStringList> coveredArea_;
  std::unique_ptr<TcxWebStyles> disabledStyles_;
  TComponent* images_ = nullptr;
  int itemHeight_ = 20;
  TcxWebMenuItem* rootItem_;
  TcxWebPopupMenu& menu_;
  TcxWebColor separatorColor_ = 0;
  int separatorWidth_ = 1;
  TcxWebColor imagesBackgroundColor_ = 0x00C0C0C0;
};

}  // namespace qs
