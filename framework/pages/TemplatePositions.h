// Positions in a page template as error pages show them, and the script errors of a template
// production carried back from its blocks to the whole template.
//
//   TemplateLineColumn("ab\r\ncd", 5);   // {2, 1}: "c" is the first character of line 2
//   TemplateLine("ab\r\ncd", 2);         // "cd"
#pragma once

#include <string>
#include <string_view>

namespace qs {

class EcxScriptError;
class EcxWebPreParsingException;

// A line and a column, both counted from 1.
struct TTemplatePosition {
  int Line = 1;
  int Column = 1;
  bool operator==(const TTemplatePosition&) const = default;
};

// The line and column of the character at the 1-based offset: the line is 1 + the number of
// line breaks (CR LF, LF or CR) before it, the column 1 + the number of characters between the
// last such break and it. An offset outside the text gives line 1, column 1.
TTemplatePosition TemplateLineColumn(std::string_view text, int offset);
// The text of the line (from 1) without its line break; "" when the text has no such line.
std::string TemplateLine(std::string_view text, int line);

// The script error that reports a pre-parsing error of the template: one error at the
// exception's position with its message as description and the pre-parsing source.
EcxScriptError PreParsingScriptError(const EcxWebPreParsingException& error,
                                     const std::string& templateText);
// The script error of a block that starts at startOffset (from 0) in the template: errors in
// the page itself (no file name) move by the offset and get their line, column and line text
// in the whole template; errors in included files stay as they are.
EcxScriptError TemplateScriptError(const EcxScriptError& error, int startOffset,
                                   const std::string& templateText);

}  // namespace qs
