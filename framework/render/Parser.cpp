#include "framework/render/Parser.h"

#include <algorithm>

namespace qs {
namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

TcxParserToken Classify(char c) {
  if (IsLetter(c)) return ptWord;
  if (IsDigit(c)) return ptNumber;
  const auto code = static_cast<TcxParserToken>(c);
  // A control character whose code is that of a token kind would pass for the end, the start, a
  // word or a number; it is a blank, as SkipBlanks takes it, so it reads as one.
  if (code == ptEndOfText || code == ptWord || code == ptNumber || code == ptStartOfText)
    return ' ';
  return code;
}

}  // namespace

TcxParser::TcxParser(TStream& stream) {
  stream.SetPosition(0);
  source_.resize(static_cast<size_t>(stream.Size()));
  stream.ReadBuffer(source_.data(), source_.size());
  Reset();
}

void TcxParser::Reset() {
  position_ = -1;
  token_ = ptStartOfText;
  line_ = 1;
  text_.clear();
}

TcxParserToken TcxParser::NextToken() {
  if (!IsEOF()) Step(+1);
  return token_;
}

TcxParserToken TcxParser::PrevToken() {
  if (!IsBOF()) Step(-1);
  return token_;
}

TcxParserToken TcxParser::SkipTo(char ch) {
  if (!IsEOF()) StepTo(ch, +1);
  return token_;
}

std::string TcxParser::ReadWord() {
  if (position_ < 0 || position_ >= Size()) return {};
  if (token_ != ptWord && token_ != ptNumber) return {};
  int64_t end = position_ + 1;
  while (end < Size() && (IsLetter(source_[end]) || IsDigit(source_[end]))) ++end;
  std::string word = source_.substr(position_, end - position_);
  AppendText(source_.data() + position_ + 1, end - position_ - 1);
  if (end < Size()) {
    position_ = end - 1;
    token_ = Classify(source_[end]);
  } else {
    position_ = Size();
    token_ = ptEndOfText;
  }
  return word;
}

void TcxParser::ClearText() {
  std::string().swap(text_);
}

void TcxParser::SkipBlanks(int direction) {
  if ((direction < 0 && position_ < 0) || (direction > 0 && position_ >= Size())) return;
  for (;;) {
    position_ += direction;
    if (position_ < 0 || position_ >= Size()) return;
    const char c = source_[position_];
    if (c == '\n') line_ += direction;
    // Without the cast, codes above 127 would be negative where char is signed and would count as
    // blanks.
    if (static_cast<unsigned char>(c) > ' ') {
      // Steps back off the token, because Step moves once more and must land on it.
      position_ -= direction;
      return;
    }
    AppendText(&source_[position_], direction);
  }
}

void TcxParser::Step(int direction) {
  SkipBlanks(direction);
  MoveBy(direction);
  ClassifyPosition();
  if (position_ < 0 || position_ >= Size()) return;
  if (direction > 0) {
    AppendText(&source_[position_], 1);
  } else if (position_ != Size() - 1) {
    // Stepping forward off the last character added nothing, so stepping back onto it removes
    // nothing either.
    AppendText(nullptr, -1);
  }
}

void TcxParser::StepTo(char ch, int direction) {
  const int64_t start = position_;
  if ((position_ == -1 && direction > 0) || (position_ >= Size() && direction < 0)) {
    token_ = ptWord;  // lets the scan leave the end it stands on
  }
  while (token_ != ptEndOfText && token_ != ptStartOfText &&
         token_ != static_cast<TcxParserToken>(ch)) {
    MoveBy(direction);
    ClassifyPosition();
  }
  // When the scan already stands past the end, the count below would be -1 and take a character
  // off.
  if (position_ == start) return;
  if (direction < 0) {
    if (position_ != Size() - 1) AppendText(nullptr, position_ - start);
  } else {
    // Includes the character stopped on, but not the place past the end: in "ab<" going from -1 to
    // 2 gives 3, while "ab" without a match also ends at 2 and gives 2.
    const int64_t count = position_ - start - (position_ >= Size() ? 1 : 0);
    AppendText(source_.data() + start + 1, count);
  }
}

void TcxParser::AppendText(const char* text, int64_t count) {
  if (count <= 0) {
    text_.resize(static_cast<size_t>(std::max<int64_t>(0, TextLength() + count)));
    return;
  }
  const size_t needed = text_.size() + static_cast<size_t>(count);
  // Grows in 1024-character steps: the needed length with its ten lowest bits set.
  if (needed > text_.capacity()) text_.reserve(needed | 1023);
  text_.append(text, static_cast<size_t>(count));
}

void TcxParser::MoveBy(int direction) {
  position_ = std::clamp<int64_t>(position_ + direction, -1, Size());
}

void TcxParser::ClassifyPosition() {
  if (position_ >= Size()) {
    token_ = ptEndOfText;
  } else if (position_ < 0) {
    token_ = ptStartOfText;
    AppendText(nullptr, -1);
  } else {
    token_ = Classify(source_[position_]);
  }
}

}  // namespace qs
