#include "framework/controls/WebLabelRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebLabel.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
const TcxWebComponentRendererMeta& TcxCustomWebLabelRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebLabelRenderer, TcxWebComponentRendererMeta> info(
      "TcxCustomWebLabelRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebLabelNS4Renderer::StaticClass() {
  // The one-browser metaclass ties this renderer to Netscape 4, where the other two use the
  // general one.
  static const TcxWebRendererClassOf<TcxCustomWebLabelNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebLabelNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebLabelRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxWebURLLabelRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebURLLabelRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebURLLabelRenderer", "cxWebStdCtrls", &TcxCustomWebLabelRenderer::StaticClass());
  return info;
}

TcxCustomWebLabel& TcxCustomWebLabelRenderer::Label() const {
  return ComponentAs<TcxCustomWebLabel>();
}

void TcxCustomWebLabelRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagDiv, true, false);
  WriteID();
  WriteDefaultStyleClass();
  WriteAlignment();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteSize();
  WritePosition();
  WriteZIndex();
  WriteEventAttributes();
  WriteHint();
  // With no text, the browser is told to clip the div to its written size.
  if (Label().Caption().empty()) builder.WriteStyleAttribute(saOverflow, "hidden");
  WriteCaption();
  builder.WriteEndTag(TcxHTMLTagDiv, false, true);
}

void TcxCustomWebLabelRenderer::WriteAlignment() {
  HTMLTextBuilder().WriteAttribute(aAlign, HorzAlignmentText(Label().Alignment()));
}

void TcxCustomWebLabelRenderer::WriteCaption() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebLabel& label = Label();
  // The browser picks its own line breaks here; the lines measured by WrapLines are not written,
  // so the two can differ.
  if (label.WordWrap()) {
    builder.WriteText(label.Caption(), false, false);
    return;
  }
  builder.WriteBeginTag(TcxHTMLTagNobr, false, false);
  // Replaces every blank, so a run of blanks, which HTML would otherwise show as one, keeps its
  // width.
  builder.WriteText(StringReplace(label.Caption(), " ", msg::controls::kNoBreakSpace, true, false),
                    false, false);
  builder.WriteEndTag(TcxHTMLTagNobr, false, false);
}

void TcxCustomWebLabelNS4Renderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebLabel& label = Label();
  WriteBeginLayoutTable();
  WriteEventAttributes();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  WriteLayoutCellAttributes("top", label.Height());
  WriteCaption();
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

void TcxWebURLLabelRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  TcxWebURLLabel& label = ComponentAs<TcxWebURLLabel>();
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  WriteID();
  WriteAlignment();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteSize();
  WritePosition();
  WriteZIndex();
  builder.WriteBeginTag(TcxHTMLTagA, true, false);
  builder.WriteAttribute(aName, label.Name() + msg::controls::kURLLabelLinkSuffix);
  label.URL()->WriteURLAttributes(builder);
  WriteDefaultStyleClass();
  WriteEventAttributes();
  WriteHint();
  WriteCaption();
  builder.WriteEndTag(TcxHTMLTagA, false, true);
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);
}

}  // namespace qs
