#include "platform/web/HTTPFieldScanner.h"

namespace qs {

THTTPFieldScanner::THTTPFieldScanner(std::string_view text, std::string_view separators,
                                     std::string_view leadingBlanks)
    : text_(text) {
  for (unsigned char c : {'\r', '\n', '"'}) separator_[c] = true;
  for (unsigned char c : separators) separator_[c] = true;
  for (unsigned char c : {'\r', '\n'}) leading_[c] = true;
  for (unsigned char c : leadingBlanks) leading_[c] = true;
}

std::optional<std::string_view> THTTPFieldScanner::Next(size_t& pos) const {
  // Raw pointers and tables: this loop runs over every byte of large bodies, also unoptimised.
  const unsigned char* const text = reinterpret_cast<const unsigned char*>(text_.data());
  const bool* const separator = separator_.data();
  const bool* const leading = leading_.data();
  const size_t size = text_.size();
  while (pos < size) {
    while (pos < size && leading[text[pos]]) ++pos;
    size_t end = pos;
    while (end < size && !separator[text[end]]) ++end;
    const size_t start = pos;
    pos = end < size ? end + 1 : size;
    if (end > start) return text_.substr(start, end - start);
  }
  return std::nullopt;
}

}  // namespace qs
