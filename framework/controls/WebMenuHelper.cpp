/*
 * Turns a popup menu's item tree into page output, both HTML and script lines. WriteSubMenu walks
 * the tree and writes one hidden layer per item with visible children; WriteLayer frames the rows,
 * and WriteMenuItem fills them with anchor, image, caption and arrow cells. Each row has a
 * highlighted copy for the hover look, placed differently for Netscape 4, which has its own
 * variants of several methods. WriteItemScript walks the same tree to describe it to the client
 * script. HTML and script meet through element ids and item names, so both must be built from the
 * same menu and item names.
 */
#include "framework/controls/WebMenuHelper.h"

#include "framework/controls/Messages.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleShading.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/intf/WebImageList.h"
#include "framework/render/Browsers.h"
#include "framework/render/ClientFileURLs.h"
#include "framework/render/Fonts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/Renderers.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

namespace qs {
namespace {

// The look of an item whose styles say nothing.
constexpr TcxWebColor kItemColor = 0x00D3D3D3;
// These hover colours and the disabled ones below are fallbacks; ShadingColor and FontColor decide
// when a style replaces them.
constexpr TcxWebColor kHoverColor = 0x008B0000;
constexpr TcxWebColor kBorderColor = 0;
constexpr int kBorderWidth = 1;
constexpr TcxWebColor kFontColor = 0;
constexpr TcxWebColor kDisabledFontColor = 0x00808080;
constexpr TcxWebColor kHoverFontColor = 0x00FFFFFF;
constexpr TcxWebColor kDisabledHoverFontColor = 0x00D3D3D3;
// The caption cell takes what its row leaves.
constexpr int kCaptionWidth = 3000;
constexpr int kImageCellWidth = 10;
// Above the layers, the highlighted copies, then the link areas.
constexpr int kSelectedZOffset = 2000;
// With a menu z-index of 100 the layer lies at 100, a highlighted copy at 2100 and a link area at
// 4100. The link has to stay on top to receive the mouse while the copy is shown.
constexpr int kLinkZOffset = 4000;
constexpr int kSubMenuBorderWidth = 1;

// Compares for this exact browser class; a class derived from it would not match.
bool IsNS4(const TcxHTMLTextBuilder& builder) {
  return builder.Browser() == &TcxWebBrowserNS4::StaticClass();
}

// A style counts here only when its shading colour was actually assigned, so a style that sets
// other things keeps the built-in background.
TcxWebColor ShadingColor(const TcxWebStyleItem* style, TcxWebColor otherwise) {
  if (style == nullptr || !style->Style()->Shading()->AssignedValues().Contains(wsavColor))
    return otherwise;
  return style->Style()->Shading()->Color();
}

// Unlike ShadingColor, this does not ask whether the colour was assigned: any style present
// decides, and the fallback is for items without one.
TcxWebColor FontColor(const TcxWebStyleItem* style, TcxWebColor otherwise) {
  return style != nullptr ? style->Style()->Font()->Color() : otherwise;
}

// One side of the layer's frame: its colour and thickness.
struct FrameSide {
  std::string color;
  int width;
};

// The member pointer picks the side, so one function serves all four. Colour and width fall back
// separately: a border that assigns just a width of 2 is drawn 2 thick in kBorderColor.
FrameSide Side(const TcxWebStyleItem* style, TcxWebBorder* (TcxWebBorders::*side)() const) {
  FrameSide result{WebColorToString(kBorderColor), kBorderWidth};
  if (style == nullptr) return result;
  const TcxWebBorder& border = *(style->Style()->Borders()->*side)();
  if (border.AssignedValues().Contains(wbavColor)) result.color = WebColorToString(border.Color());
  if (border.AssignedValues().Contains(wbavWidth)) result.width = border.Width();
  return result;
}

bool IsVisibleItem(const TcxWebMenuItem& item) {
  return item.Visible();
}

// Separators are drawn as rows but are left out of the script, so the two walks use different
// predicates.
bool IsScriptItem(const TcxWebMenuItem& item) {
  return item.Visible() && item.Break() != mbBreak;
}

// Visits the direct children in order; the callers recurse themselves where they need the deeper
// levels.
template <class Pred, class Proc>
void ForChildren(const TcxWebMenuItem& item, Pred pred, Proc proc) {
  for (int i = 0; i < item.GetChildCount(); ++i) {
    TcxWebMenuItem& child = *item.GetChildItem(i);
    if (pred(child)) proc(child);
  }
}

}  // namespace

TcxWebMenuHelper::TcxWebMenuHelper(TcxWebPopupMenu& menu)
    : clickedArea_(std::make_unique<TStringList>()),
      coveredArea_(std::make_unique<TStringList>()),
      disabledStyles_(std::make_unique<TcxWebStyles>(&menu)),
      rootItem_(TComponent::Construct<TcxWebMenuItem>(&menu)),
      menu_(menu) {
  // The root item refers back to this helper, a link the destructor has to undo.
  rootItem_->SetMenuHelper(this);
}

TcxWebMenuHelper::~TcxWebMenuHelper() {
  // Without a root item there is nothing to release. Otherwise the back reference is cleared
  // before Free, so that the item does not refer to this helper while it is being destroyed.
  if (rootItem_ == nullptr) return;
  rootItem_->SetMenuHelper(nullptr);
  rootItem_->Free();
}

TStrings* TcxWebMenuHelper::ClickedArea() const {
  return clickedArea_.get();
}

TStrings* TcxWebMenuHelper::CoveredArea() const {
  return coveredArea_.get();
}

// A disabled item uses the disabled styles once they have a default style, otherwise the menu's. A
// null item stands for the root layer and gets the menu's style. The result may be nullptr, which
// the callers have to handle.
TcxWebStyleItem* TcxWebMenuHelper::ItemStyle(const TcxWebMenuItem* item) const {
  if (item != nullptr && !item->Enabled() && disabledStyles_->Default() != nullptr)
    return disabledStyles_->Default();
  return menu_.Styles()->Default();
}

TcxWebStyleItem* TcxWebMenuHelper::HoverStyle(const TcxWebMenuItem* item) const {
  // The test is on Default although Hover is returned: it picks the same set of styles as
  // ItemStyle, so the normal and hover looks of an item belong together. If that set has no hover
  // style, the result is nullptr and the callers fall back.
  if (item != nullptr && !item->Enabled() && disabledStyles_->Default() != nullptr)
    return disabledStyles_->Hover();
  return menu_.Styles()->Hover();
}

// Rows of the root layer have their own width, while rows of a sub-menu share the width set on the
// item that opens it. An item with SubMenuWidth 150 therefore gives each of its children 150,
// whatever their own Width says.
int TcxWebMenuHelper::RowWidth(const TcxWebMenuItem& item) const {
  const TcxWebMenuItem* parent = item.Parent();
  if (parent == nullptr || parent == rootItem_) return item.Width();
  return parent->SubMenuWidth();
}

// The menu's name is part of the id, which keeps the items of several menus on one page apart, and
// the suffix separates the elements written for one item. The root item goes by a fixed name
// instead of its own.
std::string TcxWebMenuHelper::ItemId(const TcxWebMenuItem& item, const char* suffix) const {
  const std::string& name = &item == rootItem_ ? msg::controls::kMenuMainName : item.Name();
  return Format(msg::controls::kMenuItemId, {menu_.Name(), name}) + suffix;
}

void TcxWebMenuHelper::WriteSpacer(TcxHTMLTextBuilder& builder, int width, int height) const {
  TcxWebRenderer(menu_, builder).WriteSpacer(width, height);
}

// Leaves the table's start tag open: callers add width, height or background straight afterwards,
// before any row, and must write the end tag themselves.
void TcxWebMenuHelper::WritePlainTable(TcxHTMLTextBuilder& builder) const {
  builder.WriteBeginTag(TcxHTMLTagTable, true, true);
  builder.WriteAttribute(aBorder, 0);
  builder.WriteAttribute(aCellpadding, 0);
  builder.WriteAttribute(aCellspacing, 0);
}

void TcxWebMenuHelper::WriteCaption(TcxHTMLTextBuilder& builder, const TcxWebMenuItem& item) const {
  builder.WriteText(Format(msg::controls::kMenuCaption, {item.Caption()}), false, false);
}

void TcxWebMenuHelper::WriteLayer(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  const bool top = &item == rootItem_;
  // The root passes null so that its frame follows the menu's style even if the root item itself
  // were disabled. A sub-menu's frame follows the item that opens it.
  const TcxWebStyleItem* style = ItemStyle(top ? nullptr : &item);
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  builder.WriteAttribute(aId, ItemId(item, msg::controls::kMenuLayerSuffix));
  builder.WriteStyleAttribute(saPosition, "absolute");
  builder.WriteStyleAttribute(saLeft, 0);
  builder.WriteStyleAttribute(saTop, 0);
  // The layer is on the page from the start but hidden, with its position at the origin.
  builder.WriteStyleAttribute(saVisibility, "hidden");
  builder.WriteStyleAttribute(saZIndex, menu_.GetZIndex());
  WritePlainTable(builder);
  builder.WriteAttribute(aWidth, top ? menu_.Width() : item.SubMenuWidth());
  builder.WriteEventAttribute(eOnSelectStart, msg::controls::kMenuNoSelectScript);

  // The frame: a row above, a cell left and right of the items, a row below.
  auto edgeRow = [&](const FrameSide& side) {
    builder.WriteBeginTag(TcxHTMLTagTr, true, true);
    builder.WriteBeginTag(TcxHTMLTagTd, true, false);
    // Three columns: the left edge, the cell holding the items and the right edge.
    builder.WriteAttribute(aColspan, 3);
    builder.WriteAttribute(aBgcolor, side.color);
    // The side's width is the spacer's height here and its width in edgeCell: a thickness of 2
    // gives a 1 by 2 spacer above the items and a 2 by 1 spacer beside them.
    WriteSpacer(builder, 1, side.width);
    builder.WriteEndTag(TcxHTMLTagTd, false, true);
    builder.WriteEndTag(TcxHTMLTagTr, true, true);
  };
  auto edgeCell = [&](const FrameSide& side) {
    builder.WriteBeginTag(TcxHTMLTagTd, true, false);
    builder.WriteAttribute(aBgcolor, side.color);
    WriteSpacer(builder, side.width, 1);
    builder.WriteEndTag(TcxHTMLTagTd, false, true);
  };
  edgeRow(Side(style, &TcxWebBorders::Top));
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  edgeCell(Side(style, &TcxWebBorders::Left));
  builder.WriteBeginTag(TcxHTMLTagTd, true, true);
  // The rows get a table of their own inside the middle cell, so their cells do not affect the
  // columns of the frame.
  WritePlainTable(builder);
  ForChildren(item, IsVisibleItem, [&](TcxWebMenuItem& child) { WriteMenuItem(builder, child); });
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  builder.WriteEndTag(TcxHTMLTagTd, true, true);
  edgeCell(Side(style, &TcxWebBorders::Right));
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  edgeRow(Side(style, &TcxWebBorders::Bottom));
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  // Netscape 4 positions the highlighted copies of a sub-menu's rows inside its layer. An
  // invisible item has none: nothing of it reaches the page.
  if (!top && IsNS4(builder))
    ForChildren(item, IsVisibleItem,
                [&](TcxWebMenuItem& child) { WriteSelectedLayerNS4(builder, child); });
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);
}

