/*
 * Writes a custom control's HTML lines inside a wrapper element: a div for browsers in general, or
 * a one-cell table for Netscape 4. Both renderers fetch the control through CustomControl and
 * write the wrapper's attributes before its content.
 */
#include "framework/controls/WebCustomControlRenderer.h"

#include "framework/controls/WebCustomControl.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxWebCustomControlRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebCustomControlRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebCustomControlRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxWebCustomControlNS4Renderer::StaticClass() {
  // The metadata type ties this renderer to the Netscape 4 browser class; its parent is the
  // general renderer, whose CustomControl it reuses.
  static const TcxWebRendererClassOf<TcxWebCustomControlNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxWebCustomControlNS4Renderer", "cxWebStdCtrls",
           &TcxWebCustomControlRenderer::StaticClass());
  return info;
}

TcxWebCustomControl& TcxWebCustomControlRenderer::CustomControl() const {
  return ComponentAs<TcxWebCustomControl>();
}

void TcxWebCustomControlRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  // From here to the overflow style everything belongs to the div's start tag, so it must come
  // before the text.
  WriteID();
  WriteDefaultStyleClass();
  WriteEventAttributes();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteZIndex();
  WriteSize();
  WritePosition();
  builder.WriteStyleAttribute(saOverflow, "hidden");
  builder.WriteText(CustomControl().Content()->Text(), true, false);
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);
}

void TcxWebCustomControlNS4Renderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxWebCustomControl& control = CustomControl();
  WriteBeginLayoutTable();
  // These attributes belong to the table, so they are written before the row tag begins.
  WriteEventAttributes();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, true);
  // The height goes on the cell, since this version does not call WriteSize.
  WriteLayoutCellAttributes("top", control.Height());
  builder.WriteText(control.Content()->Text(), true, false);
  builder.WriteEndTag(TcxHTMLTagTd, true, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  // Closes the table begun by WriteBeginLayoutTable.
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

}  // namespace qs
