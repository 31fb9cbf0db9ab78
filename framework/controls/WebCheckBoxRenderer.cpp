/*
 * Writes the check box as HTML in two layouts, a div for browsers in general and a table for
 * Netscape 4. Both WriteHTML methods drive the same small attribute writers, and the layouts
 * differ in the element that is open when each writer is called. The state comes from the check
 * box at the time of writing: its posted value, check mark and caption.
 */
#include "framework/controls/WebCheckBoxRenderer.h"

#include <string>

#include "framework/controls/Messages.h"
#include "framework/controls/WebCheckBox.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebCheckBoxRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebCheckBoxRenderer, TcxWebComponentRendererMeta>
      info("TcxCustomWebCheckBoxRenderer", "cxWebStdCtrls",
           &TcxWebFormControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebCheckBoxNS4Renderer::StaticClass() {
  // The one-browser metaclass ties this renderer to Netscape 4, while the class reference below
  // names the general check box renderer as its parent.
  static const TcxWebRendererClassOf<TcxCustomWebCheckBoxNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebCheckBoxNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebCheckBoxRenderer::StaticClass());
  return info;
}

TcxCustomWebCheckBox& TcxCustomWebCheckBoxRenderer::CheckBox() const {
  return ComponentAs<TcxCustomWebCheckBox>();
}

// An attribute belongs to the tag opened last, so the order of calls decides where it lands.
// Everything from nowrap to the z-index goes on the div; once the input tag is begun, the name and
// the following attributes go on the input. Moving a call across that line moves its attribute to
// the other element.
void TcxCustomWebCheckBoxRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagDiv, true, false);
  builder.WriteAttribute(aNowrap);
  WriteDefaultStyleClass();
  WriteHint();
  WriteEventAttributes();
  WriteCustomAttributes();
  WriteCustomStyles();
  WritePosition();
  WriteZIndex();
  builder.WriteSingleTag(TcxHTMLTagInput, false, false);
  WriteName();
  WriteDisabled();
  WriteType();
  WriteValue();
  WriteChecked();
  WriteTabIndex();
  builder.WriteText(msg::controls::kNoBreakSpace + CheckBox().Caption(), false, false);
  builder.WriteEndTag(TcxHTMLTagDiv, false, true);
}

void TcxCustomWebCheckBoxRenderer::WriteType() {
  HTMLTextBuilder().WriteAttribute(aType, "checkbox");
}

void TcxCustomWebCheckBoxRenderer::WriteValue() {
  HTMLTextBuilder().WriteAttribute(aValue, CheckBox().PostedValue());
}

void TcxCustomWebCheckBoxRenderer::WriteChecked() {
  // In HTML the mere presence of this attribute checks the box, whatever its value, so an
  // unchecked box must leave it out altogether.
  if (CheckBox().Checked()) HTMLTextBuilder().WriteAttribute(aChecked);
}

void TcxCustomWebCheckBoxNS4Renderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebCheckBox& box = CheckBox();
  // The hint, custom attributes and custom styles have to come before the row is begun, while the
  // table is still the element being written.
  WriteBeginLayoutTable();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  builder.WriteSingleTag(TcxHTMLTagInput, false, false);
  WriteName();
  // Unlike in the div layout, the style class and the events are written after the input tag is
  // begun and so apply to the input alone.
  WriteDefaultStyleClass();
  WriteDisabled();
  WriteEventAttributes();
  WriteType();
  WriteValue();
  WriteChecked();
  WriteTabIndex();
  builder.WriteEndTag(TcxHTMLTagTd, false, false);
  builder.WriteBeginTag(TcxHTMLTagTd, false, false);
  // Must directly follow the start of the second cell, before the caption text, to reach that
  // cell.
  WriteLayoutCellAttributes("center", box.Height());
  builder.WriteText(msg::controls::kNoBreakSpace + box.Caption(), false, false);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

}  // namespace qs
