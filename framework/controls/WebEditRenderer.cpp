/*
 * Writes a text field as a single input tag, built up attribute by attribute in the shared HTML
 * builder. One method fixes the sequence and calls a separate overridable step for each attribute
 * or style, taking the values from the edit at the moment of writing. The Netscape 4 variant
 * reuses that sequence unchanged and only empties the steps it must leave out.
 */
#include "framework/controls/WebEditRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebEdit.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebEditRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebEditRenderer, TcxWebComponentRendererMeta> info(
      "TcxCustomWebEditRenderer", "cxWebStdCtrls", &TcxWebFormControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebEditNS4Renderer::StaticClass() {
  // This meta class is tied to the Netscape 4 browser class, while the parent renderer uses the
  // general one.
  static const TcxWebRendererClassOf<TcxCustomWebEditNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebEditNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebEditRenderer::StaticClass());
  return info;
}

TcxCustomWebEdit& TcxCustomWebEditRenderer::Edit() const {
  return ComponentAs<TcxCustomWebEdit>();
}

void TcxCustomWebEditRenderer::WriteHTML() {
  // The tag has to be opened first, because the steps below add their attributes to it. The style
  // parts come last and together, after the plain attributes.
  HTMLTextBuilder().WriteSingleTag(TcxHTMLTagInput, true, true);
  WriteName();
  WriteType();
  WriteDisabled();
  WriteValue();
  WriteDefaultStyleClass();
  WriteReadOnly();
  WriteMaxLength();
  WriteEventAttributes();
  WriteTabIndex();
  WriteSizeAttribute();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteSize();
  WritePosition();
  WriteZIndex();
}

void TcxCustomWebEditRenderer::WriteType() {
  HTMLTextBuilder().WriteAttribute(
      aType, Edit().Password() ? msg::controls::kPasswordType : msg::controls::kTextType);
}

void TcxCustomWebEditRenderer::WriteValue() {
  // A password shown in the page would sit in its source, caches and history.
  if (Edit().Password()) {
    // The attribute is still written, but empty, whatever text the control holds.
    HTMLTextBuilder().WriteAttribute(aValue, "");
    return;
  }
  // The text comes back from the browser: written as it is, it could close the attribute.
  HTMLTextBuilder().WriteAttribute(aValue, HTMLEncode(Edit().Text()));
}

void TcxCustomWebEditRenderer::WriteMaxLength() {
  // 0 is a real limit and is written as such; only the negative "no limit" value leaves the
  // attribute out.
  if (Edit().MaxLength() >= 0) HTMLTextBuilder().WriteAttribute(aMaxlength, Edit().MaxLength());
}

void TcxCustomWebEditRenderer::WriteReadOnly() {
  if (Edit().ReadOnly()) HTMLTextBuilder().WriteAttribute(aReadonly);
}

void TcxCustomWebEditRenderer::WriteSizeAttribute() {
  // Recomputed from the pixel width, so it follows a later width change: a width of 124 with
  // borders of 4 and characters of 6 gives 20.
  HTMLTextBuilder().WriteAttribute(aSize, Edit().Size());
}

// The four empty overrides work because the inherited WriteHTML still calls them and they add
// nothing to the tag.
void TcxCustomWebEditNS4Renderer::WriteDefaultStyleClass() {}

void TcxCustomWebEditNS4Renderer::WriteSize() {}

void TcxCustomWebEditNS4Renderer::WritePosition() {}

void TcxCustomWebEditNS4Renderer::WriteZIndex() {}

}  // namespace qs