// Writes the item's layer and closes it before going down, so the layers follow each other on the
// page and are not nested. For File with a child Recent that has children, File's layer comes
// first, then Recent's. An item without visible children ends the recursion and writes nothing.
void TcxWebMenuHelper::WriteSubMenu(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  if (item.VisibleCount() == 0) return;
  WriteLayer(builder, item);
  ForChildren(item, IsVisibleItem, [&](TcxWebMenuItem& child) { WriteSubMenu(builder, child); });
}

void TcxWebMenuHelper::WriteMenuItem(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  // Netscape 4 is handled before the separator test because its own method deals with separators
  // differently.
  if (IsNS4(builder)) {
    WriteMenuItemNS4(builder, item);
    return;
  }
  if (item.Break() == mbBreak) {
    WriteSeparator(builder, item);
    return;
  }
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, true);
  // The highlighted copy and the link area must come first in the cell: they are positioned
  // absolutely without left or top, so they stay where they occur and cover the table that
  // follows.
  WriteSelectedLayer(builder, item);
  WritePlainTable(builder);
  builder.WriteAttribute(aBgcolor, WebColorToString(ShadingColor(ItemStyle(&item), kItemColor)));
  builder.WriteAttribute(aWidth, RowWidth(item));
  builder.WriteAttribute(aHeight, itemHeight_);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteAnchorCell(builder, item);
  WriteImageCell(builder, item, false);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aWidth, kCaptionWidth);
  builder.WriteAttribute(aAlign, WebMenuAlignText(item.Align()));
  builder.WriteStyleAttribute(
      saColor, WebColorToString(
                   FontColor(ItemStyle(&item), item.Enabled() ? kFontColor : kDisabledFontColor)));
  WriteItemFont(builder, item, false);
  WriteCaption(builder, item);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  WriteArrowCell(builder, item);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  builder.WriteEndTag(TcxHTMLTagTd, true, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
}

