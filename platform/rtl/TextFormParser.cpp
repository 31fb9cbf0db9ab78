/*
 * Converts the text form of a component into binary in a single pass, without building a tree.
 * TextLexer cuts the text into tokens, and TextFormParser holds one current token and passes each
 * recognised piece to the TWriter at once. Parse methods expect their first token to be current
 * and leave the token after their construct current; binary data is read by the lexer directly,
 * while its opening brace is still the current token. Any error raises EParserError and ends the
 * conversion, so the output is first built in memory and handed on only when complete.
 */
#include "platform/rtl/TextForm.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Writer.h"
#include "platform/rtl/detail/TextFormCommon.h"

namespace qs {
namespace {

// Identifiers are stored as short strings.
constexpr size_t kMaxShortString = 255;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The lexer passes the line it has reached, the parser the line on which its current token starts.
[[noreturn]] void ParseError(std::string_view message, int line) {
  throw EParserError(Format(msg::kParseError, {message, line}));
}

// The amount of a decimal number times 10,000, rounded half away from zero, as currency values
// are stored; exact where going through a double would not be. Nothing when it does not fit.
std::optional<int64_t> ParseCurrency(std::string_view text) {
  // Expects a number whose syntax ScanNumber has checked. All digits are gathered without the
  // point, and the first `shift` of them form the result: "12.34567" gives digits 1234567 and
  // shift 6, so 123456, rounded up by the 7 to 123457.
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::string digits;
  size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) digits += text[i];
  int64_t shift = static_cast<int64_t>(digits.size()) + 4;  // digits before the scaled point
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) digits += text[i];
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    bool negativeExponent = i + 1 < text.size() && text[i + 1] == '-';
    if (i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+')) ++i;
    // Capped while reading, so that a long exponent cannot overflow.
    int64_t exponent = 0;
    for (++i; i < text.size() && IsDigit(text[i]); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 99999);
    shift += negativeExponent ? -exponent : exponent;
  }
  // The magnitude of a negative amount may be one larger than that of a positive one.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t value = 0;
  // Positions past the last digit count as zeros, which scales short numbers up. With a shift of
  // zero or less nothing is taken and the value stays 0.
  for (int64_t k = 0; k < shift; ++k) {
    unsigned digit = k < static_cast<int64_t>(digits.size()) ? digits[k] - '0' : 0;
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // The first dropped digit alone decides the rounding: 0.00005 has digits 000005 and shift 5, so
  // the 5 raises 0 to 1. A negative shift means the scaled amount is below 0.1, which rounds to 0.
  if (shift >= 0 && shift < static_cast<int64_t>(digits.size()) && digits[shift] >= '5') {
    if (value == limit) return std::nullopt;
    ++value;
  }
  return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

// A string constant kept both ways until its end is known: as bytes (codes up to 255 taken as
// bytes) and as UTF-8 (codes taken as code points). A code above 255 makes it a wide string.
struct StringValue {
  // Complete only while `wide` is false, since a larger code is cut to its low byte here.
  std::string bytes;
  std::string utf8;
  bool wide = false;

  // Quoted source bytes enter both forms unchanged, so UTF-8 text between quotes stays UTF-8 in
  // either.
  void AppendChar(char c) {
    bytes += c;
    utf8 += c;
  }
  // The forms differ from code 128 up: #233 is the single byte E9 in `bytes` but C3 A9 in `utf8`.
  void AppendCode(char32_t code) {
    if (code > 255) wide = true;
    bytes += static_cast<char>(code);
    AppendUtf8(utf8, code);
  }
  void Append(const StringValue& other) {
    bytes += other.bytes;
    utf8 += other.utf8;
    wide = wide || other.wide;
  }
};

enum class TokenKind { kEnd, kSymbol, kIdent, kString, kInteger, kFloat };

// `kind` tells which fields count; the others keep their defaults. A float with suffix 'c' has its
// value in `integer`, one with 's' in `single`, other floats in `real`.
struct Token {
  TokenKind kind = TokenKind::kEnd;
  int line = 1;
  char symbol = 0;
  std::string text;  // identifier as written
  StringValue string;
  int64_t integer = 0;  // also a currency amount times 10,000
  double real = 0;
  float single = 0;
  char suffix = 0;  // float type: 0 extended, 's' single, 'c' currency, 'd' date
};

class TextLexer {
 public:
  explicit TextLexer(std::string_view text) : text_(text) {
    // Skips a UTF-8 byte order mark, which would otherwise come out as symbols.
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }

  // The next token; at the end of the text one of kind kEnd.
  Token Next();
  // The bytes of a binary value whose "{" was the last token, through its closing "}".
  std::string ScanBinary();

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Yields a zero character past the end, which matches nothing the scanners look for, so they can
  // look ahead without testing for the end.
  char Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  [[noreturn]] void Fail(std::string_view message) const { ParseError(message, line_); }
  void SkipBlanks();
  void ScanIdent(Token& token);
  void ScanNumber(Token& token);
  void ScanString(Token& token);
  char32_t ScanCode();
  size_t SkipDigits(bool hex);

  std::string_view text_;
  size_t pos_ = 0;
  // Advanced only by SkipBlanks; that suffices because no token other than binary data, which also
  // uses SkipBlanks, can contain a line end.
  int line_ = 1;
};

Token TextLexer::Next() {
  SkipBlanks();
  Token token;
  // Read after the blanks are skipped, so it is the line on which the token starts.
  token.line = line_;
  if (AtEnd()) return token;
  char c = text_[pos_];
  // The first character selects the scanner. A "-" starts a number only when a digit or "$"
  // follows; otherwise it becomes a symbol.
  if (IsIdentStart(c)) {
    ScanIdent(token);
  } else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    ScanNumber(token);
  } else if (c == '\'' || c == '#') {
    ScanString(token);
  } else {
    // Any other byte is accepted here as a symbol, and the parser rejects it where it does not
    // fit.
    token.kind = TokenKind::kSymbol;
    token.symbol = c;
    ++pos_;
  }
  return token;
}

void TextLexer::SkipBlanks() {
  for (; !AtEnd() && IsWhiteSpace(text_[pos_]); ++pos_) {
    // Only the line feed counts, so a CR LF pair is one line.
    if (text_[pos_] == '\n') ++line_;
  }
}

size_t TextLexer::SkipDigits(bool hex) {
  size_t start = pos_;
  while (!AtEnd() && (hex ? HexDigitValue(text_[pos_]) >= 0 : IsDigit(text_[pos_]))) ++pos_;
  return pos_ - start;
}

void TextLexer::ScanIdent(Token& token) {
  size_t start = pos_;
  for (;;) {
    while (!AtEnd() && IsIdentChar(text_[pos_])) ++pos_;
    // A dot joins the identifier only when another name follows, so "Font.Name" is one token. The
    // length limit below applies to the whole dotted path.
    if (Peek() != '.' || !IsIdentStart(Peek(1))) break;
    ++pos_;
  }
  token.kind = TokenKind::kIdent;
  token.text = text_.substr(start, pos_ - start);
  if (token.text.size() > kMaxShortString) Fail(msg::kIdentifierTooLong);
}

void TextLexer::ScanNumber(Token& token) {
  size_t start = pos_;
  bool negative = Peek() == '-';
  if (negative) ++pos_;
  bool hex = Peek() == '$';
  bool isFloat = false;
  // Counts the digits before the point, or those after "$"; zero means that "$" stands alone.
  size_t digits;
  if (hex) {
    ++pos_;
    digits = SkipDigits(true);
  } else {
    digits = SkipDigits(false);
    if (Peek() == '.' && IsDigit(Peek(1))) {
      ++pos_;
      SkipDigits(false);
      isFloat = true;
    }
    // The exponent is taken only if a digit follows. In "1e" the letter is left over and the
    // number is refused below.
    bool signedExponent = (Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2));
    if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || signedExponent)) {
      pos_ += signedExponent ? 2 : 1;
      SkipDigits(false);
      isFloat = true;
    }
  }
  std::string_view number = text_.substr(start, pos_ - start);
  // Setting this bit lower-cases an ASCII letter. The suffix stays out of `number`, and it turns
  // even whole digits into a float: "5c" is a currency amount stored as 50000.
  char suffix = static_cast<char>(Peek() | 0x20);
  if (!hex && (suffix == 's' || suffix == 'c' || suffix == 'd') && !IsIdentChar(Peek(1))) {
    ++pos_;
    token.suffix = suffix;
    isFloat = true;
  }
  const char* invalid = isFloat ? msg::kInvalidFloat : msg::kInvalidInteger;
  // A number must not run into a name or a dot, as in "12abc" or "1.". The rest is skipped first
  // so that the message quotes the whole word.
  if (digits == 0 || IsIdentChar(Peek()) || Peek() == '.') {
    while (!AtEnd() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.')) ++pos_;
    Fail(Format(invalid, {text_.substr(start, pos_ - start)}));
  }
  const char* first = number.data();
  const char* last = number.data() + number.size();
  // Preset to success, because the hexadecimal and currency branches report their own errors and
  // must pass the common check at the end.
  std::from_chars_result parsed{last, std::errc()};
  if (!isFloat) {
    token.kind = TokenKind::kInteger;
    if (hex) {
      // Hexadecimal gives the bit pattern of up to 64 bits.
      if (digits > 16) Fail(Format(invalid, {number}));
      uint64_t bits = 0;
      // Starts behind "$" or "-$"; a minus then negates the bits, so "-$10" is -16.
      for (char c : number.substr(negative ? 2 : 1)) bits = bits << 4 | HexDigitValue(c);
      token.integer = static_cast<int64_t>(negative ? 0 - bits : bits);
    } else {
      parsed = std::from_chars(first, last, token.integer);
    }
  } else {
    token.kind = TokenKind::kFloat;
    if (token.suffix == 'c') {
      std::optional<int64_t> amount = ParseCurrency(number);
      if (!amount) Fail(Format(invalid, {number}));
      token.integer = *amount;
    } else if (token.suffix == 's') {
      parsed = std::from_chars(first, last, token.single);
    } else {
      parsed = std::from_chars(first, last, token.real);
    }
  }
  if (parsed.ec != std::errc() || parsed.ptr != last) Fail(Format(invalid, {number}));
}

