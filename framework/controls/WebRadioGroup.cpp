/*
 * Implements a radio group whose height follows from its items: a change to the list updates the
 * bounds, and the minimum and maximum height are both the item count times the item height. The
 * chosen index is stored as given and limited only when read. On a post, ApplyValues turns the
 * posted item text back into an index, and the click action calls Click, which runs the handler if
 * there is one.
 */
#include "framework/controls/WebRadioGroup.h"

#include <algorithm>

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebRadioGroupRenderer.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/Exceptions.h"

namespace qs {

const TClassInfo& TcxCustomWebRadioGroup::StaticClass() {
  using C = TcxCustomWebRadioGroup;
  static const TClass<C> info("TcxCustomWebRadioGroup", "cxWebStdCtrls",
                              &TcxWebFormControl::StaticClass(), [](TPropertyTable<C>& p) {
                                p.Object("Items", &C::Items, &C::SetItems);
                                p.Event("OnClick", &C::OnClick, &C::SetOnClick);
                              });
  return info;
}

TcxCustomWebRadioGroup::TcxCustomWebRadioGroup(TComponent* owner)
    : TcxWebFormControl(owner),
      items_(std::make_unique<TStringList>()),
      lineHeight_(GetTextHeight(msg::controls::kLineHeightText, GetFont())) {
  // Set before the group is handed out, so each later change to the items resizes it.
  items_->SetOnChange([this](TStrings&) { UpdateBounds(); });
  SetBounds(Left(), Top(), Height(), 100);
}

int TcxCustomWebRadioGroup::ItemIndex() const {
  // The stored index may lie outside the list. With 3 items a stored 5 reads as 2, and with none
  // the range shrinks to -1, so -1 is returned. Because the stored value stays untouched, an index
  // set before the items are there takes effect once they are.
  return std::clamp(itemIndex_, -1, items_->Count() - 1);
}

void TcxCustomWebRadioGroup::SetItemIndex(int value) {
  // Compares with the stored index, not with the limited one that ItemIndex returns.
  if (value == itemIndex_) return;
  itemIndex_ = value;
  Changed();
}

int TcxCustomWebRadioGroup::ItemHeight() const {
  return GlyphLineHeight(lineHeight_);
}

void TcxCustomWebRadioGroup::Click() {
  if (onClick_) onClick_(this);
}

int TcxCustomWebRadioGroup::GetMaxHeight() const {
  return items_->Count() * ItemHeight();
}

int TcxCustomWebRadioGroup::GetMinHeight() const {
  // An equal minimum and maximum leave the height no freedom: 3 items of 20 pixels make 60.
  return GetMaxHeight();
}

void TcxCustomWebRadioGroup::StyleChanged(TcxWebStyleItem* item) {
  // Measured again before the base class reacts, so that an ItemHeight read during that call
  // already uses the new font.
  lineHeight_ = GetTextHeight(msg::controls::kLineHeightText, GetFont());
  TcxWebFormControl::StyleChanged(item);
}

void TcxCustomWebRadioGroup::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebRadioGroupRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebRadioGroupNS4Renderer::StaticClass());
}

void TcxCustomWebRadioGroup::RegisterEvents() {
  TcxWebFormControl::RegisterEvents();
  // The handler has to be assigned before registration. RegisterScripts tests the same condition,
  // since the event needs the post-back script on the page.
  if (onClick_) AddPostBackEvent(eOnClick, msg::controls::kButtonClickScript);
}

void TcxCustomWebRadioGroup::RegisterScripts() {
  TcxWebFormControl::RegisterScripts();
  if (onClick_) GetScriptsHelper().AddScript(TcxWebPostBackScript::StaticClass());
}

void TcxCustomWebRadioGroup::RegisterActions() {
  TcxWebFormControl::RegisterActions();
  RegisterDefaultActions(msg::controls::kClickAction, [this] { Click(); });
}

void TcxCustomWebRadioGroup::RegisterValues() {
  GetValuesHelper().AddValue(Name(), "");
}

void TcxCustomWebRadioGroup::ApplyValues() {
  try {
    // The posted value is the item's text. IndexOf gives -1 for a text that is not in the list,
    // which leaves nothing chosen.
    SetItemIndex(items_->IndexOf(ValueList().Values(Name())));
  } catch (const EConvertError&) {
    // A posted choice the group cannot convert is no reason to fail the post.
  }
}

const TClassInfo& TcxWebRadioGroup::StaticClass() {
  using C = TcxWebRadioGroup;
  static const TClass<C> info("TcxWebRadioGroup", "cxWebStdCtrls",
                              &TcxCustomWebRadioGroup::StaticClass(), [](TPropertyTable<C>& p) {
                                // The default equals the index for no choice, so a group without a
                                // choice has nothing to stream for this property.
                                p.Integer("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
                              });
  return info;
}

}  // namespace qs
