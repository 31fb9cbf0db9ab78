// The radio group: TcxCustomWebRadioGroup, one radio input per line of Items, all under the
// group's name, so that the browser posts the text of the checked item and the group reads it
// back as its ItemIndex; TcxWebRadioGroup publishes ItemIndex. The group is as high as its
// items.
//
//   auto* sizes = page->Create<TcxWebRadioGroup>("Size");
//   sizes->SetParent(page);
//   sizes->Items()->Add("Small");
//   sizes->Items()->Add("Large");
//   sizes->SetItemIndex(0);
//   // <input id="Size_Small" name="Size" type="radio" value="Small" checked />Small<br />
//   // after a post that carried Size=large: sizes->ItemIndex() is 1
#pragma once

#include <memory>
#include <utility>

#include "framework/controls/FormControl.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TcxCustomWebRadioGroup : public TcxWebFormControl {
  QS_CLASS(TcxCustomWebRadioGroup)
 public:
  // A group 100 pixels wide without items; nothing checked.
  explicit TcxCustomWebRadioGroup(TComponent* owner);

  // The texts of the items (owned); any change re-applies the bounds. Assigning copies.
  TStrings* Items() const { return items_.get(); }
  void SetItems(const TStrings* items) { items_->Assign(items); }
  // The checked item, -1 for none; reads the value set clamped to -1..(item count - 1).
  // Setting another value calls Changed.
  int ItemIndex() const;
  void SetItemIndex(int value);
  // The height of one item: the glyph or a line of the font, whichever is higher.
  int ItemHeight() const;
  // Raised by a posted click.
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // Raises OnClick with the group as sender.
  virtual void Click();
  // Item count × ItemHeight as both minimum and maximum (no limit without items).
  int GetMaxHeight() const override;
  int GetMinHeight() const override;
  // Measures the item height again, then the inherited (which re-applies the bounds).
  void StyleChanged(TcxWebStyleItem* item) override;
  // The radio group renderers (every browser, Netscape 4).
  void RegisterRenderers() override;
  // The form-control events; then the post-back on eOnClick when OnClick is assigned.
  void RegisterEvents() override;
  // The form-control scripts; then TcxWebPostBackScript when OnClick is assigned.
  void RegisterScripts() override;
  // The actions "" and "CLICK", both running Click.
  void RegisterActions() override;
  // The line Name= whose value the post fills in with the checked item's text.
  void RegisterValues() override;
  // ItemIndex := the item with the posted text (letter case ignored), -1 for none; a
  // conversion error is passed over, any other error goes on.
  void ApplyValues() override;

 private:
  std::unique_ptr<TStringList> items_;
  int itemIndex_ = -1;
  int lineHeight_ = 0;
  TNotifyEvent onClick_;
};

// A radio group with ItemIndex published.
class TcxWebRadioGroup : public TcxCustomWebRadioGroup {
  QS_CLASS(TcxWebRadioGroup)
 public:
  using TcxCustomWebRadioGroup::TcxCustomWebRadioGroup;
};

}  // namespace qs
