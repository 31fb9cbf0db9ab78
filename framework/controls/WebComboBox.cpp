/*
 * Turns the list box into a drop-down list of one fixed row. The overrides of ItemIndex and
 * ClampItemIndex keep an item selected whenever there are items, both on reading and on setting.
 * On a post, RegisterValues adds the line for the control and ApplyValues looks up the posted
 * value and sets the index. The row and border measures feed GetMaxHeight.
 */
#include "framework/controls/WebComboBox.h"

#include <algorithm>

#include "framework/controls/WebComboBoxRenderer.h"
#include "framework/controls/WebComponentHelpers.h"
#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

constexpr int kDefaultBorder = 4;

}  // namespace

const TClassInfo& TcxCustomWebComboBox::StaticClass() {
  static const TClass<TcxCustomWebComboBox> info("TcxCustomWebComboBox", "cxWebStdCtrls",
                                                 &TcxCustomWebListBox::StaticClass());
  return info;
}

TcxCustomWebComboBox::TcxCustomWebComboBox(TComponent* owner) : TcxCustomWebListBox(owner) {
  // A virtual call made inside the list box's constructor cannot reach the overrides of this
  // class, such as MeasureItemHeight, so the font is measured once more here.
  MeasureFont();
  SetSize(1);
}

int TcxCustomWebComboBox::ItemIndex() const {
  if (Items()->Count() == 0) return -1;
  // An inherited index of -1 is reported as 0.
  return std::max(TcxCustomWebListBox::ItemIndex(), 0);
}

int TcxCustomWebComboBox::ClampItemIndex(int value) const {
  const int count = Items()->Count();
  // With three items, -1 becomes 0 and 7 becomes 2. The empty list is handled apart because
  // std::clamp is undefined when the upper bound, here -1, lies below the lower one.
  return count == 0 ? -1 : std::clamp(value, 0, count - 1);
}

int TcxCustomWebComboBox::MinRows() const {
  return 1;
}

int TcxCustomWebComboBox::MeasureItemHeight() const {
  return TcxCustomWebListBox::MeasureItemHeight() + 1;
}

int TcxCustomWebComboBox::GetDefaultBorderWidth() const {
  return kDefaultBorder;
}

int TcxCustomWebComboBox::GetDefaultBorderHeight() const {
  return kDefaultBorder;
}

int TcxCustomWebComboBox::GetMaxHeight() const {
  // With a border height of 4 and an item height of 17 the limit is 21.
  return GetBorderHeight() + ItemHeight();
}

void TcxCustomWebComboBox::RegisterRenderers() {
  // Calls the form control's version and skips the list box's, which keeps the list box renderers
  // from being added for a combo box.
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxWebComboBoxRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxWebComboBoxNS4Renderer::StaticClass());
}

void TcxCustomWebComboBox::RegisterValues() {
  GetValuesHelper().AddValue(Name(), "");
}

void TcxCustomWebComboBox::ApplyValues() {
  try {
    SetItemIndex(Items()->IndexOfValue(ValueList().Values(Name())));
  } catch (const EConvertError&) {
    // A value the list cannot take leaves the selection as it was.
  }
}

const TClassInfo& TcxWebComboBox::StaticClass() {
  using C = TcxWebComboBox;
  static const TClass<C> info("TcxWebComboBox", "cxWebStdCtrls",
                              &TcxCustomWebComboBox::StaticClass(), [](TPropertyTable<C>& p) {
                                p.Integer("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
                                p.Object("Items", &C::Items, &C::SetItems);
                                p.Event("OnChange", &C::OnChange, &C::SetOnChange);
                              });
  return info;
}

}  // namespace qs
