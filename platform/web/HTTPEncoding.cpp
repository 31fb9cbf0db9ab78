#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

bool StaysUnencoded(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
      return true;
    default:
      return false;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Contains(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

}  // namespace

std::string HTTPEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (StaysUnencoded(c)) {
      result += ch;
    } else if (c == ' ') {
      result += '+';
    } else {
      result += '%';
      result += kDigits[c >> 4];
      result += kDigits[c & 0x0F];
    }
  }
  return result;
}

std::string HTTPDecode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      result += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      result += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      result += c;
    }
  }
  return result;
}

void ExtractHTTPFields(std::string_view text, std::string_view separators,
                       std::string_view leadingBlanks, TStrings& fields, bool decode) {
  auto isSeparator = [separators](char c) {
    return c == '\r' || c == '\n' || c == '"' || Contains(separators, c);
  };
  auto isLeading = [leadingBlanks](char c) {
    return c == '\r' || c == '\n' || Contains(leadingBlanks, c);
  };
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isLeading(text[pos])) ++pos;
    size_t end = pos;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    std::string_view field = text.substr(pos, end - pos);
    if (!field.empty()) fields.Add(decode ? HTTPDecode(field) : std::string(field));
    pos = end + 1;
  }
}

}  // namespace qs
