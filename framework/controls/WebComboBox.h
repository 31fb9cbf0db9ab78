// TcxCustomWebComboBox: a drop-down list (a select element of one row) that always shows one
// selected item; TcxWebComboBox publishes its properties. The browser posts the selected
// option's value, which becomes ItemIndex with the page's values.
//
//   auto* combo = page->Create<TcxWebComboBox>("ComboBox1");
//   combo->SetParent(page);
//   combo->Items()->Add()->SetText("First");
//   combo->SetItemIndex(-1);   // with items: the first one
//   // <select name="ComboBox1" size="1" ...>
//   //   <option selected value="0">First</option>
//   // </select>
#pragma once

#include "framework/controls/WebListBox.h"

namespace qs {

class TcxCustomWebComboBox : public TcxCustomWebListBox {
  QS_CLASS(TcxCustomWebComboBox)
 public:
  // An empty combo box of 100 pixels and one row.
  explicit TcxCustomWebComboBox(TComponent* owner);

  // -1 without items; else the selected item, the first one when none is selected (as the
  // browser shows it).
  int ItemIndex() const override;
  // One row.
  int MinRows() const override;

  // 4 pixels each, when the style assigns no border widths.
  int GetDefaultBorderWidth() const override;
  int GetDefaultBorderHeight() const override;
  // One row and the borders: the height is fixed.
  int GetMaxHeight() const override;
  // The combo box renderers (every browser, Netscape 4).
  void RegisterRenderers() override;
  // The line Name=.
  void RegisterValues() override;
  // ItemIndex := the index of the posted value; a value no item has selects the first item.
  void ApplyValues() override;

 protected:
  // One pixel taller than a list box's row.
  int MeasureItemHeight() const override;
  // 0..count - 1 with items (so -1 selects the first), -1 without.
  int ClampItemIndex(int value) const override;
};

// A combo box with its properties published.
class TcxWebComboBox : public TcxCustomWebComboBox {
  QS_CLASS(TcxWebComboBox)
 public:
  using TcxCustomWebComboBox::TcxCustomWebComboBox;
};

}  // namespace qs
