// Conversions between UTF-8 text and the UTF-16 that wide strings use.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The code point at text[i], moving i past it; U+FFFD for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends the UTF-8 form of one code point (invalid ones as U+FFFD).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace qs
