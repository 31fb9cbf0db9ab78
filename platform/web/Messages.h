// The web request layer's message texts, in one place.
#pragma once

namespace qs::msg::web {

inline constexpr const char* kWebModuleFactoryRegistered = "Web Module Factory already registered";
inline constexpr const char* kWebAppModuleFactoryRegistered =
    "Web App Module Factory already registered.";
inline constexpr const char* kMaxConnections =
    "Maximum number of concurrent connections exceeded.  Please try again later";
inline constexpr const char* kNoDataModulesRegistered = "No data modules registered";
inline constexpr const char* kNoWebModulesActivated = "No automatically activated data modules";
// What the operator's log calls a module freed because it could not tell whether it may serve
// another request.
inline constexpr const char* kModuleNotKept = "Module not kept";

}  // namespace qs::msg::web
