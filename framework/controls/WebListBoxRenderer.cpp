/*
 * Renders a list box as an HTML select element, with a reduced form for Netscape 4. WriteHTML
 * drives the whole output: it opens the select tag, lets the small Write methods add attributes
 * and then styles to it, writes one option per item and closes the tag. Those steps are virtual,
 * so the Netscape 4 renderer inherits the sequence and changes the result by overriding two of
 * them with empty bodies.
 */
#include "framework/controls/WebListBoxRenderer.h"

#include "framework/controls/WebListBox.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebListBoxRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebListBoxRenderer, TcxWebComponentRendererMeta> info(
      "TcxCustomWebListBoxRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebListBoxNS4Renderer::StaticClass() {
  // The meta class ties this renderer to the one browser class TcxWebBrowserNS4; the general
  // renderer above uses the plain meta class instead.
  static const TcxWebRendererClassOf<TcxCustomWebListBoxNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebListBoxNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebListBoxRenderer::StaticClass());
  return info;
}

TcxCustomWebListBox& TcxCustomWebListBoxRenderer::ListBox() const {
  return ComponentAs<TcxCustomWebListBox>();
}

void TcxCustomWebListBoxRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagSelect, true, true);
  WriteName();
  WriteDefaultStyleClass();
  WriteDisabled();
  WriteMultiple();
  WriteSizeAttribute();
  WriteEventAttributes();
  WriteHint();
  WriteTabIndex();
  WriteCustomAttributes();
  WriteCustomStyles();
  WritePosition();
  WriteSize();
  WriteZIndex();
  // Everything that belongs to the select's start tag must be written by now, because the first
  // option tag ends its attributes.
  const TcxWebListItems& items = *ListBox().Items();
  for (int i = 0; i < items.Count(); ++i) {
    builder.WriteBeginTag(TcxHTMLTagOption, true, false);
    // Both attributes go into the option's start tag, so they have to come before the text.
    WriteItemSelected(i);
    WriteItemValue(i);
    builder.WriteText(items.Items(i)->Text(), false, false);
    builder.WriteEndTag(TcxHTMLTagOption, false, true);
  }
  builder.WriteEndTag(TcxHTMLTagSelect, true, true);
}

void TcxCustomWebListBoxRenderer::WriteItemValue(int index) {
  HTMLTextBuilder().WriteAttribute(aValue, ListBox().Items()->Items(index)->Value());
}

void TcxCustomWebListBoxRenderer::WriteMultiple() {
  if (ListBox().MultiSelect()) HTMLTextBuilder().WriteAttribute(aMultiple);
}

void TcxCustomWebListBoxRenderer::WriteItemSelected(int index) {
  if (ListBox().Items()->Items(index)->Selected()) HTMLTextBuilder().WriteAttribute(aSelected);
}

// The HTML attribute size counts visible rows. The width is a style and goes through WriteSize, a
// separate step despite the similar name.
void TcxCustomWebListBoxRenderer::WriteSizeAttribute() {
  HTMLTextBuilder().WriteAttribute(aSize, ListBox().Size());
}

void TcxCustomWebListBoxRenderer::WriteSize() {
  HTMLTextBuilder().WriteStyleAttribute(saWidth, ListBox().Width());
}

// The inherited WriteHTML still calls this step; the empty body is what leaves the style class
// out.
void TcxCustomWebListBoxNS4Renderer::WriteDefaultStyleClass() {}

void TcxCustomWebListBoxNS4Renderer::WriteSize() {}

}  // namespace qs
