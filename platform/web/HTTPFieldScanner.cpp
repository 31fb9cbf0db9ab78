#include "platform/web/HTTPFieldScanner.h"

#include <algorithm>

#include "platform/rtl/ReleasableMemory.h"

namespace qs {
namespace {

// Moves i past the bytes whose entry in the table is `value`, giving back each step of the text
// it passes. Raw pointers and tables: this loop runs over every byte of large bodies.
size_t Skip(std::string_view text, size_t i, const bool* table, bool value) {
  const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (;;) {
    const size_t limit = std::min(text.size(), ReleaseStepEnd(i));
    while (i < limit && table[bytes[i]] == value) ++i;
    if (i < limit || limit == text.size()) return i;
    ReleasePassed(text, i - 1, i);
  }
}

}  // namespace

THTTPFieldScanner::THTTPFieldScanner(std::string_view text, std::string_view separators,
                                     std::string_view leadingBlanks)
    : text_(text) {
  for (unsigned char c : {'\r', '\n', '"'}) separator_[c] = true;
  for (unsigned char c : separators) separator_[c] = true;
  for (unsigned char c : {'\r', '\n'}) leading_[c] = true;
  for (unsigned char c : leadingBlanks) leading_[c] = true;
}

std::optional<std::string_view> THTTPFieldScanner::Next(size_t& pos) const {
  const size_t size = text_.size();
  while (pos < size) {
    const size_t before = pos;
    pos = Skip(text_, pos, leading_.data(), true);
    const size_t start = pos;
    const size_t end = Skip(text_, pos, separator_.data(), false);
    pos = end < size ? end + 1 : size;
    ReleasePassed(text_, before, pos);
    if (end > start) return text_.substr(start, end - start);
  }
  return std::nullopt;
}

}  // namespace qs
