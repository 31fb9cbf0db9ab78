/*
 * Builds HTML in one growing character buffer and keeps two offsets into it, so that attributes
 * and CSS can still go into markup already written. Writing an opening or single tag sets the
 * attribute point, and writing a style attribute or a rule sets the style point. Each insertion
 * shifts the tail of the buffer and moves its point along. Closing a tag or writing non-empty text
 * clears both, after which attributes raise an exception. Open tags are stacked by address, and
 * the indentation grows and shrinks with that stack.
 */
#include "framework/render/HTMLTextBuilder.h"

#include <cstring>

#include "framework/render/Messages.h"

namespace qs {
namespace {

constexpr std::size_t kGrowthStep = 4096;
constexpr std::string_view kIndentUnit = "  ";
constexpr std::string_view kLineBreak = "\r\n";

std::size_t TotalLength(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  return total;
}

// Copies the parts one after another; empty parts may have no data at all.
void CopyParts(char* target, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    std::memcpy(target, part.data(), part.size());
    target += part.size();
  }
}

}  // namespace

TcxHTMLTextBuilder::TcxHTMLTextBuilder(const TcxWebBrowserMeta* browser) : browser_(browser) {}

std::string TcxHTMLTextBuilder::GetIndent() const {
  return indentation_;
}

std::string TcxHTMLTextBuilder::GetLineBreak() const {
  return std::string(kLineBreak);
}

void TcxHTMLTextBuilder::WriteBeginTag(const TcxHTMLTag& tag, bool indent, bool newLine) {
  if (indent) Append({GetIndent()});
  Append({"<", tag.TagName(), ">"});
  // Index of the ">", taken before the line break is appended: "<div>" in an empty buffer gives 4.
  attributePoint_ = static_cast<Index>(length_) - 1;
  stylePoint_ = kNowhere;
  stack_.push_back(&tag);
  currentTag_ = &tag;
  AppendLineBreak(newLine);
  // Grown only now, so the tag's own line keeps the outer depth and its children get the deeper
  // one.
  indentation_.append(kIndentUnit);
}

void TcxHTMLTextBuilder::WriteEndTag(const TcxHTMLTag& tag, bool indent, bool newLine) {
  // Checked before anything changes, so a mismatch leaves the stack and the buffer as they were.
  if (stack_.empty() || stack_.back() != &tag) {
    throw TcxHTMLTextBuilderException(msg::render::kInvalidClosingTag);
  }
  stack_.pop_back();
  currentTag_ = nullptr;
  // Shrunk before the indent is written, so the closing tag lines up with its opening one.
  indentation_.resize(indentation_.size() - kIndentUnit.size());
  if (indent) Append({GetIndent()});
  Append({"</", tag.TagName(), ">"});
  attributePoint_ = kNowhere;
  stylePoint_ = kNowhere;
  AppendLineBreak(newLine);
}

void TcxHTMLTextBuilder::WriteSingleTag(const TcxHTMLTag& tag, bool indent, bool newLine) {
  if (indent) Append({GetIndent()});
  Append({"<", tag.TagName(), " />"});
  // Steps back over " />": "<br />" in an empty buffer gives 3, so attributes land right after the
  // name.
  attributePoint_ = static_cast<Index>(length_) - 3;
  stylePoint_ = kNowhere;
  currentTag_ = &tag;
  AppendLineBreak(newLine);
}

void TcxHTMLTextBuilder::WriteAttribute(TcxHTMLAttribute attribute, std::string_view value) {
  InsertAttributeValue(attribute, value);
}

void TcxHTMLTextBuilder::WriteAttribute(TcxHTMLAttribute attribute, int value) {
  InsertAttributeValue(attribute, std::to_string(value));
}

void TcxHTMLTextBuilder::WriteAttribute(TcxHTMLAttribute attribute) {
  RequireCurrentTag(msg::render::kInvalidAttribute);
  InsertAttribute({" ", HTMLAttributeText(attribute)});
}

void TcxHTMLTextBuilder::WriteCustomAttribute(std::string_view name, std::string_view value) {
  InsertAttribute({" ", name, "=\"", value, "\""});
}

void TcxHTMLTextBuilder::WriteAttributeText(std::string_view text) {
  InsertAttribute({" ", text});
}

void TcxHTMLTextBuilder::WriteEventAttribute(TcxHTMLEvent event, std::string_view script) {
  RequireCurrentTag(msg::render::kInvalidEventAttribute);
  InsertAttribute({" ", HTMLEventText(event), "=\"", script, "\""});
}

void TcxHTMLTextBuilder::WriteStyleAttribute(TcxHTMLStyleAttribute property,
                                             std::string_view value) {
  // In a rule the style point is already set, so no attribute is created, but a current tag is
  // still required.
  EnsureStylePoint();
  RequireCurrentTag(msg::render::kInvalidStyleAttribute);
  InsertStyle({HTMLStyleAttributeText(property), ":", value, "; "});
}

void TcxHTMLTextBuilder::WriteStyleAttribute(TcxHTMLStyleAttribute property, int value) {
  WriteStyleAttribute(property, std::to_string(value));
}

void TcxHTMLTextBuilder::WriteStyleText(std::string_view text) {
  EnsureStylePoint();
  InsertStyle({text, " "});
}

