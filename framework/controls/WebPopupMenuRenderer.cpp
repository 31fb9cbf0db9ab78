/*
 * Writes a popup menu in two parts: the hidden layers before the form, and the script statements
 * that build the matching client objects. Both start from the root item of the menu's helper,
 * which does the writing for sub-menus and single items. The rest defines style classes that exist
 * only through their metaclasses, which supply a CSS class name and write its rule.
 */
#include "framework/controls/WebPopupMenuRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebMenuHelper.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

namespace qs {
namespace {

class MenuSelectedStyleMeta : public TcxInternalWebStyleMeta {
 public:
  using TcxInternalWebStyleMeta::TcxInternalWebStyleMeta;
  std::string GetStyleClassName() const override { return msg::controls::kMenuSelectedClass; }
  // The rule is opened under the name from GetStyleClassName, so the name and the rule cannot
  // drift apart.
  void WriteStyle(TcxHTMLTextBuilder& builder) const override {
    builder.WriteStyleClass(GetStyleClassName(), true, true);
    builder.WriteStyleAttribute(saPosition, "absolute");
    builder.WriteStyleAttribute(saWidth, 3000);
    builder.WriteStyleAttribute(saVisibility, "hidden");
    builder.WriteStyleAttribute(saZIndex, 2000);
  }
};

}  // namespace

void TcxWebPopupMenuRendererMeta::GetScriptFiles(TStrings& files) const {
  // The base class adds its files first, so they stand ahead of the menu's own in the list.
  TcxWebComponentRendererMeta::GetScriptFiles(files);
  files.Add("menu.js");
  files.Add("menuglobal.js");
}

const TcxWebPopupMenuRendererMeta& TcxWebPopupMenuRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebPopupMenuRenderer, TcxWebPopupMenuRendererMeta> info(
      "TcxWebPopupMenuRenderer", "cxWebMenus", &TcxWebComponentRenderer::StaticClass());
  return info;
}

TcxWebPopupMenu& TcxWebPopupMenuRenderer::Menu() const {
  auto* menu = As<TcxWebPopupMenu>(&TcxWebRenderer::Component());
  if (menu == nullptr) throw EInvalidCast(msg::kInvalidCast);
  return *menu;
}

void TcxWebPopupMenuRenderer::WriteBeforeForm() {
  // The top level is the root item's sub-menu: its layer, then every deeper one.
  TcxWebMenuHelper& helper = Menu().GetMenuHelper();
  helper.WriteSubMenu(HTMLTextBuilder(), helper.RootItem());
}

// The order of the lines matters, as each statement builds on the client objects made by those
// before it: first the menu and its settings, then the main level, then its items.
void TcxWebPopupMenuRenderer::WriteScripts() {
  TcxWebPopupMenu& menu = Menu();
  TcxWebMenuHelper& helper = menu.GetMenuHelper();
  TcxWebMenuItem& root = helper.RootItem();
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  auto line = [&builder](const std::string& text) { builder.WriteText(text, true, true); };
  line(msg::controls::kMenuCreateLine);
  line(Format(msg::controls::kMenuIdLine, {menu.Name()}));
  line(msg::controls::kMenuHorizontalLine);
  line(Format(msg::controls::kMenuWidthLine, {menu.Width()}));
  line(Format(msg::controls::kMenuItemHeightLine, {helper.ItemHeight()}));
  // A menu without visible top-level items still gets the five lines above, so its client object
  // exists, but no main level is added to it.
  if (root.VisibleCount() == 0) return;
  line(Format(msg::controls::kMenuAddItemLine, {menu.Name(), msg::controls::kMenuMainName}));
  line(Format(msg::controls::kMenuWidthLine, {menu.Width()}));
  helper.WriteItemOffset(builder, root);
  helper.WriteItemAltOffset(builder, root);
  for (int i = 0; i < root.GetChildCount(); ++i) {
    TcxWebMenuItem& item = *root.GetChildItem(i);
    // Hidden items and separators get no item statements here.
    if (item.Visible() && item.Break() != mbBreak) helper.WriteItemScript(builder, item);
  }
  line(msg::controls::kMenuParentLine);
}

std::string TcxInternalWebStyleMeta::GetStyleClassName() const {
  return {};
}

void TcxInternalWebStyleMeta::WriteStyle(TcxHTMLTextBuilder&) const {}

// The class has a deleted constructor and is never instantiated. Callers work with this metaclass
// object, whose virtual methods take the place of instance methods.
const TcxInternalWebStyleMeta& TcxInternalWebStyle::StaticClass() {
  static const TClass<TcxInternalWebStyle, TcxInternalWebStyleMeta> info(
      "TcxInternalWebStyle", "cxWebMenus", &TObject::StaticClass());
  return info;
}

const TcxInternalWebStyleMeta& TcxMenuSelectedStyle::StaticClass() {
  // The object is a MenuSelectedStyleMeta although the function returns the base metaclass, so
  // calls through the reference reach the overrides above.
  static const TClass<TcxMenuSelectedStyle, MenuSelectedStyleMeta> info(
      "TcxMenuSelectedStyle", "cxWebMenus", &TcxInternalWebStyle::StaticClass());
  return info;
}

}  // namespace qs