// Puts the look on a font element instead of style attributes. The caller works out the colour,
// since normal and highlighted rows have different fallbacks; without a style the colour is the
// sole font setting.
void TcxWebMenuHelper::WriteCaptionNS4(TcxHTMLTextBuilder& builder, const TcxWebMenuItem& item,
                                       TcxWebColor color, const TcxWebStyleItem* style) const {
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aWidth, kCaptionWidth);
  builder.WriteAttribute(aAlign, WebMenuAlignText(item.Align()));
  builder.WriteBeginTag(TcxHTMLTagFont, false, false);
  builder.WriteAttribute(aColor, WebColorToString(color));
  if (style != nullptr) {
    const TcxWebFont& font = *style->Style()->Font();
    builder.WriteAttribute(aFace, font.Name());
    builder.WriteAttribute(aPointSize, font.Size()->Value());
    builder.WriteAttribute(aWeight, WebFontWeightText(font.Weight()));
  }
  WriteCaption(builder, item);
  builder.WriteEndTag(TcxHTMLTagFont, false, false);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
}

void TcxWebMenuHelper::WriteMenuItemNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  // Netscape 4 pages draw no separators.
  if (item.Break() == mbBreak) return;
  const TcxWebStyleItem* style = ItemStyle(&item);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, true);
  WritePlainTable(builder);
  builder.WriteAttribute(aBgcolor, WebColorToString(ShadingColor(style, kItemColor)));
  builder.WriteAttribute(aWidth, RowWidth(item));
  builder.WriteAttribute(aHeight, itemHeight_);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  // No highlighted copy is written inside the row, unlike in WriteMenuItem; for sub-menus
  // WriteLayer adds the copies after the table.
  WriteAnchorCellNS4(builder, item);
  WriteImageCell(builder, item, false);
  WriteCaptionNS4(builder, item, FontColor(style, item.Enabled() ? kFontColor : kDisabledFontColor),
                  style);
  WriteArrowCell(builder, item);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  builder.WriteEndTag(TcxHTMLTagTd, true, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
}

