// TcxWebCustomControl: a block of HTML of the designer's own, written unchanged inside a div
// that hides what overflows its size (a one-cell table for Netscape 4).
//
//   auto* block = page->Create<TcxWebCustomControl>("Notice");
//   block->SetParent(page);
//   block->Content()->Add("<b>Closed on Sunday</b>");
//   // <div id="Notice" style="height:50; width:100; overflow:hidden; ">
//   //   <b>Closed on Sunday</b>
//   // </div>
#pragma once

#include <memory>

#include "framework/controls/WebControl.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TcxWebCustomControl : public TcxWebControl {
  QS_CLASS(TcxWebCustomControl)
 public:
  // An empty block of 100 by 50 pixels.
  explicit TcxWebCustomControl(TComponent* owner);

  // The HTML lines (owned), written as they are; assigning copies.
  TStrings* Content() const { return content_.get(); }
  void SetContent(const TStrings* lines) { content_->Assign(lines); }

  // The custom control renderers (every browser, Netscape 4).
  void RegisterRenderers() override;

 private:
  std::unique_ptr<TStringList> content_;
};

}  // namespace qs
