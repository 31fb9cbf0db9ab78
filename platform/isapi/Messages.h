// The message texts of the ISAPI application of an extension library, in one place.
#pragma once

namespace qs::msg::isapi {

inline constexpr const char* kIsapiWithoutWebLayer =
    "The ISAPI application needs the web request layer: InitWeb has not run";
inline constexpr const char* kIsapiApplicationException = "Application exception";

}  // namespace qs::msg::isapi