void TcxWebMenuHelper::WriteSeparator(TcxHTMLTextBuilder& builder, TcxWebMenuItem&) {
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aBgcolor, WebColorToString(separatorColor_));
  // The separator's width is its thickness, so it is the height of the spacer; the cell's
  // background supplies the colour.
  WriteSpacer(builder, 1, separatorWidth_);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
}

void TcxWebMenuHelper::WriteAnchorCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  if (IsNS4(builder)) {
    WriteAnchorCellNS4(builder, item);
    return;
  }
  // The anchor is needed just for rows that open a sub-menu; other rows have no such cell.
  if (item.VisibleCount() == 0) return;
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aValign, "top");
  WriteSpacer(builder, 1, 1);
  builder.WriteAttribute(aId, ItemId(item, msg::controls::kMenuAnchorSuffix));
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
}

// Writes a cell for every row, with or without a sub-menu, to match the leading spacer cell of the
// highlighted copy. In the root layer it holds a named anchor; deeper rows get a plain spacer on
// the image background.
void TcxWebMenuHelper::WriteAnchorCellNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  if (item.Parent() == rootItem_) {
    builder.WriteAttribute(aValign, "top");
    builder.WriteBeginTag(TcxHTMLTagA, false, false);
    builder.WriteAttribute(aName, ItemId(item, msg::controls::kMenuAnchorSuffix));
    WriteSpacer(builder, 1, 1);
    builder.WriteEndTag(TcxHTMLTagA, false, false);
  } else {
    builder.WriteAttribute(aBgcolor, WebColorToString(imagesBackgroundColor_));
    WriteSpacer(builder, 1, 1);
  }
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
}

// Adds to the start tag of a link that the caller has just opened, so it must run before the link
// has content. A server click handler wins over a URL: an item with both gets "#" and the click
// script. A disabled item gets no href at all, and one with neither gets "#".
void TcxWebMenuHelper::WriteItemLink(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  if (!item.Enabled()) return;
  if (item.OnClick()) {
    builder.WriteAttribute(aHref, "#");
    builder.WriteEventAttribute(
        eOnClick, Format(msg::controls::kMenuClickScript, {menu_.Name(), item.Name()}));
  } else if (!item.URL()->Href().empty()) {
    item.URL()->WriteURLAttributes(builder);
  } else {
    builder.WriteAttribute(aHref, "#");
  }
}

