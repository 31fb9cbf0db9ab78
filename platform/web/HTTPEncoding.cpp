/*
 * Encodes and decodes URL text, escapes HTML and cuts request texts into fields. HTTPDecode and
 * ExtractHTTPFields decode through HTTPDecodeInto, which works on whole runs, while HTTPDecodeNext
 * applies the same rules one byte at a time; a change to one must be made in the other, or looking
 * up a name and reading its line would disagree.
 */
#include "platform/web/HTTPEncoding.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/SysUtils.h"
#include "platform/web/HTTPFieldScanner.h"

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

}  // namespace

std::string HTTPEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    // The digits index a table, so the byte must be unsigned: 0xE9 gives 14 and 9, "%e9", where a
    // negative char would index before the table.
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
  HTTPDecodeInto(text, result);
  return result;
}

std::string HTMLEncode(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        encoded += "&amp;";
        break;
      case '<':
        encoded += "&lt;";
        break;
      case '>':
        encoded += "&gt;";
        break;
      case '"':
        encoded += "&quot;";
        break;
      default:
        encoded += c;
    }
  }
  return encoded;
}

char HTTPDecodeNext(std::string_view text, size_t& pos) {
  const char c = text[pos++];
  if (c == '+') return ' ';
  // pos is already past the "%" and at most the size, so the subtraction can't wrap; "%4" at the
  // end fails it and yields the "%" itself.
  if (c == '%' && text.size() - pos >= 2 && HexDigitValue(text[pos]) >= 0 &&
      HexDigitValue(text[pos + 1]) >= 0) {
    pos += 2;
    return static_cast<char>(HexDigitValue(text[pos - 2]) * 16 + HexDigitValue(text[pos - 1]));
  }
  return c;
}

void HTTPDecodeInto(std::string_view text, std::string& decoded) {
  // The text must not be a view of decoded, whose content ends here before the text is read.
  decoded.clear();
  decoded.reserve(text.size());
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // The next "+" and "%" from memchr: bodies are mostly long runs without either.
  auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
    return found == nullptr ? end : static_cast<const char*>(found);
  };
  const char* plus = next(begin, '+');
  const char* percent = next(begin, '%');
  const char* copied = begin;
  while (plus != end || percent != end) {
    const char* at = std::min(plus, percent);
    decoded.append(copied, static_cast<size_t>(at - copied));
    copied = at + 1;
    if (at == plus) {
      decoded += ' ';
    } else if (end - at > 2 && HexDigitValue(at[1]) >= 0 && HexDigitValue(at[2]) >= 0) {
      decoded += static_cast<char>(HexDigitValue(at[1]) * 16 + HexDigitValue(at[2]));
      copied = at + 3;
    } else {
      // Only the "%" is taken, and the bytes after it are looked at again: "%%41" becomes "%A".
      decoded += '%';
    }
    // Each pointer is searched anew only once it has been passed. One that has reached end is
    // never below copied, so a byte that no longer occurs costs no further search.
    if (plus < copied) plus = next(copied, '+');
    if (percent < copied) percent = next(copied, '%');
  }
  decoded.append(copied, static_cast<size_t>(end - copied));
}

void ExtractHTTPFields(std::string_view text, std::string_view separators,
                       std::string_view leadingBlanks, TStrings& fields, bool decode) {
  const THTTPFieldScanner scanner(text, separators, leadingBlanks);
  // Cutting comes before decoding, so an encoded separator stays inside its field: "a=1%262&b" cut
  // at "&" gives "a=1&2" and "b".
  for (size_t pos = 0; std::optional<std::string_view> field = scanner.Next(pos);)
    fields.Add(decode ? HTTPDecode(*field) : std::string(*field));
}

}  // namespace qs
