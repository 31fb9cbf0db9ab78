// Text between our strings (UTF-8) and Duktape's (CESU-8: a code point above U+FFFF is a pair of
// encoded surrogates, as JavaScript strings count it).
//
//   PushText(ctx, "caf\xC3\xA9");      // a JavaScript string of 4 characters
//   std::string text = TextAt(ctx, -1); // back as UTF-8
#pragma once

#include <string>
#include <string_view>

#include "duktape.h"

namespace qs::jscript {

// Pushes the text as a string. Malformed UTF-8 becomes U+FFFD, so that no outside bytes turn
// into one of Duktape's symbols (strings whose first byte is not valid UTF-8).
void PushText(duk_context* ctx, std::string_view text);
// The UTF-8 of Duktape's string bytes: surrogate pairs joined, lone surrogates as U+FFFD.
std::string FromDuktapeText(std::string_view text);
// The string value at idx (ToString), as UTF-8.
std::string TextAt(duk_context* ctx, duk_idx_t idx);

}  // namespace qs::jscript