void TcxWebMenuHelper::WriteItemFont(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item,
                                     bool selected) {
  const TcxWebStyleItem* hover = HoverStyle(&item);
  // A highlighted row without a hover style keeps the normal font; with no style at all nothing is
  // written and the page's font applies.
  if (selected && hover != nullptr) {
    hover->Style()->Font()->WriteFontStyle(builder);
  } else if (const TcxWebStyleItem* style = ItemStyle(&item)) {
    style->Style()->Font()->WriteFontStyle(builder);
  }
}

void TcxWebMenuHelper::WriteImageCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item,
                                      bool selected) {
  const auto* images = As<IcxWebImageList>(images_);
  // Without a usable image list no row has an image cell, not even an empty one.
  if (images == nullptr) return;
  // An index outside the list counts as not set, so the choice below moves on to the next
  // candidate instead of failing.
  auto valid = [images](int index) { return index >= 0 && index < images->ImageCount(); };
  int index = -1;
  // The disabled image comes first, then the selected one for a highlighted row, then the normal
  // one. With 3 images, a highlighted enabled item with SelectedImageIndex 5 and ImageIndex 1
  // shows image 1. A disabled item without a valid disabled image goes on through the same
  // candidates.
  if (!item.Enabled() && valid(item.DisabledImageIndex())) {
    index = item.DisabledImageIndex();
  } else if (selected && valid(item.SelectedImageIndex())) {
    index = item.SelectedImageIndex();
  } else if (valid(item.ImageIndex())) {
    index = item.ImageIndex();
  } else {
    return;
  }
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aWidth, kImageCellWidth);
  builder.WriteAttribute(aBgcolor, WebColorToString(imagesBackgroundColor_));
  // The attributes from here on belong to the image; those of the cell had to be written before
  // it.
  builder.WriteSingleTag(TcxHTMLTagImg, false, false);
  builder.WriteAttribute(aSrc, images->ImageURL(index));
  builder.WriteAttribute(aBorder, 0);
  builder.WriteAttribute(aAlign, "absmiddle");
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
}

void TcxWebMenuHelper::WriteArrowCell(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  // Counts visible children, the same test as in WriteSubMenu, so an arrow appears exactly where a
  // layer is written.
  if (item.VisibleCount() == 0) return;
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteSingleTag(TcxHTMLTagImg, false, false);
  builder.WriteAttribute(aSrc, GetImageURL("mtoright.gif"));
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
}

// Writes two elements over a row: the hidden copy in hover colours, and a link area above it that
// is always present. The mouse meets the link, whose script names the item to highlight, so the
// copy itself needs no events.
void TcxWebMenuHelper::WriteSelectedLayer(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  if (IsNS4(builder)) {
    WriteSelectedLayerNS4(builder, item);
    return;
  }
  const int width = RowWidth(item);
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  builder.WriteAttribute(aId, ItemId(item, msg::controls::kMenuSelectedSuffix));
  // No left or top is given, so the element keeps the place it has in the row's cell.
  builder.WriteStyleAttribute(saPosition, "absolute");
  builder.WriteStyleAttribute(saWidth, width);
  builder.WriteStyleAttribute(saVisibility, "hidden");
  builder.WriteStyleAttribute(saZIndex, menu_.GetZIndex() + kSelectedZOffset);
  WritePlainTable(builder);
  builder.WriteAttribute(aBgcolor, WebColorToString(ShadingColor(HoverStyle(&item), kHoverColor)));
  builder.WriteAttribute(aWidth, width);
  builder.WriteAttribute(aHeight, itemHeight_);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteImageCell(builder, item, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aWidth, kCaptionWidth);
  builder.WriteAttribute(aAlign, WebMenuAlignText(item.Align()));
  builder.WriteStyleAttribute(
      saColor, WebColorToString(FontColor(
                   HoverStyle(&item), item.Enabled() ? kHoverFontColor : kDisabledHoverFontColor)));
  WriteItemFont(builder, item, true);
  WriteCaption(builder, item);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  WriteArrowCell(builder, item);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);

  // The link area is a separate element, not part of the copy, because the copy is hidden until
  // the item is highlighted and could not receive the mouse before that.
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  builder.WriteAttribute(aId, ItemId(item, msg::controls::kMenuLinkSuffix));
  builder.WriteStyleAttribute(saPosition, "absolute");
  builder.WriteStyleAttribute(saZIndex, menu_.GetZIndex() + kLinkZOffset);
  builder.WriteBeginTag(TcxHTMLTagA, true, false);
  WriteItemLink(builder, item);
  builder.WriteEventAttribute(
      eOnMouseOver, Format(msg::controls::kMenuSelectScript, {menu_.Name(), item.Name()}));
  // The spacer gives the link the full size of the row, so the whole row reacts and not just the
  // caption.
  WriteSpacer(builder, width, itemHeight_);
  builder.WriteEndTag(TcxHTMLTagA, false, true);
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);
}

