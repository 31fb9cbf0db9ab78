/*
 * Implements a check box whose state survives a round trip through the browser. RegisterValues
 * announces an empty line under the control's name, the post may fill it, and ApplyValues turns an
 * empty or filled line into the check mark through SetChecked. Clicks take a separate path: the
 * event and script are registered when a handler is assigned, and the posted action ends in Click.
 * The height limits rest on a cached line height, which has to be measured again whenever the
 * style changes.
 */
#include "framework/controls/WebCheckBox.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebCheckBoxRenderer.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/TextMeasurement.h"

namespace qs {
namespace {

// The pixels between the glyph's margin and the caption.
constexpr int kCaptionMargin = 2;

}  // namespace

const TClassInfo& TcxCustomWebCheckBox::StaticClass() {
  using C = TcxCustomWebCheckBox;
  static const TClass<C> info("TcxCustomWebCheckBox", "cxWebStdCtrls",
                              &TcxWebFormControl::StaticClass(), [](TPropertyTable<C>& p) {
                                PublishCaption(p);
                                // The default must stay equal to the width of 150 set in the
                                // constructor.
                                p.Integer("Width", &C::Width, &C::SetWidth).Default(150);
                                p.String("Value", &C::Value, &C::SetValue);
                                p.Event("OnClick", &C::OnClick, &C::SetOnClick);
                              });
  return info;
}

// The line height is measured in the initialiser list, before SetBounds runs, because GlyphHeight,
// and with it both height limits, is computed from it.
TcxCustomWebCheckBox::TcxCustomWebCheckBox(TComponent* owner)
    : TcxWebFormControl(owner),
      lineHeight_(GetTextHeight(msg::controls::kLineHeightText, GetFont())) {
  SetBounds(Left(), Top(), Height(), 150);
}

void TcxCustomWebCheckBox::SetChecked(bool value) {
  // Changed runs just for a real change, so a post that repeats the current state goes unreported.
  if (value == checked_) return;
  checked_ = value;
  Changed();
}

std::string TcxCustomWebCheckBox::PostedValue() const {
  // The result must not be empty, because ApplyValues takes an empty posted value for an unchecked
  // box.
  return value_.empty() ? msg::controls::kCheckBoxDefaultValue : value_;
}

void TcxCustomWebCheckBox::Click() {
  if (onClick_) onClick_(this);
}

int TcxCustomWebCheckBox::GlyphHeight() const {
  return GlyphLineHeight(lineHeight_);
}

int TcxCustomWebCheckBox::GetMaxHeight() const {
  return GlyphHeight();
}

int TcxCustomWebCheckBox::GetMinHeight() const {
  return GlyphHeight();
}

// A caption measured at 40 pixels needs 42 plus the width of the box and its glyph margin.
int TcxCustomWebCheckBox::GetMinWidth() const {
  return GetTextWidth(Caption(), GetFont()) + CheckBoxWidth() + kCheckBoxGlyphMargin +
         kCaptionMargin;
}

void TcxCustomWebCheckBox::StyleChanged(TcxWebStyleItem* item) {
  // Measuring comes first because the inherited call applies the bounds again and would otherwise
  // use limits from the previous font.
  lineHeight_ = GetTextHeight(msg::controls::kLineHeightText, GetFont());
  TcxWebFormControl::StyleChanged(item);
}

void TcxCustomWebCheckBox::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebCheckBoxRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebCheckBoxNS4Renderer::StaticClass());
}

void TcxCustomWebCheckBox::RegisterEvents() {
  TcxWebFormControl::RegisterEvents();
  if (onClick_) AddPostBackEvent(eOnClick, msg::controls::kButtonClickScript);
}

void TcxCustomWebCheckBox::RegisterScripts() {
  TcxWebFormControl::RegisterScripts();
  if (onClick_) GetScriptsHelper().AddScript(TcxWebPostBackScript::StaticClass());
}

void TcxCustomWebCheckBox::RegisterActions() {
  TcxWebFormControl::RegisterActions();
  // Registered with or without a handler; Click does nothing when none is assigned.
  RegisterDefaultActions(msg::controls::kClickAction, [this] { Click(); });
}

void TcxCustomWebCheckBox::RegisterValues() {
  GetValuesHelper().AddValue(Name(), "");
}

void TcxCustomWebCheckBox::ApplyValues() {
  // Browsers send nothing for an unchecked box, so the line keeps its empty text and the mark is
  // cleared. The text itself does not matter: "true" and a custom Value both check the box.
  SetChecked(!ValueList().Values(Name()).empty());
}

const TClassInfo& TcxWebCheckBox::StaticClass() {
  using C = TcxWebCheckBox;
  // Checked is published here and not in the base class, so other descendants of the base can
  // leave it out of their properties.
  static const TClass<C> info(
      "TcxWebCheckBox", "cxWebStdCtrls", &TcxCustomWebCheckBox::StaticClass(),
      [](TPropertyTable<C>& p) { p.Bool("Checked", &C::Checked, &C::SetChecked).Default(false); });
  return info;
}

}  // namespace qs
