// The text form of a page state: the patch bytes in the framework's own base64 variant, in
// blocks of 768 bytes (1,024 characters) separated by a carriage return and a line feed.
//
// The variant reads three bytes as a little-endian number and writes its six-bit digits least
// significant first, so "abc" is "hJ2Y" where standard base64 has "YWJj"; a standard encoder
// cannot stand in for it.
//
//   TStringStream patch("abc");
//   std::string text = EncodeStateText(patch);   // "hJ2Y"
//   TMemoryStream bytes;
//   DecodeStateText("hB==", bytes);              // the one byte "a"
#pragma once

#include <string>
#include <string_view>

namespace qs {

class TStream;

// The characters of the variant, in digit order.
inline constexpr std::string_view kStateTextAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes the stream from its position to its end; an empty rest gives empty text.
std::string EncodeStateText(TStream& bytes);
// Decodes the text into the stream at its position. Characters outside the alphabet count as
// digit 64, so damaged text decodes to wrong bytes, never to an error.
void DecodeStateText(std::string_view text, TStream& bytes);

}  // namespace qs
