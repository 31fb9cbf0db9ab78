// TcxCustomWebListBox: a list of options (a select element) whose height is a whole number of
// rows; TcxWebListBox publishes its properties. The browser posts the value of every selected
// option under the component name; they come back as the items' selection with the page's
// values. With an OnChange handler a change of the selection posts the page back.
//
//   auto* list = page->Create<TcxWebListBox>("ListBox1");
//   list->SetParent(page);
//   list->Items()->Add()->SetText("First");    // Value "0"
//   list->Items()->Add()->SetText("Second");   // Value "1"
//   list->SetItemIndex(1);
//   list->SetOnChange([](TObject*) { /* runs when the browser changed the selection */ });
//   // <select name="ListBox1" size="5" onchange="__doPostBack('ListBox1', 'CHANGE')" ...>
//   //   <option value="0">First</option>
//   //   <option selected value="1">Second</option>
//   // </select>
#pragma once

#include <memory>

#include "framework/controls/FormControl.h"
#include "framework/controls/WebListItems.h"

namespace qs {

class TcxCustomWebListBox : public TcxWebFormControl {
  QS_CLASS(TcxCustomWebListBox)
 public:
  // An empty single-select list of 100 pixels by 5 rows, measured in its font.
  explicit TcxCustomWebListBox(TComponent* owner);
  ~TcxCustomWebListBox() override;

  // The options; assigning copies them.
  TcxWebListItems* Items() const { return items_.get(); }
  void SetItems(const TcxWebListItems* items) { items_->Assign(items); }
  // True: any number of items can be selected.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  // The height in rows, the borders left out; setting it takes at least MinRows.
  int Size() const;
  void SetSize(int value);
  // The first selected item, or -1 (always -1 with MultiSelect). Setting it selects the item
  // (-1: deselects the selected one) and runs Change; nothing with MultiSelect or when it is
  // the current index.
  virtual int ItemIndex() const;
  virtual void SetItemIndex(int value);
  // Raised by Change.
  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  // The measured height of one row.
  int ItemHeight() const { return itemHeight_; }
  // The fewest rows the list shows: 2.
  virtual int MinRows() const;
  // Nothing while the page reads its post (wcsCreating); else Changed and OnChange.
  virtual void Change();

  // 6 pixels each, when the style assigns no border widths.
  int GetDefaultBorderWidth() const override;
  int GetDefaultBorderHeight() const override;
  // MinRows rows and the borders.
  int GetMinHeight() const override;
  // Snaps the height to whole rows (up when it grows, down when it shrinks), then the limits.
  void ConstrainBounds(int& left, int& top, int& height, int& width) override;
  // The inherited, then UpdateBounds.
  void Loaded() override;
  // Measures the new font, then re-applies the bounds.
  void StyleChanged(TcxWebStyleItem* item) override;
  // The list box renderers (every browser, Netscape 4).
  void RegisterRenderers() override;
  // The form-control events; then the post-back on eOnChange when OnChange is assigned.
  void RegisterEvents() override;
  // The form-control scripts; then TcxWebPostBackScript when OnChange is assigned.
  void RegisterScripts() override;
  // The actions "" and "CHANGE" run Change.
  void RegisterActions() override;
  // One empty line Name= per item: the browser posts one field per selected option.
  void RegisterValues() override;
  // Selects exactly the items whose values were posted; a posted value that no item has raises
  // EListError "List index out of bounds (-1)".
  void ApplyValues() override;

 protected:
  // The height of one row in the current font: that of "Wg" and one pixel.
  virtual int MeasureItemHeight() const;
  // Measures the row height again.
  void MeasureFont() { itemHeight_ = MeasureItemHeight(); }
  // The index a new ItemIndex selects: clamped to -1..count - 1.
  virtual int ClampItemIndex(int value) const;

 private:
  std::unique_ptr<TcxWebListItems> items_;
  bool multiSelect_ = false;
  int itemHeight_ = 16;
  TNotifyEvent onChange_;
};

// A list box with its properties published.
class TcxWebListBox : public TcxCustomWebListBox {
  QS_CLASS(TcxWebListBox)
 public:
  using TcxCustomWebListBox::TcxCustomWebListBox;
};

}  // namespace qs
