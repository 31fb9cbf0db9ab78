// TcxWebControlRenderer: the small write steps that the renderers of controls combine while
// they write a control's element.
//
//   void TMyEditRenderer::WriteHTML() {
//     TcxHTMLTextBuilder& b = HTMLTextBuilder();
//     b.WriteSingleTag(TcxHTMLTagInput, true, true);
//     WriteID();
//     WriteName();
//     WriteDefaultStyleClass();
//     WritePosition();       // top:194; left:107; position:absolute;  (absolute pages only)
//     WriteSize();           // height:22; width:306;
//     WriteZIndex();
//     WriteTabIndex();       // tabindex="1" for TabOrder 0
//     WriteCustomAttributes();
//     WriteCustomStyles();
//     WriteEventAttributes();
//   }
#pragma once

#include <string_view>

#include "framework/controls/WebComponentRenderer.h"
#include "framework/render/Browsers.h"

namespace qs {

class TcxWebControl;

class TcxWebControlRenderer : public TcxWebComponentRenderer {
  QS_CLASS_META(TcxWebControlRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebComponentRenderer::TcxWebComponentRenderer;

  // The rendered control; raises EInvalidCast when the component is not a TcxWebControl.
  TcxWebControl& Control() const;

  // The positioning that applies to the control: cxptGrid without a page, the parent's
  // layout unless it is inherited, else the page's positioning type. Writes nothing.
  virtual TcxWebPositioningType GetPositioningType() const;
  // name="value" for every Attributes entry (the value looked up by the entry's name).
  virtual void WriteCustomAttributes();
  // The Caption as text, indented, with a line break.
  virtual void WriteCaption();
  // The bare attribute disabled when the control is not Enabled.
  virtual void WriteDisabled();
  // title = Hint when ShowHint is set and Hint is not empty.
  virtual void WriteHint();
  // name = the component name.
  virtual void WriteName();
  // id = the component name.
  virtual void WriteID();
  // onmouseover or onclick (by PopupShowingType) with the popup menu script; the script is
  // empty without a popup menu.
  virtual void WritePopupMenuEvent();
  // Under absolute positioning: top and left (the page's TopPos and LeftPos added) and
  // position:absolute.
  virtual void WritePosition();
  // height and width, whatever the positioning.
  virtual void WriteSize();
  // "name: value;" for every StyleAttributes entry.
  virtual void WriteCustomStyles();
  // tabindex = TabOrder + 1 when the control is in its parent's tab list.
  virtual void WriteTabIndex();
  // Under absolute positioning: z-index = ZIndex.
  virtual void WriteZIndex();

 protected:
  // Opens the table that lays the control out where the browser cannot position an element:
  // <table border="0" cellpadding="0" cellspacing="0" id="Name".
  void WriteBeginLayoutTable();
  // The attributes of the layout table's cell that holds the content: the default style class,
  // align left, the vertical alignment, the height given and the control's width.
  void WriteLayoutCellAttributes(std::string_view valign, int height);
};

}  // namespace qs
