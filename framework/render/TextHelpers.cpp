/*
 * Tests text for blankness, where a tab counts as content, and spells booleans.
 */
#include "framework/render/TextHelpers.h"

namespace qs {

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \r\n") == std::string_view::npos;
}

std::string BoolToText(bool value) {
  return value ? "true" : "false";
}

}  // namespace qs
