/*
 * Finds and counts line ends by jumping from each break to the character after it.
 */
#include "framework/render/LineBreaks.h"

namespace qs {

size_t NextLineStart(std::string_view text, size_t from) {
  const size_t found = text.find_first_of("\r\n", from);
  if (found == std::string_view::npos) return found;
  // The pair is one break, so "a\r\nb" searched from 0 gives 3.
  if (text[found] == '\r' && found + 1 < text.size() && text[found + 1] == '\n') return found + 2;
  return found + 1;
}

int CountLineBreaks(std::string_view text) {
  int count = 0;
  for (size_t at = NextLineStart(text, 0); at != std::string_view::npos;
       at = NextLineStart(text, at))
    ++count;
  return count;
}

}  // namespace qs