void TextLexer::ScanString(Token& token) {
  token.kind = TokenKind::kString;
  // Quoted pieces and # codes that touch form one token, as in 'It''s'#13#10'next line'. A blank
  // ends it; further parts then need "+", which ParseString handles.
  while (!AtEnd()) {
    char c = text_[pos_];
    if (c == '#') {
      ++pos_;
      token.string.AppendCode(ScanCode());
    } else if (c == '\'') {
      for (++pos_;;) {
        // A quoted piece must close on its own line.
        if (AtEnd() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail(msg::kUnterminatedString);
        char ch = text_[pos_++];
        if (ch != '\'') {
          token.string.AppendChar(ch);
        } else if (Peek() == '\'') {
          // Two quotes in a row stand for one quote within the text.
          ++pos_;
          token.string.AppendChar('\'');
        } else {
          break;
        }
      }
    } else {
      break;
    }
  }
}

char32_t TextLexer::ScanCode() {
  bool hex = Peek() == '$';
  if (hex) ++pos_;
  size_t start = pos_;
  if (SkipDigits(hex) == 0) Fail(msg::kNumberExpected);
  char32_t code = 0;
  for (char c : text_.substr(start, pos_ - start)) {
    // HexDigitValue serves decimal codes too, since SkipDigits let only decimal digits through.
    code = code * (hex ? 16 : 10) + HexDigitValue(c);
    // Checked after each digit, so the next multiplication by 16 still fits 32 bits.
    if (code > 0x10FFFF) Fail(msg::kInvalidStringValue);
  }
  return code;
}

std::string TextLexer::ScanBinary() {
  std::string bytes;
  // The first hex digit of an unfinished byte, or -1 between bytes.
  int high = -1;
  for (;;) {
    // Blanks and line ends may stand anywhere, even between the two digits of a byte.
    SkipBlanks();
    if (AtEnd()) Fail(msg::kInvalidBinary);
    char c = text_[pos_++];
    if (c == '}') break;
    int nibble = HexDigitValue(c);
    if (nibble < 0) Fail(msg::kInvalidBinary);
    if (high < 0) {
      high = nibble;
    } else {
      bytes += static_cast<char>(high << 4 | nibble);
      high = -1;
    }
  }
  // An odd number of digits leaves half a byte, which is an error.
  if (high >= 0) Fail(msg::kInvalidBinary);
  return bytes;
}

// Recursive descent over the text, writing each value as it is recognised.
class TextFormParser {
 public:
  TextFormParser(std::string_view text, TWriter& writer) : lexer_(text), writer_(writer) {}

  void Convert() {
    Next();
    writer_.WriteSignature();
    ParseComponent();
    // The text holds a single component; anything but blanks after its "end" is refused.
    if (token_.kind != TokenKind::kEnd) Fail(msg::kEndOfFileExpected);
  }

 private:
  void Next() { token_ = lexer_.Next(); }
  [[noreturn]] void Fail(std::string_view message) const { ParseError(message, token_.line); }
  bool IsSymbol(char c) const { return token_.kind == TokenKind::kSymbol && token_.symbol == c; }
  // Keywords reach the parser as ordinary identifiers and match in any case, so their meaning
  // depends on where they are tested.
  bool IsKeyword(std::string_view word) const {
    return token_.kind == TokenKind::kIdent && SameText(token_.text, word);
  }
  bool AtComponent() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }
  void Expect(char symbol) {
    if (!IsSymbol(symbol)) Fail(Format(msg::kCharExpected, {std::string(1, symbol)}));
    Next();
  }
  void ExpectKeyword(std::string_view word) {
    if (!IsKeyword(word)) Fail(Format(msg::kCharExpected, {word}));
    Next();
  }
  // Components and values share this counter, which bounds the recursion for every kind of
  // nesting. A failure skips Leave, but it also ends the whole conversion.
  void Enter() {
    if (++depth_ > detail::kTextFormMaxNesting) Fail(msg::kNestingTooDeep);
  }
  void Leave() { --depth_; }

  std::string ExpectIdent(bool dotted);
  int64_t ExpectInteger();
  void ParseComponent();
  void ParseProperty();
  void ParseValue();
  void ParseString();
  void ParseSet();
  void ParseList();
  void ParseCollection();

  TextLexer lexer_;
  TWriter& writer_;
  Token token_;
  int depth_ = 0;
};

