// TcxHTMLTextBuilder: the one writer of a page's HTML.
//
// A forward-only writer that can still add attributes, event attributes and CSS properties to
// the tag opened last, because it keeps insertion points inside that tag. It indents nested
// elements by two spaces, keeps the stack of open tags and escapes nothing.
//
//   TcxHTMLTextBuilder b(browser);
//   b.WriteBeginTag(TcxHTMLTagDiv, true, true);
//   b.WriteAttribute(aId, "x");
//   b.WriteStyleAttribute(saColor, "#ff0000");
//   b.WriteText("Hi", true, true);
//   b.WriteEndTag(TcxHTMLTagDiv, true, true);
//   b.Finish();
//   b.Text();  // "<div id=\"x\" style=\"color:#ff0000; \">\r\n  Hi\r\n</div>\r\n"
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/render/HTMLAttributes.h"
#include "framework/render/HTMLEvents.h"
#include "framework/render/HTMLStyleAttributes.h"
#include "framework/render/HTMLTags.h"
#include "platform/rtl/Exceptions.h"

namespace qs {

class TcxWebBrowserMeta;

// Raised for every ill-formed call sequence; the buffer keeps what was written before.
QS_DECLARE_EXCEPTION(TcxHTMLTextBuilderException, Exception);

class TcxHTMLTextBuilder {
 public:
  // An empty builder for a page rendered for the browser class (not owned; may be null).
  explicit TcxHTMLTextBuilder(const TcxWebBrowserMeta* browser);
  virtual ~TcxHTMLTextBuilder() = default;
  TcxHTMLTextBuilder(const TcxHTMLTextBuilder&) = delete;
  TcxHTMLTextBuilder& operator=(const TcxHTMLTextBuilder&) = delete;

  // The indentation of the current nesting depth, two spaces per open tag.
  virtual std::string GetIndent() const;
  // The line break written after lines: CR LF.
  virtual std::string GetLineBreak() const;

  // Appends "<name>" and opens the tag: it becomes current and goes on the stack.
  void WriteBeginTag(const TcxHTMLTag& tag, bool indent, bool newLine);
  // Appends "</name>" after checking that the tag is the innermost open one.
  void WriteEndTag(const TcxHTMLTag& tag, bool indent, bool newLine);
  // Appends the empty element "<name />"; it becomes current but is not stacked.
  void WriteSingleTag(const TcxHTMLTag& tag, bool indent, bool newLine);

  // Inserts ` attribute="value"` into the current tag.
  void WriteAttribute(TcxHTMLAttribute attribute, std::string_view value);
  // Inserts ` attribute="value"` with the integer in decimal.
  void WriteAttribute(TcxHTMLAttribute attribute, int value);
  // Inserts the bare attribute, e.g. ` nowrap`.
  void WriteAttribute(TcxHTMLAttribute attribute);
  // Inserts ` name="value"` for an attribute outside the enumeration.
  void WriteCustomAttribute(std::string_view name, std::string_view value);
  // Inserts a space and preformatted attribute text.
  void WriteAttributeText(std::string_view text);
  // Inserts ` onevent="script"` into the current tag.
  void WriteEventAttribute(TcxHTMLEvent event, std::string_view script);

  // Inserts `property:value; ` into the style attribute (created empty if needed) or rule.
  void WriteStyleAttribute(TcxHTMLStyleAttribute property, std::string_view value);
  // The same with the integer in decimal.
  void WriteStyleAttribute(TcxHTMLStyleAttribute property, int value);
  // Inserts the text and one space into the style attribute or rule.
  void WriteStyleText(std::string_view text);
  // Appends the CSS rule ".name{ }"; style properties written next go inside the braces.
  void WriteStyleClass(std::string_view className, bool indent, bool newLine);

  // Appends the text; with indent every line of it is indented. Empty text changes nothing.
  void WriteText(std::string_view text, bool indent, bool newLine);

  // Raises "Invalid closing tag" while tags are still open; call before releasing the builder.
  void Finish() const;

  // Everything written so far.
  std::string Text() const;
  // The browser class the page is rendered for.
  const TcxWebBrowserMeta* Browser() const { return browser_; }
  // The buffer's capacity in characters: 0 before the first write, then 4096-character steps.
  std::size_t Capacity() const { return capacity_; }

 private:
  using Index = std::ptrdiff_t;
  using Parts = std::initializer_list<std::string_view>;
  static constexpr Index kNowhere = -1;

  void Append(Parts parts);
  // Appends the text with the indentation before each of its lines.
  void AppendIndented(std::string_view text, std::string_view indent);
  // Appends the bytes without ending the text with a NUL.
  void AppendBytes(std::string_view bytes);
  // Inserts the parts at the index; returns their length. Nowhere inserts nothing.
  std::size_t Insert(Index at, Parts parts);
  void Reserve(std::size_t length);
  void RequireCurrentTag(const char* message) const;
  // Inserts at the attribute point and advances it; raises when there is none.
  void InsertAttribute(Parts parts);
  void InsertAttributeValue(TcxHTMLAttribute attribute, std::string_view value);
  // Writes an empty style attribute into the current tag unless a style point exists.
  void EnsureStylePoint();
  void InsertStyle(Parts parts);
  void AppendLineBreak(bool newLine);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
  Index attributePoint_ = kNowhere;
  const TcxWebBrowserMeta* browser_;
  std::string indentation_;
  const TcxHTMLTag* currentTag_ = nullptr;
  std::vector<const TcxHTMLTag*> stack_;
  Index stylePoint_ = kNowhere;
};

}  // namespace qs
