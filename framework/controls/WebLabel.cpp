#include "framework/controls/WebLabel.h"

#include <algorithm>
#include <string_view>

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebLabelRenderer.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/Reader.h"

namespace qs {
namespace {

// The pixels a label adds to the width of its text.
constexpr int kTextMargin = 4;

// The ending character stays on its word, so "a b.txt" splits into "a ", "b." and "txt". Tabs and
// line breaks do not end a word.
bool EndsWord(char c) {
  return c == ' ' || c == '.' || c == ',' || c == '-';
}

}  // namespace

const char* HorzAlignmentText(TcxWebHorzAlignment alignment) {
  switch (alignment) {
    case whalCenter:
      return "center";
    case whalRight:
      return "right";
    case whalJustify:
      return "justify";
    case whalChar:
      return "char";
    case whalLeft:
      break;
  }
  return "left";
}

const TClassInfo& TcxCustomWebLabel::StaticClass() {
  using C = TcxCustomWebLabel;
  static const TClass<C> info(
      "TcxCustomWebLabel", "cxWebStdCtrls", &TcxWebControl::StaticClass(),
      [](TPropertyTable<C>& p) {
        p.Enum("Alignment", &C::Alignment, &C::SetAlignment).Default(whalLeft);
        // Deliberately apart: a new label does not size itself, yet a form leaves AutoSize out
        // when it is true, so a label read from a form without the value keeps false.
        p.Bool("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true).Initial(false);
        p.Bool("WordWrap", &C::WordWrap, &C::SetWordWrap);
        PublishHint(p);
        PublishPopupMenu(p);
        PublishStyles(p);
      });
  return info;
}

TcxCustomWebLabel::TcxCustomWebLabel(TComponent* owner) : TcxWebControl(owner) {
  SetBounds(Left(), Top(), 17, 65);
}

void TcxCustomWebLabel::SetAlignment(TcxWebHorzAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Changed();
}

void TcxCustomWebLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  UpdateBounds();
  Changed();
}

void TcxCustomWebLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // When wrapping has just been turned on, lines_ is still empty and TextHeight would give 0, so
  // the lines are filled before UpdateBounds.
  WrapLines();
  UpdateBounds();
  Changed();
}

void TcxCustomWebLabel::WrapLines() {
  lines_.Clear();
  if (!wordWrap_) return;
  std::vector<std::string> words(1);
  for (char c : Caption()) {
    words.back() += c;
    if (EndsWord(c)) words.emplace_back();
  }
  // A caption that ends in a word-ending character leaves an empty last word, and an empty caption
  // leaves nothing else; dropping it avoids a blank line.
  if (words.back().empty()) words.pop_back();
  if (words.empty()) return;
  std::string line = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    // The joined text is measured as a whole, and only a greater width breaks: at Width 65, a
    // result of 65 stays on the line and 66 starts a new one.
    if (GetTextWidth(line + words[i], GetFont()) > Width()) {
      lines_.Add(line);
      line = words[i];
    } else {
      line += words[i];
    }
  }
  if (!line.empty()) lines_.Add(line);
}

// Measures a fixed sample text, so an unwrapped empty caption still takes one line, while a
// wrapped one has no lines and gives 0. Three wrapped lines of 15 pixels give 45.
int TcxCustomWebLabel::TextHeight() const {
  const int line = GetTextHeight(msg::controls::kLineHeightText, GetFont());
  return wordWrap_ ? line * lines_.Count() : line;
}

int TcxCustomWebLabel::TextWidth() const {
  if (!wordWrap_) return GetTextWidth(Caption(), GetFont()) + kTextMargin;
  int widest = 0;
  for (int i = 0; i < lines_.Count(); ++i)
    widest = std::max(widest, GetTextWidth(lines_.Strings(i), GetFont()));
  return widest + kTextMargin;
}

int TcxCustomWebLabel::GetMaxHeight() const {
  return autoSize_ ? TextHeight() : TcxWebControl::GetMaxHeight();
}

int TcxCustomWebLabel::GetMinHeight() const {
  return autoSize_ ? TextHeight() : TcxWebControl::GetMinHeight();
}

int TcxCustomWebLabel::GetMaxWidth() const {
  return autoSize_ ? TextWidth() : TcxWebControl::GetMaxWidth();
}

int TcxCustomWebLabel::GetMinWidth() const {
  return autoSize_ ? TextWidth() : TcxWebControl::GetMinWidth();
}

void TcxCustomWebLabel::Changed() {
  WrapLines();
  if (autoSize_) {
    // The height comes from the lines as wrapped at the present width, before SetWidth fits the
    // label to the widest of them.
    SetHeight(GetMaxHeight());
    SetWidth(GetMaxWidth());
  }
  TcxWebControl::Changed();
}

void TcxCustomWebLabel::SetBounds(int left, int top, int height, int width) {
  TcxWebControl::SetBounds(left, top, height, width);
  // WrapLines reads Width, so the new bounds must be stored first.
  if (wordWrap_) WrapLines();
}

void TcxCustomWebLabel::Loaded() {
  TcxWebControl::Loaded();
  WrapLines();
  UpdateBounds();
}

void TcxCustomWebLabel::RegisterRenderers() {
  TcxWebControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebLabelRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebLabelNS4Renderer::StaticClass());
}

const TClassInfo& TcxWebLabel::StaticClass() {
  static const TClass<TcxWebLabel> info("TcxWebLabel", "cxWebStdCtrls",
                                        &TcxCustomWebLabel::StaticClass(),
                                        [](TPropertyTable<TcxWebLabel>& p) { PublishCaption(p); });
  return info;
}

const TClassInfo& TcxWebURLLabel::StaticClass() {
  using C = TcxWebURLLabel;
  static const TClass<C> info("TcxWebURLLabel", "cxWebStdCtrls", &TcxWebLabel::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                PublishTabOrder(p);
                                p.Object("URL", &C::URL, &C::SetURL);
                              });
  return info;
}

// The TcxURL exists from construction on, so SetURL can assign into it without a null test.
TcxWebURLLabel::TcxWebURLLabel(TComponent* owner)
    : TcxWebLabel(owner), url_(std::make_unique<TcxURL>(this)) {}

bool TcxWebURLLabel::HandleReadError(TReader& reader, const std::string& message) {
  if (message.find(msg::controls::kOldURLValue) == std::string::npos)
    return TcxWebLabel::HandleReadError(reader, message);
  url_->SetHref(reader.ReadString());
  return true;
}

void TcxWebURLLabel::RegisterRenderers() {
  // Calls TcxWebControl directly to pass over the label's own renderers: the Netscape 4 table
  // among them writes the caption without a link.
  TcxWebControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxWebURLLabelRenderer::StaticClass());
}

}  // namespace qs
