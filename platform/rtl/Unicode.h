// Conversions between UTF-8 text and the UTF-16 that wide strings use, and the repair of bytes
// that are no valid UTF-8.
//
//   ReplaceInvalidUtf8("caf\xC3\xA9 \xC0\xAF");   // "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD"
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The text with each malformed sequence replaced by U+FFFD, one for every maximal subpart (as
// WHATWG's and the Unicode standard's decoders count them); valid text comes back unchanged.
std::string ReplaceInvalidUtf8(std::string_view text);
// The code point at text[i], moving i past it; U+FFFD for a malformed sequence, moving i past
// its maximal subpart only (the lead and the continuation bytes that fit it).
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends the UTF-8 form of one code point (invalid ones as U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace qs