// The Netscape 4 counterpart uses a layer element with visibility as an attribute. It has no link
// area: WriteItemScript hands the address to the script instead.
void TcxWebMenuHelper::WriteSelectedLayerNS4(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  const TcxWebStyleItem* hover = HoverStyle(&item);
  builder.WriteBeginTag(TcxHTMLTagLayer, true, true);
  builder.WriteAttribute(aId, ItemId(item, msg::controls::kMenuSelectedSuffix));
  builder.WriteAttribute(aVisibility, "hidden");
  builder.WriteAttribute(aClass, msg::controls::kMenuSelectedClass);
  WritePlainTable(builder);
  builder.WriteAttribute(aBgcolor, WebColorToString(ShadingColor(hover, kHoverColor)));
  builder.WriteAttribute(aWidth, RowWidth(item));
  builder.WriteAttribute(aHeight, itemHeight_);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  // This spacer cell stands in for the anchor cell of the normal row, so that image and caption
  // line up in both.
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteAttribute(aBgcolor, WebColorToString(imagesBackgroundColor_));
  WriteSpacer(builder, 1, 1);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  WriteImageCell(builder, item, true);
  WriteCaptionNS4(builder, item,
                  FontColor(hover, item.Enabled() ? kHoverFontColor : kDisabledHoverFontColor),
                  hover);
  WriteArrowCell(builder, item);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
  builder.WriteEndTag(TcxHTMLTagLayer, true, true);
}

// Writes the item's own lines, then those of its children, then the closing parent line. The order
// matters: the children's blocks have to lie between an item's add line and its parent line, which
// is how the nesting of the tree is expressed.
void TcxWebMenuHelper::WriteItemScript(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  auto line = [&builder](const std::string& text) { builder.WriteText(text, true, true); };
  line(Format(msg::controls::kMenuAddItemLine, {menu_.Name(), item.Name()}));
  // Netscape 4 rows carry no link of their own, so address and target travel in the script; other
  // browsers get them from WriteItemLink. The target is written only along with an address.
  if (IsNS4(builder) && !item.URL()->Href().empty()) {
    line(Format(msg::controls::kMenuHrefLine, {item.URL()->Href()}));
    if (!item.URL()->Target().empty())
      line(Format(msg::controls::kMenuTargetLine, {item.URL()->Target()}));
  }
  line(Format(msg::controls::kMenuWidthLine, {item.SubMenuWidth()}));
  line(Format(msg::controls::kMenuBorderWidthLine, {kSubMenuBorderWidth}));
  WriteItemOffset(builder, item);
  WriteItemAltOffset(builder, item);
  if (item.VisibleCount() > 0)
    ForChildren(item, IsScriptItem,
                [&](TcxWebMenuItem& child) { WriteItemScript(builder, child); });
  line(msg::controls::kMenuParentLine);
}

void TcxWebMenuHelper::WriteItemOffset(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  const TcxWebMenuItem* parent = item.Parent();
  // An item without a parent has no row to be offset from and gets a fixed line, here and in
  // WriteItemAltOffset.
  if (parent == nullptr) {
    builder.WriteText(msg::controls::kMenuNoOffsetLine, true, true);
    return;
  }
  // The same choice as in RowWidth, so the offset equals the width of the row: a child of the root
  // with Width 120 gives 120, a deeper item the SubMenuWidth of its parent.
  const int offset = parent == rootItem_ ? item.Width() : parent->SubMenuWidth();
  builder.WriteText(Format(msg::controls::kMenuOffsetLine, {offset}), true, true);
}

void TcxWebMenuHelper::WriteItemAltOffset(TcxHTMLTextBuilder& builder, TcxWebMenuItem& item) {
  if (item.Parent() == nullptr) {
    builder.WriteText(msg::controls::kMenuNoAltOffsetLine, true, true);
    return;
  }
  // The alternative offset points the other way and depends on the item's own sub-menu: a
  // SubMenuWidth of 150 gives -152.
  builder.WriteText(Format(msg::controls::kMenuAltOffsetLine, {-item.SubMenuWidth() - 2}), true,
                    true);
}

}  // namespace qs
