/*
 * Converts between UTF-8 and the CESU-8 strings of Duktape; pure ASCII text is the same in both
 * and passes through unchanged. PushText splits each code point above U+FFFF into two surrogates
 * of three bytes each. FromDuktapeText joins such pairs again, and TextAt applies it to a value on
 * Duktape's stack.
 */
#include "platform/script/jscript/JScriptText.h"

#include <algorithm>

#include "platform/rtl/Unicode.h"

namespace qs::jscript {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendThreeBytes(std::string& out, char32_t unit) {
  out += static_cast<char>(0xE0 | (unit >> 12));
  out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (unit & 0x3F));
}

// The code unit of a three-byte sequence at text[i], or 0 when there is none.
char32_t ThreeByteUnit(std::string_view text, size_t i) {
  // Zero can stand for none because the callers only ask whether the result is a surrogate; it
  // also lets them look past the end of the text.
  if (i + 2 >= text.size()) return 0;
  const auto b0 = static_cast<unsigned char>(text[i]);
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  return static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void PushText(duk_context* ctx, std::string_view text) {
  if (IsAscii(text)) {
    duk_push_lstring(ctx, text.data(), text.size());
    return;
  }
  std::string cesu;
  cesu.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const char32_t code = DecodeUtf8(text, i);
    if (code > 0xFFFF) {
      // For U+1F600 the offset is 0xF600, which gives the surrogates 0xD83D and 0xDE00.
      const char32_t offset = code - 0x10000;
      AppendThreeBytes(cesu, 0xD800 + (offset >> 10));
      AppendThreeBytes(cesu, 0xDC00 + (offset & 0x3FF));
    } else {
      AppendUtf8(cesu, code);
    }
  }
  duk_push_lstring(ctx, cesu.data(), cesu.size());
}

std::string FromDuktapeText(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t unit = ThreeByteUnit(text, i);
    if (IsHighSurrogate(unit) && IsLowSurrogate(ThreeByteUnit(text, i + 3))) {
      const char32_t low = ThreeByteUnit(text, i + 3);
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      i += 6;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, 0xFFFD);
      i += 3;
    } else {
      // DecodeUtf8 advances i itself, so this branch has no step of its own.
      AppendUtf8(out, DecodeUtf8(text, i));
    }
  }
  return out;
}

std::string TextAt(duk_context* ctx, duk_idx_t idx) {
  duk_size_t length = 0;
  // The conversion replaces the value at idx by its string, so a caller that still needs the
  // original passes a copy.
  const char* text = duk_to_lstring(ctx, idx, &length);
  return FromDuktapeText(std::string_view(text, length));
}

}  // namespace qs::jscript
