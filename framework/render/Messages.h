// The rendering core's message texts, in one place.
#pragma once

namespace qs::msg::render {

// Raised when no tag is current, as before the first tag or after an end tag.
inline constexpr const char* kInvalidAttribute = "Invalid attribute";
inline constexpr const char* kInvalidEventAttribute = "Invalid event attribute";
inline constexpr const char* kInvalidStyleAttribute = "Invalid style attribute";
// Raised when the attribute point is gone, for example after text.
inline constexpr const char* kUnableWriteAttribute = "Unable write attribute";
inline constexpr const char* kInvalidClosingTag = "Invalid closing tag";
inline constexpr const char* kScriptModuleNotComponent = "Script module is no component";

}  // namespace qs::msg::render
