#include "framework/controls/ControlRenderer.h"

#include "framework/controls/LayoutPositioning.h"
#include "framework/controls/Messages.h"
#include "framework/controls/WebControl.h"
#include "framework/intf/Rect.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Format.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxWebControlRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebControlRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebControlRenderer", "cxWebControls", &TcxWebComponentRenderer::StaticClass());
  return info;
}

namespace {

// The client data of the control's page (its origin for absolute positions), or nullptr.
IcxWebClientData* PageClientData(const TcxWebControl& control) {
  return As<IcxWebClientData>(FindPageModule(control.GetParent()));
}

// Name=Value entries written with the format, each value looked up by its entry's name.
template <class Write>
void WriteEntries(TStrings& entries, const char* format, Write write) {
  // The value comes from a lookup by name, not from the entry itself, so two entries with the same
  // name are both written, each with the one value the lookup finds.
  for (int i = 0; i < entries.Count(); ++i) {
    std::string name = entries.Names(i);
    write(Format(format, {name, entries.Values(name)}));
  }
}

}  // namespace

TcxWebControl& TcxWebControlRenderer::Control() const {
  return ComponentAs<TcxWebControl>();
}

TcxWebPositioningType TcxWebControlRenderer::GetPositioningType() const {
  return ControlPositioningType(Control());
}

void TcxWebControlRenderer::WriteCustomAttributes() {
  WriteEntries(Control().Attributes(), msg::controls::kCustomAttribute,
               [this](const std::string& text) { HTMLTextBuilder().WriteAttributeText(text); });
}

void TcxWebControlRenderer::WriteCaption() {
  HTMLTextBuilder().WriteText(Control().Caption(), true, true);
}

void TcxWebControlRenderer::WriteDisabled() {
  // The attribute has no value: its mere presence disables an HTML element, so an enabled control
  // must write nothing at all.
  if (!Control().Enabled()) HTMLTextBuilder().WriteAttribute(aDisabled);
}

void TcxWebControlRenderer::WriteHint() {
  TcxWebControl& control = Control();
  if (control.ShowHint() && !control.Hint().empty())
    HTMLTextBuilder().WriteAttribute(aTitle, control.Hint());
}

void TcxWebControlRenderer::WriteName() {
  // The same component name serves as name here and as id in WriteID; browsers post a field under
  // its name, while scripts and labels refer to the id.
  HTMLTextBuilder().WriteAttribute(aName, Control().Name());
}

void TcxWebControlRenderer::WriteID() {
  HTMLTextBuilder().WriteAttribute(aId, Control().Name());
}

void TcxWebControlRenderer::WritePopupMenuEvent() {
  const TcxWebControl& control = Control();
  HTMLTextBuilder().WriteEventAttribute(control.PopupMenuEvent(), control.PopupMenuScript());
}

void TcxWebControlRenderer::WritePosition() {
  if (GetPositioningType() != cxptAbsolute) return;
  TcxWebControl& control = Control();
  IcxWebClientData* page = PageClientData(control);
  // The page's scroll offsets are posted by the browser: any int.
  int top = ClampCoordinate(int64_t{control.Top()} + (page != nullptr ? page->GetTopPos() : 0));
  int left = ClampCoordinate(int64_t{control.Left()} + (page != nullptr ? page->GetLeftPos() : 0));
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteStyleAttribute(saTop, top);
  builder.WriteStyleAttribute(saLeft, left);
  builder.WriteStyleAttribute(saPosition, "absolute");
}

void TcxWebControlRenderer::WriteSize() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteStyleAttribute(saHeight, Control().Height());
  builder.WriteStyleAttribute(saWidth, Control().Width());
}

void TcxWebControlRenderer::WriteCustomStyles() {
  WriteEntries(Control().StyleAttributes(), msg::controls::kCustomStyle,
               [this](const std::string& text) { HTMLTextBuilder().WriteStyleText(text); });
}

void TcxWebControlRenderer::WriteTabIndex() {
  TcxWebTabOrder order = Control().TabOrder();
  // TabOrder counts from 0 and tabindex from 1, so order 0 gives 1. The value -1 must be left out,
  // since adding one would write tabindex 0.
  if (order != -1) HTMLTextBuilder().WriteAttribute(aTabindex, order + 1);
}

void TcxWebControlRenderer::WriteZIndex() {
  if (GetPositioningType() == cxptAbsolute)
    HTMLTextBuilder().WriteStyleAttribute(saZIndex, Control().ZIndex());
}

void TcxWebControlRenderer::WriteBeginLayoutTable() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagTable, true, true);
  builder.WriteAttribute(aBorder, 0);
  builder.WriteAttribute(aCellpadding, 0);
  builder.WriteAttribute(aCellspacing, 0);
  WriteID();
}

void TcxWebControlRenderer::WriteLayoutCellAttributes(std::string_view valign, int height) {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  WriteDefaultStyleClass();
  builder.WriteAttribute(aAlign, "left");
  builder.WriteAttribute(aValign, valign);
  builder.WriteAttribute(aHeight, height);
  builder.WriteAttribute(aWidth, Control().Width());
}

}  // namespace qs