std::string TextFormParser::ExpectIdent(bool dotted) {
  if (token_.kind != TokenKind::kIdent || (!dotted && token_.text.find('.') != std::string::npos))
    Fail(msg::kIdentifierExpected);
  // The text is moved out before Next replaces the token.
  std::string ident = std::move(token_.text);
  Next();
  return ident;
}

int64_t TextFormParser::ExpectInteger() {
  if (token_.kind != TokenKind::kInteger) Fail(msg::kNumberExpected);
  int64_t value = token_.integer;
  Next();
  return value;
}

void TextFormParser::ParseComponent() {
  Enter();
  uint8_t flags = IsKeyword("inherited") ? ffInherited : IsKeyword("inline") ? ffInline : 0;
  if (!AtComponent()) Fail(Format(msg::kCharExpected, {"object"}));
  Next();
  std::string name;
  // The first identifier is the class unless a colon follows: "object TIt" has no name, while
  // "object It: TIt" moves "It" to the name and reads the class again.
  std::string className = ExpectIdent(false);
  if (IsSymbol(':')) {
    Next();
    name = std::move(className);
    className = ExpectIdent(false);
  }
  int32_t childPos = 0;
  if (IsSymbol('[')) {
    Next();
    // Kept because ExpectInteger moves on to the next token, which may be on a later line.
    int line = token_.line;
    int64_t position = ExpectInteger();
    if (position < INT32_MIN || position > INT32_MAX)
      ParseError(Format(msg::kInvalidInteger, {IntToStr(position)}), line);
    childPos = static_cast<int32_t>(position);
    flags |= ffChildPos;
    Expect(']');
  }
  // The prefix must precede the class name, and it is written only when a flag is set.
  if (flags != 0) writer_.WritePrefix(flags, childPos);
  // The binary form has the class before the name, the reverse of the text.
  writer_.WriteStr(className);
  writer_.WriteStr(name);
  while (!IsKeyword("end") && !AtComponent()) ParseProperty();
  // Ends the properties, and the second list end below ends the children; both are written even
  // when empty. Properties must come before children: one that follows a child meets the "end"
  // check and fails.
  writer_.WriteListEnd();
  while (AtComponent()) ParseComponent();
  writer_.WriteListEnd();
  ExpectKeyword("end");
  Leave();
}

