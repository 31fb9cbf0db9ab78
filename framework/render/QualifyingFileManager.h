// The development file-manager hook as the framework's file names and client-file URLs use it.
#pragma once

#include <memory>

namespace qs {

class IWebFileManager;

// The installed development file manager when it qualifies names for the framework (it does
// not offer IcxWebDebugFileManager); nullptr otherwise.
std::shared_ptr<IWebFileManager> QualifyingFileManager();

}  // namespace qs
