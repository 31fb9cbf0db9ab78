#include "framework/controls/WebListBox.h"

#include <algorithm>
#include <cstdint>

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebListBoxRenderer.h"
#include "framework/intf/Rect.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/TextMeasurement.h"

namespace qs {
namespace {

constexpr int kDefaultBorder = 6;
constexpr int kInitialWidth = 100;
constexpr int kInitialSize = 5;

// The quotient rounded towards minus infinity and towards plus infinity (divisor > 0).
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return a / b + (a % b > 0 ? 1 : 0);
}

}  // namespace

const TClassInfo& TcxCustomWebListBox::StaticClass() {
  static const TClass<TcxCustomWebListBox> info("TcxCustomWebListBox", "cxWebStdCtrls",
                                                &TcxWebFormControl::StaticClass());
  return info;
}

TcxCustomWebListBox::TcxCustomWebListBox(TComponent* owner)
    : TcxWebFormControl(owner), items_(std::make_unique<TcxWebListItems>(*this)) {
  MeasureFont();
  SetWidth(kInitialWidth);
  SetSize(kInitialSize);
}

TcxCustomWebListBox::~TcxCustomWebListBox() = default;

void TcxCustomWebListBox::SetMultiSelect(bool value) {
  if (value == multiSelect_) return;
  multiSelect_ = value;
  Changed();
}

int TcxCustomWebListBox::Size() const {
  return (Height() - GetBorderHeight()) / itemHeight_;
}

void TcxCustomWebListBox::SetSize(int value) {
  const int rows = std::max(value, MinRows());
  SetHeight(ClampCoordinate(int64_t{GetBorderHeight()} + int64_t{rows} * itemHeight_));
}

int TcxCustomWebListBox::ItemIndex() const {
  if (multiSelect_) return -1;
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Items(i)->Selected()) return i;
  return -1;
}

void TcxCustomWebListBox::SetItemIndex(int value) {
  if (multiSelect_ || value == ItemIndex()) return;
  value = ClampItemIndex(value);
  if (value >= 0) {
    items_->Items(value)->SetSelected(true);
  } else if (const int current = ItemIndex(); current >= 0) {
    items_->Items(current)->SetSelected(false);
  }
  Change();
}

int TcxCustomWebListBox::ClampItemIndex(int value) const {
  return std::clamp(value, -1, items_->Count() - 1);
}

int TcxCustomWebListBox::MinRows() const {
  return 2;
}

void TcxCustomWebListBox::Change() {
  if (GetWebState().Contains(wcsCreating)) return;
  Changed();
  if (onChange_) onChange_(this);
}

int TcxCustomWebListBox::MeasureItemHeight() const {
  return GetTextHeight(msg::controls::kLineHeightText, GetFont()) + 1;
}

int TcxCustomWebListBox::GetDefaultBorderWidth() const {
  return kDefaultBorder;
}

int TcxCustomWebListBox::GetDefaultBorderHeight() const {
  return kDefaultBorder;
}

int TcxCustomWebListBox::GetMinHeight() const {
  return ClampCoordinate(int64_t{MinRows()} * itemHeight_ + GetBorderHeight());
}

void TcxCustomWebListBox::ConstrainBounds(int& left, int& top, int& height, int& width) {
  const int64_t border = GetBorderHeight();
  const int64_t rows = height > Height() ? CeilDiv(height - border, itemHeight_)
                                         : FloorDiv(height - border, itemHeight_);
  height = ClampCoordinate(border + rows * itemHeight_);
  TcxWebFormControl::ConstrainBounds(left, top, height, width);
}

void TcxCustomWebListBox::Loaded() {
  TcxWebFormControl::Loaded();
  UpdateBounds();
}

void TcxCustomWebListBox::StyleChanged(TcxWebStyleItem* item) {
  MeasureFont();
  TcxWebFormControl::StyleChanged(item);
}

void TcxCustomWebListBox::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebListBoxRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebListBoxNS4Renderer::StaticClass());
}

void TcxCustomWebListBox::RegisterEvents() {
  TcxWebFormControl::RegisterEvents();
  if (onChange_) AddPostBackEvent(eOnChange, msg::controls::kListChangeScript);
}

void TcxCustomWebListBox::RegisterScripts() {
  TcxWebFormControl::RegisterScripts();
  if (onChange_) GetScriptsHelper().AddScript(TcxWebPostBackScript::StaticClass());
}

void TcxCustomWebListBox::RegisterActions() {
  TcxWebFormControl::RegisterActions();
  RegisterDefaultActions(msg::controls::kChangeAction, [this] { Change(); });
}

void TcxCustomWebListBox::RegisterValues() {
  for (int i = 0; i < items_->Count(); ++i) GetValuesHelper().AddValue(Name(), "");
}

void TcxCustomWebListBox::ApplyValues() {
  items_->BeginUpdate();
  for (int i = 0; i < items_->Count(); ++i) items_->Items(i)->SetSelected(false);
  items_->EndUpdate();
  // The page put the posted values into the lines in the order it found them; each one found
  // selects its item and leaves the list, so the next line of the name becomes the first.
  TStrings& values = ValueList();
  const std::string& name = Name();
  for (int i = 0; i < values.Count();) {
    const std::string value = values.Values(name);
    if (values.Names(i) != name || value.empty()) {
      ++i;
      continue;
    }
    items_->Items(items_->IndexOfValue(value))->SetSelected(true);
    values.Delete(values.IndexOfName(name));
  }
}

const TClassInfo& TcxWebListBox::StaticClass() {
  using C = TcxWebListBox;
  static const TClass<C> info(
      "TcxWebListBox", "cxWebStdCtrls", &TcxCustomWebListBox::StaticClass(),
      [](TPropertyTable<C>& p) {
        p.Object("Items", &C::Items, &C::SetItems);
        p.Bool("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
        p.Integer("Size", &C::Size, &C::SetSize).Default(5).Stored(false);
        p.Event("OnChange", &C::OnChange, &C::SetOnChange);
      });
  return info;
}

}  // namespace qs