void TcxHTMLTextBuilder::WriteStyleClass(std::string_view className, bool indent, bool newLine) {
  if (indent) Append({GetIndent()});
  Append({".", className, "{ }"});
  // Index of the "}": ".a{ }" in an empty buffer gives 4, and a property then yields ".a{
  // color:red; }".
  stylePoint_ = static_cast<Index>(length_) - 1;
  attributePoint_ = kNowhere;
  AppendLineBreak(newLine);
}

void TcxHTMLTextBuilder::WriteText(std::string_view text, bool indent, bool newLine) {
  // Returns before the points are cleared, so the last tag still accepts attributes; no line break
  // is written either.
  if (text.empty()) return;
  if (indent)
    AppendIndented(text, GetIndent());
  else
    Append({text});
  attributePoint_ = kNowhere;
  stylePoint_ = kNowhere;
  AppendLineBreak(newLine);
}

void TcxHTMLTextBuilder::Finish() const {
  if (!stack_.empty()) throw TcxHTMLTextBuilderException(msg::render::kInvalidClosingTag);
}

std::string TcxHTMLTextBuilder::Text() const {
  return length_ == 0 ? std::string() : std::string(buffer_.get(), length_);
}

void TcxHTMLTextBuilder::Append(Parts parts) {
  const std::size_t total = TotalLength(parts);
  if (total == 0) return;
  Reserve(length_ + total);
  CopyParts(buffer_.get() + length_, parts);
  length_ += total;
  buffer_[length_] = '\0';
}

void TcxHTMLTextBuilder::AppendIndented(std::string_view text, std::string_view indent) {
  // Every line starts with the indentation, the first and each one after a line break.
  std::size_t start = 0;
  // Each piece keeps its own CR LF; a lone LF does not start a new indented line.
  for (std::size_t found; (found = text.find(kLineBreak, start)) != std::string_view::npos;) {
    const std::size_t end = found + kLineBreak.size();
    AppendBytes(indent);
    AppendBytes(text.substr(start, end - start));
    start = end;
  }
  AppendBytes(indent);
  AppendBytes(text.substr(start));
  buffer_[length_] = '\0';
}

void TcxHTMLTextBuilder::AppendBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  Reserve(length_ + bytes.size());
  std::memcpy(buffer_.get() + length_, bytes.data(), bytes.size());
  length_ += bytes.size();
}

std::size_t TcxHTMLTextBuilder::Insert(Index at, Parts parts) {
  const std::size_t total = TotalLength(parts);
  if (at == kNowhere || total == 0) return 0;
  Reserve(length_ + total);
  // Computed after Reserve, which may replace the buffer.
  char* target = buffer_.get() + at;
  // The ranges may overlap, hence memmove. Putting 7 characters at 4 in "<div>" moves the ">" from
  // 4 to 11.
  std::memmove(target + total, target, length_ - static_cast<std::size_t>(at));
  CopyParts(target, parts);
  length_ += total;
  buffer_[length_] = '\0';
  return total;
}

void TcxHTMLTextBuilder::Reserve(std::size_t length) {
  if (length <= capacity_) return;
  std::size_t capacity = capacity_;
  while (capacity < length) capacity += kGrowthStep;
  // One character beyond the capacity holds the closing NUL; a length of 4097 gives a capacity of
  // 8192.
  auto grown = std::make_unique_for_overwrite<char[]>(capacity + 1);
  if (length_ > 0) std::memcpy(grown.get(), buffer_.get(), length_);
  grown[length_] = '\0';
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void TcxHTMLTextBuilder::RequireCurrentTag(const char* message) const {
  if (currentTag_ == nullptr) throw TcxHTMLTextBuilderException(message);
}

void TcxHTMLTextBuilder::InsertAttribute(Parts parts) {
  if (attributePoint_ == kNowhere) {
    throw TcxHTMLTextBuilderException(msg::render::kUnableWriteAttribute);
  }
  // Advancing keeps attributes in call order. The style point needs no shift, as it lies before
  // this one.
  attributePoint_ += static_cast<Index>(Insert(attributePoint_, parts));
}

// For an empty style attribute in "<div>", 9 characters go in at 4: the attribute point becomes 13
// and the style point 12.
void TcxHTMLTextBuilder::InsertAttributeValue(TcxHTMLAttribute attribute, std::string_view value) {
  RequireCurrentTag(msg::render::kInvalidAttribute);
  InsertAttribute({" ", HTMLAttributeText(attribute), "=\"", value, "\""});
  // The closing quote of the style attribute is where its properties go.
  if (attribute == aStyle) stylePoint_ = attributePoint_ - 1;
}

void TcxHTMLTextBuilder::EnsureStylePoint() {
  if (stylePoint_ == kNowhere) WriteAttribute(aStyle, std::string_view());
}

void TcxHTMLTextBuilder::InsertStyle(Parts parts) {
  const auto inserted = static_cast<Index>(Insert(stylePoint_, parts));
  // Moves past the new text so properties keep call order; "color:#ff0000; " takes the point from
  // 12 to 27.
  stylePoint_ += inserted;
  // The attribute point lies behind the style point whenever both are set.
  if (attributePoint_ != kNowhere) attributePoint_ += inserted;
}

void TcxHTMLTextBuilder::AppendLineBreak(bool newLine) {
  if (newLine) Append({GetLineBreak()});
}

}  // namespace qs
