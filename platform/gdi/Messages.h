// The graphics layer's message texts, in one place.
#pragma once

namespace qs::msg::gdi {

inline constexpr const char* kFixedFontMetrics =
    "No font could be loaded: text is measured with fixed metrics";
inline constexpr const char* kScreenDeviceInUse = "The screen device is already in use";

}  // namespace qs::msg::gdi
