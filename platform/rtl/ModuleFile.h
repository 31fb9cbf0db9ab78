// The module file: the shared library or executable that holds this code, as the dynamic
// loader knows it. Templates and stored state are found beside it, and its modification time
// dates the client files built into it.
//
//   ModuleFileName();   // "/usr/lib/quillstead/QuillsteadExtension.so"
//   ModuleFileTime();   // its modification time, UTC
#pragma once

#include <optional>
#include <string>

#include "platform/rtl/DateTime.h"

namespace qs {

// The absolute Linux path of the module that holds this code; empty when the loader knows
// none. Found once and kept for the life of the process.
std::string ModuleFileName();
// The absolute Linux path of the loaded module that contains the address; empty for an address
// outside every module.
std::string ModuleFileNameOf(const void* address);
// The UTC modification time of the module file to the second, or nothing when the file cannot
// be examined.
std::optional<TDateTime> ModuleFileTime();

}  // namespace qs
