/*
 * Turns a TcxWebButton into HTML. WriteHTML picks a button or an input element by ButtonType; the
 * element writers open the tag and then call the attribute writers, which add to it, so the order
 * of calls shapes the output. The Netscape classes replace that choice with an input element for
 * every kind, and the Netscape 4 class also changes how style class and size are written.
 */
#include "framework/controls/WebButtonRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebButton.h"
#include "framework/intf/WebImageList.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

// The Netscape element choice: an input element for every kind, with the image source for an
// image button.
void WriteNetscapeButton(TcxWebButtonRenderer& renderer) {
  // The image source has to follow the input element, as it adds attributes to that tag.
  renderer.WriteInputElement();
  if (renderer.Button().ButtonType() == btImage) renderer.WriteImageSource();
}

}  // namespace

const TcxWebComponentRendererMeta& TcxWebButtonRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebButtonRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebButtonRenderer", "cxWebStdCtrls", &TcxWebFormControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxWebButtonNS4Renderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebButtonNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxWebButtonNS4Renderer", "cxWebStdCtrls", &TcxWebButtonRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxWebButtonNS6Renderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebButtonNS6Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS6::StaticClass>>
      info("TcxWebButtonNS6Renderer", "cxWebStdCtrls", &TcxWebButtonRenderer::StaticClass());
  return info;
}

TcxWebButton& TcxWebButtonRenderer::Button() const {
  auto* button = As<TcxWebButton>(&TcxWebRenderer::Component());
  // Reached when the rendered component is not a TcxWebButton, so callers can use the returned
  // reference without a null check.
  if (button == nullptr) throw EInvalidCast(msg::kInvalidCast);
  return *button;
}

void TcxWebButtonRenderer::WriteHTML() {
  switch (Button().ButtonType()) {
    case btButton:
      WriteButtonElement();
      break;
    case btSubmit:
    case btReset:
      WriteInputElement();
      break;
    case btImage:
      WriteInputElement();
      WriteImageSource();
      break;
  }
}

void TcxWebButtonRenderer::WriteType() {
  HTMLTextBuilder().WriteAttribute(aType, ButtonTypeText(Button().ButtonType()));
}

void TcxWebButtonRenderer::WriteValue() {
  HTMLTextBuilder().WriteAttribute(aValue, Button().Caption());
}

void TcxWebButtonRenderer::WriteGlyph() {
  TcxWebButton& button = Button();
  // HasGlyph proves that Images is set, offers IcxWebImageList and contains the index. The
  // dereference and the reference cast below depend on it.
  if (!button.HasGlyph()) return;
  dynamic_cast<IcxWebImageList&>(*button.Images())
      .WriteImage(HTMLTextBuilder(), button.GlyphIndex());
  // Meant for the img element that WriteImage has just written, so nothing may be written in
  // between.
  HTMLTextBuilder().WriteAttribute(aAlign, "absmiddle");
}

void TcxWebButtonRenderer::WriteImageSource() {
  TcxWebButton& button = Button();
  // An image button without a valid glyph gets neither src nor alt.
  if (!button.HasGlyph()) return;
  HTMLTextBuilder().WriteAttribute(
      aSrc, dynamic_cast<IcxWebImageList&>(*button.Images()).ImageURL(button.GlyphIndex()));
  HTMLTextBuilder().WriteAttribute(aAlt, button.Name());
}

void TcxWebButtonRenderer::WriteButtonElement() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  TcxWebButton& button = Button();
  builder.WriteBeginTag(TcxHTMLTagButton, true, true);
  WriteName();
  WriteDisabled();
  WriteFormElementAttributes();
  // The position is tested before and after the caption, so the glyph is written at most once.
  if (button.GlyphPosition() == gpBeforeText) WriteGlyph();
  // The format puts blanks around the caption: "OK" becomes &nbsp;OK&nbsp;.
  builder.WriteText(Format(msg::controls::kButtonCaption, {button.Caption()}), true, true);
  if (button.GlyphPosition() == gpAfterText) WriteGlyph();
  builder.WriteEndTag(TcxHTMLTagButton, true, true);
}

void TcxWebButtonRenderer::WriteInputElement() {
  // Opens the tag that the calls below fill with attributes. The caption goes into value, since an
  // input element has no content.
  HTMLTextBuilder().WriteSingleTag(TcxHTMLTagInput, true, true);
  WriteName();
  WriteType();
  WriteDisabled();
  WriteValue();
  WriteFormElementAttributes();
}

void TcxWebButtonNS4Renderer::WriteHTML() {
  WriteNetscapeButton(*this);
}

// The empty body keeps the inherited style class output away from Netscape 4.
void TcxWebButtonNS4Renderer::WriteDefaultStyleClass() {}

void TcxWebButtonNS4Renderer::WriteSize() {
  // A button with its initial bounds gets height 25 and width 100 as attributes instead of a size
  // style.
  HTMLTextBuilder().WriteAttribute(aHeight, Button().Height());
  HTMLTextBuilder().WriteAttribute(aWidth, Button().Width());
}

void TcxWebButtonNS6Renderer::WriteHTML() {
  WriteNetscapeButton(*this);
}

}  // namespace qs
