// TcxWebPopupMenuRenderer: writes a popup menu for every browser: its layers before the form and
// the statements that build its client objects; it includes the client menu files.
//
//   <div id="PopupMenu1_MenuItem_Main_Menu" style="position:absolute; ... z-index:50000; ">
//   ...
//   var menu = CreateMainMenu();
//   menu.id = "PopupMenu1";
//
// TcxMenuSelectedStyle: the class of the Netscape 4 highlighted layers, "clsSelectedItem".
#pragma once

#include <string>

#include "framework/controls/WebComponentRenderer.h"

namespace qs {

class TcxWebMenuHelper;
class TcxWebPopupMenu;

class TcxWebPopupMenuRendererMeta : public TcxWebComponentRendererMeta {
 public:
  using TcxWebComponentRendererMeta::TcxWebComponentRendererMeta;
  // Adds "common.js", "menu.js" and "menuglobal.js".
  void GetScriptFiles(TStrings& files) const override;
};

class TcxWebPopupMenuRenderer : public TcxWebComponentRenderer {
  QS_CLASS_META(TcxWebPopupMenuRenderer, TcxWebPopupMenuRendererMeta)
 public:
  using TcxWebComponentRenderer::TcxWebComponentRenderer;

  // The rendered menu; raises EInvalidCast for another component.
  TcxWebPopupMenu& Menu() const;
  // The top-level layer and the sub-menu layers, depth-first; nothing without a visible item.
  void WriteBeforeForm() override;
  // The statements that build the menu's client objects (no event procedures).
  void WriteScripts() override;
};

// The metaclass of the internal style classes: a CSS class name and its rule.
class TcxInternalWebStyleMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;
  // The CSS class name; empty here.
  virtual std::string GetStyleClassName() const;
  // Writes the class's rule; nothing here.
  virtual void WriteStyle(TcxHTMLTextBuilder& builder) const;
};

class TcxInternalWebStyle : public TObject {
  QS_CLASS_META(TcxInternalWebStyle, TcxInternalWebStyleMeta)
 public:
  TcxInternalWebStyle() = delete;
};

// "clsSelectedItem": absolutely placed, 3000 wide, hidden, at z-index 2000.
class TcxMenuSelectedStyle : public TcxInternalWebStyle {
  QS_CLASS_META(TcxMenuSelectedStyle, TcxInternalWebStyleMeta)
};

}  // namespace qs
