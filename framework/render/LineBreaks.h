// Line breaks in templates and script programs: CR LF, a lone LF or a lone CR each end a line,
// so that positions are right in files written on any system.
#pragma once

#include <cstddef>
#include <string_view>

namespace qs {

// The index just after the first line break at or after `from`, or npos when none follows.
size_t NextLineStart(std::string_view text, size_t from);
// The number of line breaks in the text.
int CountLineBreaks(std::string_view text);

}  // namespace qs