void TextFormParser::ParseProperty() {
  writer_.WriteStr(ExpectIdent(true));
  Expect('=');
  ParseValue();
}

void TextFormParser::ParseValue() {
  // Values are counted because lists and collections lead back to this method.
  Enter();
  switch (token_.kind) {
    case TokenKind::kInteger:
      writer_.WriteInteger(token_.integer);
      Next();
      break;
    case TokenKind::kFloat:
      switch (token_.suffix) {
        case 's':
          writer_.WriteSingle(token_.single);
          break;
        case 'c':
          writer_.WriteCurrency(token_.integer);
          break;
        case 'd':
          writer_.WriteDate(token_.real);
          break;
        default:
          writer_.WriteFloat(token_.real);
      }
      Next();
      break;
    case TokenKind::kString:
      ParseString();
      break;
    // Any identifier is taken as a value here, even a keyword such as "end".
    case TokenKind::kIdent:
      writer_.WriteIdent(token_.text);
      Next();
      break;
    case TokenKind::kSymbol:
      if (IsSymbol('[')) {
        ParseSet();
      } else if (IsSymbol('(')) {
        ParseList();
      } else if (IsSymbol('<')) {
        ParseCollection();
      } else if (IsSymbol('{')) {
        // No token behind "{" has been fetched yet, so the lexer stands at the first hex digit.
        // Calling Next beforehand would consume part of the data as a number or name; the call
        // afterwards fetches the token behind "}".
        writer_.WriteBinary(lexer_.ScanBinary());
        Next();
      } else {
        Fail(msg::kInvalidPropertyValue);
      }
      break;
    case TokenKind::kEnd:
      Fail(msg::kInvalidPropertyValue);
  }
  Leave();
}

