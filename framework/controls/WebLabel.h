// The labels: TcxCustomWebLabel, a text in a div (a one-cell table for Netscape 4) that can
// size itself to its text; TcxWebLabel, which publishes its Caption; TcxWebURLLabel, a label
// whose text is a link and which takes part in the tab order.
//
//   auto* label = page->Create<TcxWebLabel>("FileLabel");
//   label->SetParent(page);
//   label->SetCaption("a b.txt");
//   // <div id="FileLabel" align="left" style="height:17; width:65;
//   "><nobr>a&nbsp;b.txt</nobr></div> label->SetAutoSize(true);   // Width and Height follow the
//   text, measured in the label's font
#pragma once

#include <memory>

#include "framework/controls/WebComponentURL.h"
#include "framework/controls/WebControl.h"
#include "platform/rtl/StringList.h"

namespace qs {

// The align attribute of an alignment: "left", "center", "right", "justify" or "char".
const char* HorzAlignmentText(TcxWebHorzAlignment alignment);

class TcxCustomWebLabel : public TcxWebControl {
  QS_CLASS(TcxCustomWebLabel)
 public:
  // A label of 65 by 17 pixels, left aligned, neither auto-sized nor wrapped.
  explicit TcxCustomWebLabel(TComponent* owner);

  // The align attribute of the label's element; whalLeft unless set.
  TcxWebHorzAlignment Alignment() const { return alignment_; }
  void SetAlignment(TcxWebHorzAlignment value);
  // True: Width and Height are the size of the text (of the wrapped lines with WordWrap).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // True: the browser wraps the text at blanks; the lines are measured at Width.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // The lines of the caption wrapped at Width (empty without WordWrap).
  const TStrings& WrappedLines() const { return lines_; }
  // Splits the caption into words that end after a blank, ".", "," or "-", and joins them
  // into lines no wider than Width (a single word may be wider).
  void WrapLines();

  // Under AutoSize: the height of "Wg" (times the number of wrapped lines with WordWrap) and
  // the width of the caption (of the widest wrapped line) + 4, as both minimum and maximum.
  int GetMaxHeight() const override;
  int GetMinHeight() const override;
  int GetMaxWidth() const override;
  int GetMinWidth() const override;
  // WrapLines; under AutoSize Height and then Width take the text's size; then the inherited.
  void Changed() override;
  // The inherited, then WrapLines when the label wraps.
  void SetBounds(int left, int top, int height, int width) override;
  // The inherited, WrapLines, UpdateBounds.
  void Loaded() override;
  // The label renderers (every browser, Netscape 4).
  void RegisterRenderers() override;

 private:
  int TextHeight() const;
  int TextWidth() const;

  TcxWebHorzAlignment alignment_ = whalLeft;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  TStringList lines_;
};

// A label with its Caption published.
class TcxWebLabel : public TcxCustomWebLabel {
  QS_CLASS(TcxWebLabel)
 public:
  using TcxCustomWebLabel::TcxCustomWebLabel;
};

class TcxWebURLLabel : public TcxWebLabel, public IcxWebTabControl {
  QS_CLASS(TcxWebURLLabel)
 public:
  // A label with an empty URL.
  explicit TcxWebURLLabel(TComponent* owner);

  // The link target; assigning copies Href and Target.
  TcxURL* URL() const { return url_.get(); }
  void SetURL(const TcxURL* url) { url_->Assign(url); }
  // The URL label renderer only.
  void RegisterRenderers() override;
  // Reads a URL stored as a plain string, as older designs have it, into URL's Href.
  bool HandleReadError(TReader& reader, const std::string& message) override;

 private:
  std::unique_ptr<TcxURL> url_;
};

}  // namespace qs
