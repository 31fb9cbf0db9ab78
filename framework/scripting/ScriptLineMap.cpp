// The translation of program positions back to the template and its include files.
#include <algorithm>

#include "framework/render/LineBreaks.h"
#include "framework/scripting/WebScriptParser.h"

namespace qs {

namespace {

// The offset (from 1) of the column on the line that lies `lines` line breaks after the offset.
int OffsetOfColumn(std::string_view text, int offset, int lines, int column) {
  size_t lineStart = static_cast<size_t>(std::max(offset - 1, 0));
  for (int i = 0; i < lines; ++i) {
    const size_t next = NextLineStart(text, lineStart);
    if (next == std::string_view::npos) break;
    lineStart = next;
  }
  return static_cast<int>(lineStart) + column;
}

// The line and the column (both from 1) of the offset (from 1) in the text.
void LineAndColumnOf(std::string_view text, int offset, int& line, int& column) {
  const size_t at =
      std::clamp<size_t>(static_cast<size_t>(std::max(offset - 1, 0)), 0, text.size());
  line = 1;
  size_t lineStart = 0;
  for (size_t next = NextLineStart(text, 0); next != std::string_view::npos && next <= at;
       next = NextLineStart(text, next)) {
    ++line;
    lineStart = next;
  }
  column = static_cast<int>(at - lineStart) + 1;
}

}  // namespace

void TcxWebScriptParser::TranslatePosition(int& line, int& column, int& sourceOffset,
                                           std::string& fileName) const {
  sourceOffset = 0;
  const int count = lineMap_.Count();
  for (int i = 0; i < count; ++i) {
    const TcxLineNumbers& entry = lineMap_.Item(i);
    // The last entry's text runs to the end of the program.
    const int nextLine = i + 1 < count ? lineMap_.Item(i + 1).ScriptLine : scriptLine_;
    if (line < entry.ScriptLine || line >= nextLine) continue;
    const std::string_view text = *entry.SourceText;
    sourceOffset = line == entry.ScriptLine
                       ? entry.SourceOffset + column - 1
                       : OffsetOfColumn(text, entry.SourceOffset, line - entry.ScriptLine, column);
    fileName = entry.FileName;
    if (!fileName.empty()) LineAndColumnOf(text, sourceOffset, line, column);
    return;
  }
  if (count > 0) sourceOffset = lineMap_.Item(count - 1).SourceOffset;
}

}  // namespace qs
