// The library's load and unload. A shared library's constructor and destructor functions run
// when it is loaded into the process and when it is unloaded (or the process exits with it
// loaded), the platform's process attach and detach; unlike GetExtensionVersion and
// TerminateExtension, which a server may call late, more than once or not at all, they
// bracket every call.
#include <exception>

#include "hosts/extension/ApplicationUnits.h"
#include "hosts/extension/HostUnits.h"
#include "hosts/extension/Messages.h"
#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"

namespace qs {
namespace {

// When the library is unloaded, its destructor function runs before its static objects are
// destroyed; when the process exits with the library loaded, after them. They have freed
// everything then, and the finalisers would only touch destroyed registries.
bool& StaticsDestroyed() {
  static bool destroyed = false;  // trivially destructible: readable to the very end
  return destroyed;
}

// Made before any static object of the units, so destroyed after all of them.
struct StaticsWatch {
  ~StaticsWatch() { StaticsDestroyed() = true; }
};

__attribute__((constructor)) void AttachProcess() {
  static StaticsWatch watch;
  try {
    CheckHostSettings();
    InitializePlatformUnits();
    InitializeFrameworkUnits();
    InitializeApplicationUnits();
  } catch (...) {
    // Without the application object GetExtensionVersion refuses the load.
    TExceptionDescription description = DescribeException(std::current_exception());
    WriteLogLine(
        Format(msg::extension::kStartFailed, {description.ClassName, description.Message}));
    FinalizeHostUnits();
  }
}

__attribute__((destructor)) void DetachProcess() {
  if (!StaticsDestroyed()) FinalizeHostUnits();
}

}  // namespace
}  // namespace qs
