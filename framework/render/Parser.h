// TcxParser: the character-level tokenizer of page and script templates.
//
// A token is one character, classified as a word character, a digit or itself. Moving forwards
// skips blanks (codes 0 to 32) before the next token; every character passed over, blanks
// included, goes into the passed-over text, and moving backwards takes characters off again.
// Callers cut a template into literal pieces and directives by reading and clearing that text.
//
//   TStringStream template_("<%@ serverscript=JScript %>");
//   TcxParser parser(template_);
//   parser.SkipTo('<');        // Token() == '<', GetText() == "<"
//   parser.NextToken();        // '%'
//   parser.NextToken();        // '@'
//   parser.NextToken();        // ptWord, on the "s"
//   parser.ReadWord();         // "serverscript", Token() == '='
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Streams.h"

namespace qs {

// A token kind: one of the kinds below, or the code of the character itself ('<' is 60). The
// control characters whose codes the kinds take (NUL, 1, 3, 6) read as ' ', so that no byte of a
// template passes for its end or start.
using TcxParserToken = unsigned char;

inline constexpr TcxParserToken ptEndOfText = 0;    // past the last character
inline constexpr TcxParserToken ptWord = 1;         // a letter "A" to "Z", "a" to "z" or "_"
inline constexpr TcxParserToken ptNumber = 3;       // a digit "0" to "9"
inline constexpr TcxParserToken ptStartOfText = 6;  // before the first character

class TcxParser {
 public:
  // Reads the whole stream from its start, then Reset.
  explicit TcxParser(TStream& stream);
  virtual ~TcxParser() = default;
  TcxParser(const TcxParser&) = delete;
  TcxParser& operator=(const TcxParser&) = delete;

  // Before the first character, line 1, passed-over text emptied.
  void Reset();
  // Steps to the next token unless at the end; returns Token().
  TcxParserToken NextToken();
  // Steps back to the previous token unless at the start; returns Token().
  TcxParserToken PrevToken();
  // Moves forward without skipping blanks until Token() is `ch` (so `ch` is best a character
  // that is its own kind, such as '<'), or the end; returns Token().
  TcxParserToken SkipTo(char ch);
  // The run of letters, digits and "_" from the current character (which must be a word or
  // number token, else the result is empty). Leaves the position on the run's last character,
  // or past the end when the run reaches it, and Token() as the code of the character after
  // the run. A run may start with a digit: "2abc" is one word.
  std::string ReadWord();

  // The current token kind.
  TcxParserToken Token() const { return token_; }
  // True past the last character.
  bool IsEOF() const { return token_ == ptEndOfText; }
  // True before the first character.
  bool IsBOF() const { return token_ == ptStartOfText; }
  // The 1-based offset of the current character.
  int64_t SourcePos() const { return position_ + 1; }
  // The line of the current character, counted over the skipped blanks.
  int SourceLine() const { return line_; }

  // The passed-over text.
  std::string GetText() const { return text_; }
  // The length of the passed-over text.
  int64_t TextLength() const { return static_cast<int64_t>(text_.size()); }
  // Empties the passed-over text and releases its buffer.
  void ClearText();

 protected:
  // Moves over blanks in the direction (+1 forward, -1 backward), up to the next token.
  virtual void SkipBlanks(int direction);
  // Moves to the next token in the direction.
  virtual void Step(int direction);
  // Moves in the direction until the token is `ch` or an end, without skipping blanks.
  virtual void StepTo(char ch, int direction);
  // Appends `count` characters from `text`; a count of zero or less shortens the passed-over
  // text by that much instead (never below empty).
  virtual void AppendText(const char* text, int64_t count);

 private:
  int64_t Size() const { return static_cast<int64_t>(source_.size()); }
  // Moves the position by the direction, kept within -1 and Size().
  void MoveBy(int direction);
  // Sets the token for the position reached: the ends or the character's kind.
  void ClassifyPosition();

  std::string source_;
  std::string text_;
  int64_t position_ = -1;
  int line_ = 1;
  TcxParserToken token_ = ptStartOfText;
};

}  // namespace qs
