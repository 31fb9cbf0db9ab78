// Small text helpers of the rendering core.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// True when every character is a space, CR or LF; true for the empty text.
bool IsBlankText(std::string_view text);
// "true" or "false", as client scripts write booleans.
std::string BoolToText(bool value);

}  // namespace qs
