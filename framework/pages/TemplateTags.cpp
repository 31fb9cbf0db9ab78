/*
 * Splits a template text into its loom tags and the text between them in one forward pass of the
 * parser. Run looks for tag starts, ReadTag and its helpers take a tag apart, and SplitRead cuts
 * the text read so far into the part before the tag and the tag itself. They share the parser's
 * text buffer, which is cleared after a well-formed tag, so lengths and offsets count from the end
 * of the previous tag.
 */
#include "framework/pages/TemplateTags.h"

#include <cstdint>

#include "framework/pages/Messages.h"
#include "framework/render/Parser.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kTagPrefix = "loom";

// The ordinal the name has in the enumeration; a name outside it gives a value outside it.
template <class E>
E EnumValue(const std::string& name) {
  return static_cast<E>(EnumTypeInfo(E{}).IndexOf(name));
}

class TagReader {
 public:
  explicit TagReader(const std::string& text) : stream_(text), parser_(stream_) {}

  TcxTemplateTags Run() {
    TcxTemplateTags tags;
    parser_.NextToken();
    while (!parser_.IsEOF()) {
      if (parser_.Token() != '<') {
        parser_.SkipTo('<');
        continue;
      }
      const int64_t tagStart = parser_.TextLength() - 1;
      const bool closing = parser_.NextToken() == '/';
      if (closing) parser_.NextToken();
      // The loop looks at this token again instead of skipping it, so the second of two "<" in a
      // row can still start a tag.
      if (parser_.Token() != ptWord) continue;
      if (!SameText(parser_.ReadWord(), kTagPrefix)) {
        parser_.NextToken();
        continue;
      }
      // The tag joins the list before it is read, so a malformed one is kept, with its error, as
      // the last.
      TcxTemplateTag& tag = tags.Tags.emplace_back();
      tag.Closing = closing;
      try {
        ReadTag(tag);
      } catch (...) {
        tag.Error = std::current_exception();
        SplitRead(tag, tagStart);
        break;
      }
      SplitRead(tag, tagStart);
      // Clearing comes before the next token is read; the other way round that token would be
      // missing from the next TextBefore.
      parser_.ClearText();
      parser_.NextToken();
    }
    tags.Rest = parser_.GetText();
    return tags;
  }

 private:
  [[noreturn]] void RaiseRead(const std::string& message) const {
    throw EcxWebHTMLParserException(message, parser_.GetText(), true);
  }
  [[noreturn]] void RaiseExpected(char c) const {
    RaiseRead(Format(msg::pages::kExpectedChar, {std::string(1, c)}));
  }

  // After "<loom" or "</loom": ":", the class name, then the rest of the tag.
  void ReadTag(TcxTemplateTag& tag) {
    // For class Button after 3 characters of plain text this is 3 + 5 = 8, and ReadWithClassName
    // becomes 8 + 1 + 6 = 15.
    tag.ReadBeforeClassName = static_cast<std::size_t>(parser_.TextLength());
    if (parser_.NextToken() != ':') RaiseExpected(':');
    if (parser_.NextToken() != ptWord) RaiseRead(msg::pages::kExpectedClassName);
    tag.ClassName = parser_.ReadWord();
    tag.ReadWithClassName = static_cast<std::size_t>(parser_.TextLength());
    if (tag.Closing) {
      // Set before the end is read, so that it already holds if reading the end raises.
      tag.ErrorAfterClassName = true;
      ReadClosingTagEnd();
    } else {
      ReadAttributes(tag);
    }
  }

  void SplitRead(TcxTemplateTag& tag, int64_t tagStart) const {
    const std::string read = parser_.GetText();
    tag.TextBefore = read.substr(0, static_cast<std::size_t>(tagStart));
    tag.TagText = read.substr(static_cast<std::size_t>(tagStart));
  }

  void ReadClosingTagEnd() {
    for (;;) {
      const TcxParserToken token = parser_.NextToken();
      if (token == '>') break;
      if (token == ptEndOfText || token == '<') RaiseExpected('>');
    }
  }

  // The attributes up to the tag's ">", on which the parser stands afterwards.
  void ReadAttributes(TcxTemplateTag& tag) {
    TStringList properties;
    for (parser_.NextToken(); parser_.Token() != '>';) {
      // A "/" is no word, so an opening tag that ends in "/>" raises here, as does the end of the
      // text.
      if (parser_.Token() != ptWord) RaiseExpected('>');
      std::string name = parser_.ReadWord();
      for (;;) {
        const TcxParserToken token = parser_.NextToken();
        if (token == '=') break;
        if (token == '.') {
          name += '.';
        } else if (token == ptWord) {
          name += parser_.ReadWord();
        } else if (token == ptEndOfText) {
          RaiseExpected('=');
        } else {
          RaiseRead(msg::pages::kInvalidPropertyName);
        }
      }
      SetAttribute(tag, properties, name, ReadValue());
      parser_.NextToken();
    }
    // Reached only once the whole tag was read: a malformed tag can have its Id set but has no
    // Properties.
    for (int i = 0; i < properties.Count(); ++i) tag.Properties.push_back(properties.Strings(i));
  }

  // The value after "="; the parser stands on its last character afterwards.
  std::string ReadValue() {
    const TcxParserToken token = parser_.NextToken();
    if (token == '"' || token == '\'') {
      const char quote = static_cast<char>(token);
      const int64_t start = parser_.TextLength();
      if (parser_.NextToken() != token) parser_.SkipTo(quote);
      if (parser_.IsEOF()) RaiseExpected(quote);
      // With 17 characters read up to the opening quote and 19 up to the closing one, the value is
      // 19 - 1 - 17 = 1 character long.
      return parser_.GetText().substr(start, parser_.TextLength() - 1 - start);
    }
    if (token != ptWord && token != ptNumber) RaiseRead(msg::pages::kExpectedPropertyValue);
    return parser_.ReadWord();
  }

  // For the four names handled here the last occurrence wins, for other names the first. An
  // exception from StrToBool ends up as the tag's Error in Run.
  static void SetAttribute(TcxTemplateTag& tag, TStringList& properties, const std::string& name,
                           const std::string& value) {
    if (SameText(name, "id")) {
      tag.Id = value;
    } else if (SameText(name, "render")) {
      tag.Render = StrToBool(value);
    } else if (SameText(name, "renderchildren")) {
      tag.RenderChildren = EnumValue<TcxRenderChildren>(value);
    } else if (SameText(name, "layout")) {
      tag.Layout = EnumValue<TcxWebControlLayout>(value);
    } else if (properties.IndexOfName(name) < 0) {
      properties.Add(name + "=" + value);
    }
  }

  // The parser is constructed over the stream, so the stream must be declared first.
  TStringStream stream_;
  TcxParser parser_;
};

}  // namespace

// The lengths kept in the tag count from the start of TextBefore, hence the join; a length past
// the end gives the whole text.
std::string TcxTemplateTag::ReadText(std::size_t length) const {
  return (TextBefore + TagText).substr(0, length);
}

TcxTemplateTags ReadTemplateTags(const std::string& text) {
  return TagReader(text).Run();
}

}  // namespace qs
