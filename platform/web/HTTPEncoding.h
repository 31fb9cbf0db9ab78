// URL encoding of the web request layer and the splitting of request texts into fields.
//
//   HTTPEncode("{A b}");                    // "%7bA+b%7d"
//   HTTPDecode("a%3Db+c");                  // "a=b c"
//   TStringList fields;
//   ExtractHTTPFields("a=1&b=2", "&", "", fields);   // "a=1", "b=2"
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/StringList.h"

namespace qs {

// Letters, digits and !$'()*-.@_ stay, a blank becomes "+", every other byte "%" and two
// lower-case hexadecimal digits.
std::string HTTPEncode(std::string_view text);
// "+" becomes a blank and "%" with two hexadecimal digits (either case) the byte; a "%" not
// followed by two hexadecimal digits stays as it is, so that any body can be split into fields.
std::string HTTPDecode(std::string_view text);
// HTTPDecode into a buffer, replacing its content and reusing its capacity.
void HTTPDecodeInto(std::string_view text, std::string& decoded);
// The next byte HTTPDecode makes of the text at pos (which must lie inside it); moves pos past
// the bytes it took. For readers that stop early, before the whole text would be decoded.
char HTTPDecodeNext(std::string_view text, size_t& pos);

// The text with "&", "<", ">" and the double quote as character references, fit for element
// content and for attribute values in double quotes.
std::string HTMLEncode(std::string_view text);

// Appends the fields of the text to the list: the text is cut at every byte of separators and
// at CR, LF and the double quote; bytes of leadingBlanks, CR and LF before a field are skipped,
// empty fields are dropped, and each field is URL-decoded when decode is set. This is how the
// platform reads query strings, form bodies (of any content type) and cookie headers.
void ExtractHTTPFields(std::string_view text, std::string_view separators,
                       std::string_view leadingBlanks, TStrings& fields, bool decode = true);

}  // namespace qs
