// TcxCustomWebEdit: a one-line text field whose width is a number of characters and whose
// height is fixed by its font; TcxWebEdit publishes its properties. The field's text is posted
// back under the component name and read into Text with the page's values.
//
//   auto* edit = page->Create<TcxWebEdit>("Edit1");
//   edit->SetParent(page);
//   edit->SetText("abc");
//   edit->SetSize(20);         // Width = 20 average characters + the borders
//   // <input name="Edit1" type="text" value="abc" ... size="20" style="height:..; width:..; " />
#pragma once

#include <string>

#include "framework/controls/FormControl.h"

namespace qs {

class TcxCustomWebEdit : public TcxWebFormControl {
  QS_CLASS(TcxCustomWebEdit)
 public:
  // A text field of 20 characters, measured in its font; its Text follows its name.
  explicit TcxCustomWebEdit(TComponent* owner);

  // The most characters the browser accepts; -1 (no limit) for anything below -1.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  // True: the browser hides the characters typed. A password's text is the posted one for the
  // request that posted it: it is never written into the page nor kept in the page state.
  bool Password() const { return password_; }
  void SetPassword(bool value);
  // True: the browser does not let the text be changed.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // The width in average characters of the font, the borders left out.
  int Size() const;
  void SetSize(int value);
  // The text of the field: the control's Caption.
  virtual std::string Text() const;
  virtual void SetText(std::string value);
  // Whether Text goes into streams: not for a password.
  bool IsTextStored() const { return !password_; }

  // The measured average character width and line height of the font.
  int CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }

  // 4 pixels each, when the style assigns no border widths.
  int GetDefaultBorderWidth() const override;
  int GetDefaultBorderHeight() const override;
  // The height is the borders plus one line, as both limits.
  int GetMaxHeight() const override;
  int GetMinHeight() const override;
  // 1.35 times the height, rounded to the nearest pixel (halves to even).
  int GetMinWidth() const override;
  // Measures the new font, then re-applies the bounds.
  void StyleChanged(TcxWebStyleItem* item) override;
  // The edit renderers (every browser, Netscape 4).
  void RegisterRenderers() override;
  // The line Name=Text.
  void RegisterValues() override;
  // Text takes the line's (posted) value.
  void ApplyValues() override;

 protected:
  // Measures the character width and line height of the current font.
  void MeasureFont();

 private:
  int maxLength_ = -1;
  bool password_ = false;
  bool readOnly_ = false;
  int charWidth_ = 6;
  int lineHeight_ = 0;
};

// An edit with its properties published.
class TcxWebEdit : public TcxCustomWebEdit {
  QS_CLASS(TcxWebEdit)
 public:
  using TcxCustomWebEdit::TcxCustomWebEdit;
};

}  // namespace qs
