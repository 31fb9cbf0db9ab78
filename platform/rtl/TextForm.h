// The text form of the binary component format, in which designs are written:
//
//   object It: TIt
//     Caption = 'It''s'#13#10'next line' +
//       ' continued'
//     Options = [wcoA, wcoB]
//     object UploadButton: TcxWebButton
//       Left = 97
//     end
//   end
//
//   std::string binary = ObjectTextToBinary(text);   // "TPF0" and the component, as TWriter
//   std::string again = ObjectBinaryToText(binary);  // the same layout back, for debugging
//
// Text errors raise EParserError "<message> on line <n>"; damaged binary input raises
// EReadError. Nesting deeper than a design needs is refused in both directions.
#pragma once

#include <string>
#include <string_view>

namespace qs {

class TStream;

// Converts the text form from the input's position to its end and writes the binary form at
// the output's position; nothing is written when the text has an error.
void ObjectTextToBinary(TStream& input, TStream& output);
// Converts text form in memory; returns the binary form.
std::string ObjectTextToBinary(std::string_view text);

// Converts one binary component (signature first) from the input's position into text form,
// two spaces of indentation per level, and writes it at the output's position.
void ObjectBinaryToText(TStream& input, TStream& output);
// Converts a binary component in memory; returns the text form.
std::string ObjectBinaryToText(std::string_view binary);

}  // namespace qs
