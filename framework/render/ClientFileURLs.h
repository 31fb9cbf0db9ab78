// URLs of the framework's own client files (scripts and images), served by the web server from
// its "Loomwork Framework" directory.
//
//   GetScriptFileURL("common.js");  // "/Loomwork%20Framework/js/common.js"
//   GetImageURL("1x1.gif");         // "/Loomwork%20Framework/Images/1x1.gif"
#pragma once

#include <string>
#include <string_view>

namespace qs {

// The URL of a framework script file: "/Loomwork%20Framework/js/" followed by the file name,
// unless a qualifying development file manager names it (QualifyingFileManager.h).
std::string GetScriptFileURL(std::string_view fileName);
// The URL of a framework image: "/Loomwork%20Framework/Images/" followed by the file name,
// with the same file-manager rule.
std::string GetImageURL(std::string_view fileName);

}  // namespace qs
