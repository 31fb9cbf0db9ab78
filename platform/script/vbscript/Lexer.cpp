#include "platform/script/vbscript/Lexer.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/rtl/SysUtils.h"

namespace qs::vbscript {
namespace {

bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsNamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The smallest of Integer, Long and Double that holds the whole number.
OleVariant WholeNumber(double value) {
  if (value >= -32768 && value <= 32767) return OleVariant::Smallint(static_cast<int16_t>(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return OleVariant(static_cast<int32_t>(value));
  return OleVariant(value);
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<Token> Run() {
    while (pos_ < text_.size()) Next();
    start_ = pos_;
    Push(TokenKind::kNewline, "");
    Push(TokenKind::kEnd, "");
    return std::move(tokens_);
  }

 private:
  void Next() {
    const char c = text_[pos_];
    if (IsBlank(c)) {
      ++pos_;
      space_ = true;
      return;
    }
    start_ = pos_;
    if (c == '\r' || c == '\n') {
      pos_ += (c == '\r' && At(1) == '\n') ? 2 : 1;
      Push(TokenKind::kNewline, "");
      NewLine();
      return;
    }
    if (c == '\'') return SkipComment();
    if (c == '_' && Continuation()) return;
    if (c == '"') return String();
    if (c == '#') return Date();
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
        (c == '.' && std::isdigit(static_cast<unsigned char>(At(1))) != 0))
      return Decimal();
    if (c == '&' && (Upper(At(1)) == 'H' || Upper(At(1)) == 'O')) return Radix();
    if (IsNameStart(c)) return Name();
    if (c == ':') {
      ++pos_;
      return Push(TokenKind::kColon, ":");
    }
    static constexpr std::string_view kPairs[] = {"<=", ">=", "<>", "=<", "=>"};
    for (std::string_view pair : kPairs) {
      if (text_.substr(pos_, 2) == pair) {
        pos_ += 2;
        return Push(TokenKind::kSymbol, pair == "=<" ? "<=" : pair == "=>" ? ">=" : pair);
      }
    }
    if (std::string_view("+-*/\\^&=<>(),.").find(c) != std::string_view::npos) {
      ++pos_;
      return Push(TokenKind::kSymbol, std::string(1, c));
    }
    Fail(msg::vbscript::kInvalidCharacter);
  }

  char At(size_t offset) const {
    return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
  }
  static char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }

  void NewLine() {
    ++line_;
    lineStart_ = pos_;
  }
  [[noreturn]] void Fail(msg::vbscript::CompileError error) const {
    throw ECompileError(error, line_, static_cast<int>(start_ - lineStart_));
  }

  void Push(TokenKind kind, std::string_view text, OleVariant value = {}) {
    Token token;
    token.Kind = kind;
    token.Text = std::string(text);
    token.Value = std::move(value);
    token.Line = line_;
    token.Column = static_cast<int>(start_ - lineStart_);
    token.SpaceBefore = space_;
    tokens_.push_back(std::move(token));
    space_ = false;
  }

  void SkipComment() {
    while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  }

  // "_" followed by blanks up to the line end joins the next line to this one.
  // At the end of the program there is no line to join: the "_" is an invalid character.
  bool Continuation() {
    size_t at = pos_ + 1;
    while (at < text_.size() && IsBlank(text_[at])) ++at;
    if (at == text_.size() || (text_[at] != '\r' && text_[at] != '\n')) return false;
    at += (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n') ? 2 : 1;
    pos_ = at;
    NewLine();
    space_ = true;
    return true;
  }

  void String() {
    std::string value;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n')
        Fail(msg::vbscript::kUnterminatedString);
      if (text_[pos_] == '"') {
        if (At(1) != '"') break;
        ++pos_;
      }
      value += text_[pos_++];
    }
    ++pos_;
    Push(TokenKind::kString, "", OleVariant(std::move(value)));
  }

  void Date() {
    const size_t end = text_.find_first_of("#\r\n", pos_ + 1);
    if (end == std::string_view::npos || text_[end] != '#') Fail(msg::vbscript::kSyntaxError);
    const std::string_view inside = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    Push(TokenKind::kDate, inside);
  }

  void Decimal() {
    size_t end = pos_;
    auto digits = [&] {
      while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])) != 0) ++end;
    };
    digits();
    bool fraction = false;
    if (end < text_.size() && text_[end] == '.') {
      fraction = true;
      ++end;
      digits();
    }
    if (end < text_.size() && Upper(text_[end]) == 'E') {
      size_t exponent = end + 1;
      if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
      if (exponent >= text_.size() ||
          std::isdigit(static_cast<unsigned char>(text_[exponent])) == 0)
        Fail(msg::vbscript::kInvalidNumber);
      end = exponent;
      digits();
      fraction = true;
    }
    if (end < text_.size() && IsNamePart(text_[end])) Fail(msg::vbscript::kExpectedEndOfStatement);
    const std::string number(text_.substr(pos_, end - pos_));
    pos_ = end;
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) Fail(msg::vbscript::kInvalidNumber);
    Push(TokenKind::kNumber, number, fraction ? OleVariant(value) : WholeNumber(value));
  }

  // &Hxx and &Oxx (or &xx): up to four hexadecimal digits are an Integer (&HFFFF is -1), more
  // a Long (&HFFFFFFFF is -1); a trailing "&" asks for a Long.
  void Radix() {
    const bool hex = Upper(At(1)) == 'H';
    const unsigned base = hex ? 16 : 8;
    pos_ += 2;
    uint64_t value = 0;
    size_t count = 0;
    while (pos_ < text_.size()) {
      const char c = Upper(text_[pos_]);
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        break;
      }
      if (digit >= base) break;
      value = value * base + digit;
      if (value > 0xFFFFFFFFu) Fail(msg::vbscript::kInvalidNumber);
      ++pos_;
      ++count;
    }
    if (count == 0) Fail(msg::vbscript::kSyntaxError);
    bool asLong = false;
    if (pos_ < text_.size() && text_[pos_] == '&') {
      asLong = true;
      ++pos_;
    }
    if (!asLong && value <= 0xFFFF) {
      Push(TokenKind::kNumber, "", OleVariant::Smallint(static_cast<int16_t>(value)));
    } else {
      Push(TokenKind::kNumber, "", OleVariant(static_cast<int32_t>(static_cast<uint32_t>(value))));
    }
  }

  void Name() {
    size_t end = pos_;
    while (end < text_.size() && IsNamePart(text_[end])) ++end;
    const std::string_view name = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (SameText(name, "Rem")) return SkipComment();
    Push(TokenKind::kName, name);
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t start_ = 0;
  size_t lineStart_ = 0;
  int line_ = 0;
  bool space_ = false;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view program) {
  return Lexer(program).Run();
}

}  // namespace qs::vbscript
