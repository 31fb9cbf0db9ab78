/*
 * Writes a radio group as HTML for the browser being served. Both WriteHTML methods walk the
 * group's Items once and build each input from the same helpers for name, type, value and checked
 * state, so the two layouts differ only in the markup around the inputs. Attribute calls apply to
 * the tag begun just before them, which fixes the order of the calls. The renderers keep no state
 * of their own and read the group afresh on each call.
 */
#include "framework/controls/WebRadioGroupRenderer.h"

#include <string>

#include "framework/controls/Messages.h"
#include "framework/controls/WebRadioGroup.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebRadioGroupRenderer::StaticClass() {
  // Built on the first call; the parent's StaticClass runs as an argument, so the parent's class
  // info exists before this one.
  static const TcxWebRendererClassOf<TcxCustomWebRadioGroupRenderer, TcxWebComponentRendererMeta>
      info("TcxCustomWebRadioGroupRenderer", "cxWebStdCtrls",
           &TcxWebFormControlRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxCustomWebRadioGroupNS4Renderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebRadioGroupNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxCustomWebRadioGroupNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebRadioGroupRenderer::StaticClass());
  return info;
}

TcxCustomWebRadioGroup& TcxCustomWebRadioGroupRenderer::RadioGroup() const {
  return ComponentAs<TcxCustomWebRadioGroup>();
}

void TcxCustomWebRadioGroupRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebRadioGroup& group = RadioGroup();
  builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
  builder.WriteAttribute(aNowrap);
  WriteDefaultStyleClass();
  // The handlers go on the div, once for the whole group; the Netscape 4 renderer repeats them on
  // every input instead.
  WriteEventAttributes();
  WriteCustomAttributes();
  WriteCustomStyles();
  WritePosition();
  WriteSize();
  WriteZIndex();
  const TStrings& items = *group.Items();
  for (int i = 0; i < items.Count(); ++i) {
    builder.WriteSingleTag(TcxHTMLTagInput, false, false);
    builder.WriteAttribute(aId, group.Name() + "_" + items.Strings(i));
    WriteName();
    WriteType();
    WriteDisabled();
    WriteItemValue(i);
    WriteItemChecked(i);
    WriteTabIndex();
    builder.WriteText(items.Strings(i), false, false);
    builder.WriteSingleTag(TcxHTMLTagBr, false, true);
  }
  builder.WriteEndTag(TcxHTMLTagDiv, true, true);
}

void TcxCustomWebRadioGroupRenderer::WriteType() {
  HTMLTextBuilder().WriteAttribute(aType, "radio");
}

// The group finds the posted item by its text, so the value has to match the line in Items. Both
// layouts call this, so an override changes both.
void TcxCustomWebRadioGroupRenderer::WriteItemValue(int index) {
  HTMLTextBuilder().WriteAttribute(aValue, RadioGroup().Items()->Strings(index));
}

void TcxCustomWebRadioGroupRenderer::WriteItemChecked(int index) {
  // With nothing checked ItemIndex is -1, which equals no loop index, so no input gets the
  // attribute.
  if (index == RadioGroup().ItemIndex()) HTMLTextBuilder().WriteAttribute(aChecked);
}

void TcxCustomWebRadioGroupNS4Renderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebRadioGroup& group = RadioGroup();
  const TStrings& items = *group.Items();
  WriteBeginLayoutTable();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  for (int i = 0; i < items.Count(); ++i) {
    builder.WriteBeginTag(TcxHTMLTagTr, true, true);
    builder.WriteBeginTag(TcxHTMLTagTd, true, false);
    builder.WriteSingleTag(TcxHTMLTagInput, false, false);
    WriteName();
    WriteDefaultStyleClass();
    WriteDisabled();
    WriteEventAttributes();
    WriteType();
    WriteItemValue(i);
    WriteItemChecked(i);
    WriteTabIndex();
    builder.WriteEndTag(TcxHTMLTagTd, false, false);
    builder.WriteBeginTag(TcxHTMLTagTd, false, false);
    // The division is reached only with at least one item. It drops the remainder: a height of 50
    // with 3 items gives cells of 16.
    WriteLayoutCellAttributes("center", group.Height() / items.Count());
    builder.WriteText(msg::controls::kNoBreakSpace + items.Strings(i), false, false);
    builder.WriteEndTag(TcxHTMLTagTd, false, true);
    builder.WriteEndTag(TcxHTMLTagTr, true, true);
  }
  // Closes the table begun by WriteBeginLayoutTable, also when there are no rows.
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

}  // namespace qs
