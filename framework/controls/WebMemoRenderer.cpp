#include "framework/controls/WebMemoRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebMemo.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebMemoRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebMemoRenderer, TcxWebComponentRendererMeta> info(
      "TcxCustomWebMemoRenderer", "cxWebStdCtrls", &TcxCustomWebEditRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebMemoNS4Renderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebMemoNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebMemoNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebMemoRenderer::StaticClass());
  return info;
}

TcxCustomWebMemo& TcxCustomWebMemoRenderer::Memo() const {
  return ComponentAs<TcxCustomWebMemo>();
}

void TcxCustomWebMemoRenderer::WriteHTML() {
  HTMLTextBuilder().WriteBeginTag(TcxHTMLTagTextarea, true, false);
  WriteName();
  WriteDefaultStyleClass();
  WriteDisabled();
  WriteReadOnly();
  WriteHint();
  WriteTabIndex();
  WriteWrap();
  WriteCustomAttributes();
  WriteEventAttributes();
  WriteCustomStyles();
  WriteSize();
  WritePosition();
  WriteZIndex();
  WriteTextAndEndTag();
}

void TcxCustomWebMemoRenderer::WriteCols() {
  HTMLTextBuilder().WriteAttribute(aCols, Memo().Cols());
}

void TcxCustomWebMemoRenderer::WriteRows() {
  HTMLTextBuilder().WriteAttribute(aRows, Memo().Rows());
}

void TcxCustomWebMemoRenderer::WriteWrap() {
  HTMLTextBuilder().WriteAttribute(
      aWrap, Memo().WordWrap() ? msg::controls::kSoftWrap : msg::controls::kNoWrap);
}

void TcxCustomWebMemoRenderer::WriteTextAndEndTag() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const std::string text = Memo().Text();
  // Browsers drop a line break right after the start tag; one written in front of a text that
  // starts with an empty line goes instead of it, so the line survives the post.
  if (!text.empty() && (text[0] == '\r' || text[0] == '\n'))
    builder.WriteText(builder.GetLineBreak(), false, false);
  // The text comes back from the browser: written as it is, it could close the textarea.
  builder.WriteText(HTMLEncode(text), false, false);
  builder.WriteEndTag(TcxHTMLTagTextarea, false, true);
}

void TcxCustomWebMemoNS4Renderer::WriteHTML() {
  HTMLTextBuilder().WriteBeginTag(TcxHTMLTagTextarea, true, false);
  WriteName();
  WriteDisabled();
  WriteReadOnly();
  WriteHint();
  WriteTabIndex();
  WriteWrap();
  WriteCols();
  WriteRows();
  WriteCustomAttributes();
  WriteEventAttributes();
  WriteCustomStyles();
  WriteTextAndEndTag();
}

}  // namespace qs
