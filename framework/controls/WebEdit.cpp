/*
 * Implements a text input whose pixel size derives from its font. The measured character width and
 * line height are the shared state: size in characters converts to and from pixel width through
 * the first, and the height limits and minimum width come from the second. They must therefore be
 * measured before any size is set or any bounds are applied, at construction and after each style
 * change. The text lives in the inherited caption; it is registered as a value under the component
 * name and read back from the value list under the same name.
 */
#include "framework/controls/WebEdit.h"

#include <cstdint>

#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebEditRenderer.h"
#include "framework/intf/Rect.h"
#include "framework/render/TextMeasurement.h"

namespace qs {
namespace {

constexpr int kDefaultBorder = 4;
constexpr int kInitialSize = 20;

// value × 1.35 to the nearest integer, a half to the even neighbour, in exact decimal.
int TimesOnePointThirtyFive(int value) {
  // Hundredths in 64 bits keep the product exact and free of overflow. 22 gives 2970, so 29 with
  // rest 70, rounded up to 30; 10 gives 1350, a half after the odd 13, so 14; 30 gives 4050, a
  // half after the even 40, so 40.
  const int64_t hundredths = int64_t{value} * 135;
  int64_t whole = hundredths / 100;
  const int64_t rest = hundredths % 100;
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return ClampCoordinate(whole);
}

}  // namespace

const TClassInfo& TcxCustomWebEdit::StaticClass() {
  static const TClass<TcxCustomWebEdit> info("TcxCustomWebEdit", "cxWebStdCtrls",
                                             &TcxWebFormControl::StaticClass());
  return info;
}

TcxCustomWebEdit::TcxCustomWebEdit(TComponent* owner) : TcxWebFormControl(owner) {
  SetText(Name());
  // Has to come before SetSize, which multiplies by charWidth_ and would otherwise use the initial
  // 6.
  MeasureFont();
  SetSize(kInitialSize);
}

void TcxCustomWebEdit::SetMaxLength(int value) {
  // Clamping before the comparison means that -5 on a field already at -1 counts as no change and
  // does not call Changed.
  if (value < -1) value = -1;
  if (value == maxLength_) return;
  maxLength_ = value;
  Changed();
}

void TcxCustomWebEdit::SetPassword(bool value) {
  if (value == password_) return;
  password_ = value;
  Changed();
}

void TcxCustomWebEdit::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  Changed();
}

int TcxCustomWebEdit::Size() const {
  // The division drops a partial character: with borders of 4 and characters 6 wide, widths 124 to
  // 129 all give 20.
  return (Width() - GetBorderWidth()) / charWidth_;
}

void TcxCustomWebEdit::SetSize(int value) {
  // The inverse of Size: 20 characters of 6 pixels plus borders of 4 make 124. The sum is formed
  // in 64 bits so that a huge value reaches ClampCoordinate without overflowing.
  SetWidth(ClampCoordinate(int64_t{GetBorderWidth()} + int64_t{value} * charWidth_));
}

std::string TcxCustomWebEdit::Text() const {
  return Caption();
}

void TcxCustomWebEdit::SetText(std::string value) {
  SetCaption(std::move(value));
}

void TcxCustomWebEdit::MeasureFont() {
  charWidth_ = GetAverageCharWidth(GetFont());
  lineHeight_ = GetFontLineHeight(GetFont());
}

int TcxCustomWebEdit::GetDefaultBorderWidth() const {
  return kDefaultBorder;
}

int TcxCustomWebEdit::GetDefaultBorderHeight() const {
  return kDefaultBorder;
}

int TcxCustomWebEdit::GetMaxHeight() const {
  return GetBorderHeight() + lineHeight_;
}

int TcxCustomWebEdit::GetMinHeight() const {
  return GetBorderHeight() + lineHeight_;
}

int TcxCustomWebEdit::GetMinWidth() const {
  return TimesOnePointThirtyFive(GetMaxHeight());
}

void TcxCustomWebEdit::StyleChanged(TcxWebStyleItem* item) {
  // The height limits and the minimum width read lineHeight_, so the inherited call must find the
  // new font's measure already in place.
  MeasureFont();
  TcxWebFormControl::StyleChanged(item);
}

void TcxCustomWebEdit::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebEditRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebEditNS4Renderer::StaticClass());
}

void TcxCustomWebEdit::RegisterValues() {
  GetValuesHelper().AddValue(Name(), Text());
}

void TcxCustomWebEdit::ApplyValues() {
  SetText(ValueList().Values(Name()));
}

const TClassInfo& TcxWebEdit::StaticClass() {
  using C = TcxWebEdit;
  static const TClass<C> info("TcxWebEdit", "cxWebStdCtrls", &TcxCustomWebEdit::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Integer("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(-1);
                                p.Bool("Password", &C::Password, &C::SetPassword).Default(false);
                                p.Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
                                // Not stored because it is computed from Width and the font; it
                                // has no field of its own.
                                p.Integer("Size", &C::Size, &C::SetSize).Stored(false);
                                // Whether the text is stored is asked per object, since it depends
                                // on the current Password.
                                p.String("Text", &C::Text, &C::SetText).Stored(&C::IsTextStored);
                              });
  return info;
}

}  // namespace qs