void TextFormParser::ParseString() {
  StringValue value = std::move(token_.string);
  Next();
  while (IsSymbol('+')) {
    Next();
    if (token_.kind != TokenKind::kString) Fail(msg::kStringExpected);
    value.Append(token_.string);
    Next();
  }
  // Decided only after the last part, because one code above 255 makes the whole constant wide:
  // 'a' + #8364 is written entirely from the UTF-8 form.
  if (value.wide) {
    writer_.WriteWideString(value.utf8);
  } else {
    writer_.WriteString(value.bytes);
  }
}

void TextFormParser::ParseSet() {
  Next();
  std::vector<std::string> names;
  // An empty set is allowed, but a name must follow each comma, so "[wcoA,]" fails.
  if (!IsSymbol(']')) {
    names.push_back(ExpectIdent(false));
    while (IsSymbol(',')) {
      Next();
      names.push_back(ExpectIdent(false));
    }
  }
  Expect(']');
  writer_.WriteSet(names);
}

void TextFormParser::ParseList() {
  Next();
  writer_.WriteListBegin();
  while (!IsSymbol(')')) {
    // Reports the missing ")" when the text ends; ParseValue would call it an invalid property
    // value instead.
    if (token_.kind == TokenKind::kEnd) Fail(Format(msg::kCharExpected, {")"}));
    ParseValue();
  }
  writer_.WriteListEnd();
  Next();
}

void TextFormParser::ParseCollection() {
  Next();
  writer_.WriteValue(TValueType::vaCollection);
  while (!IsSymbol('>')) {
    ExpectKeyword("item");
    // The optional index in brackets is written as an integer before the item's property list.
    if (IsSymbol('[')) {
      Next();
      writer_.WriteInteger(ExpectInteger());
      Expect(']');
    }
    writer_.WriteListBegin();
    while (!IsKeyword("end")) ParseProperty();
    writer_.WriteListEnd();
    // Steps past the item's "end"; then either ">" or another "item" must follow.
    Next();
  }
  writer_.WriteListEnd();
  Next();
}

std::string ReadAll(TStream& input) {
  std::string text;
  char buffer[64 * 1024];
  for (size_t n; (n = input.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

}  // namespace

std::string ObjectTextToBinary(std::string_view text) {
  TMemoryStream binary;
  {
    TWriter writer(binary);
    TextFormParser(text, writer).Convert();
    // Moves what the writer still buffers into the memory stream before View reads it.
    writer.FlushBuffer();
  }
  return std::string(binary.View());
}

void ObjectTextToBinary(TStream& input, TStream& output) {
  // The argument is evaluated in full before WriteBuffer runs, so a text error leaves the output
  // untouched.
  output.WriteBuffer(ObjectTextToBinary(ReadAll(input)));
}

}  // namespace qs
