// The check box: TcxCustomWebCheckBox, an input of type checkbox with its caption, which reads
// its check mark back from the post; TcxWebCheckBox publishes Checked. With an OnClick handler
// a click posts the page back and raises OnClick on the server.
//
//   auto* box = page->Create<TcxWebCheckBox>("Agree");
//   box->SetParent(page);
//   box->SetCaption("I agree");
//   // <div nowrap onblur=... onfocus=...><input name="Agree" type="checkbox" value="true"
//   //  tabindex="1" />&nbsp;I agree</div>
//   // after a post that carried Agree=true: box->Checked() is true
#pragma once

#include <string>
#include <utility>

#include "framework/controls/FormControl.h"

namespace qs {

class TcxCustomWebCheckBox : public TcxWebFormControl {
  QS_CLASS(TcxCustomWebCheckBox)
 public:
  // An unchecked check box 150 pixels wide, as high as its glyph or a line of its font.
  explicit TcxCustomWebCheckBox(TComponent* owner);

  // The check mark; changing it calls Changed.
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  // What the browser posts for a checked box; "true" is posted when it is empty.
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  // The value attribute: Value, or "true" when it is empty.
  std::string PostedValue() const;
  // Raised by a posted click.
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // Raises OnClick with the check box as sender.
  virtual void Click();
  // The glyph and the line of the font: as both minimum and maximum height.
  int GetMaxHeight() const override;
  int GetMinHeight() const override;
  // Room for the glyph and the caption.
  int GetMinWidth() const override;
  // Measures the line again, then the inherited (which re-applies the bounds).
  void StyleChanged(TcxWebStyleItem* item) override;
  // The check box renderers (every browser, Netscape 4).
  void RegisterRenderers() override;
  // The form-control events; then the post-back on eOnClick when OnClick is assigned.
  void RegisterEvents() override;
  // The form-control scripts; then TcxWebPostBackScript when OnClick is assigned.
  void RegisterScripts() override;
  // The actions "" and "CLICK", both running Click.
  void RegisterActions() override;
  // The line Name= whose value the post fills in for a checked box.
  void RegisterValues() override;
  // Checked when the post gave the line a value.
  void ApplyValues() override;

 private:
  int GlyphHeight() const;

  bool checked_ = false;
  std::string value_;
  int lineHeight_ = 0;
  TNotifyEvent onClick_;
};

// A check box with Checked published.
class TcxWebCheckBox : public TcxCustomWebCheckBox {
  QS_CLASS(TcxWebCheckBox)
 public:
  using TcxCustomWebCheckBox::TcxCustomWebCheckBox;
};

}  // namespace qs
