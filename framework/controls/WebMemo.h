// TcxCustomWebMemo: a multi-line text field (a textarea) of Cols characters by Rows lines
// whose text is held as Lines; TcxWebMemo publishes its properties. The posted text returns
// into Lines with the page's values.
//
//   auto* memo = page->Create<TcxWebMemo>("Memo1");
//   memo->SetParent(page);
//   memo->Lines()->Add("first");
//   memo->Lines()->Add("second");
//   memo->SetRows(5);
//   // <textarea name="Memo1" ... wrap="soft" ...>first\r\nsecond</textarea>
#pragma once

#include <memory>
#include <string>

#include "framework/controls/WebEdit.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TcxCustomWebMemo : public TcxCustomWebEdit {
  QS_CLASS(TcxCustomWebMemo)
 public:
  // A wrapping memo of 20 characters by 3 lines without text.
  explicit TcxCustomWebMemo(TComponent* owner);

  // The lines of the text; assigning copies them.
  TStringList* Lines() const { return lines_.get(); }
  void SetLines(const TStrings* lines) { lines_->Assign(lines); }
  // The width in characters: the edit's Size.
  int Cols() const { return Size(); }
  void SetCols(int value) { SetSize(value); }
  // The height in lines of the font, the borders left out.
  int Rows() const;
  void SetRows(int value);
  // True: the browser wraps long lines.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // The lines joined by CR LF; setting splits the text into Lines.
  std::string Text() const override;
  void SetText(std::string value) override;

  // No limit: the height follows Rows.
  int GetMaxHeight() const override;
  // One character and the borders.
  int GetMinWidth() const override;
  // The memo renderers (every browser, Netscape 4).
  void RegisterRenderers() override;

 private:
  bool wordWrap_ = true;
  std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
};

// A memo with its properties published.
class TcxWebMemo : public TcxCustomWebMemo {
  QS_CLASS(TcxWebMemo)
 public:
  using TcxCustomWebMemo::TcxCustomWebMemo;
};

}  // namespace qs
