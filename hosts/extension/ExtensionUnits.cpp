// The library's load and unload. A shared library's constructor and destructor functions run
// when it is loaded into the process and when it is unloaded (or the process exits with it
// loaded), the platform's process attach and detach; unlike GetExtensionVersion and
// TerminateExtension, which a server may call late, more than once or not at all, they
// bracket every call.
#include <exception>

#include "framework/controls/ControlsUnit.h"
#include "framework/pages/StateSignature.h"
#include "framework/render/RenderUnit.h"
#include "framework/scripting/ScriptingUnit.h"
#include "framework/services/ServicesUnit.h"
#include "hosts/extension/ApplicationUnits.h"
#include "hosts/extension/Messages.h"
#include "platform/isapi/IsapiApp.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "platform/script/vbscript/VBScriptEngine.h"
#include "platform/web/WebInit.h"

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

// The application object goes first, with the pooled modules, while the session store they
// may still reach exists; then the units in the reverse order of their initialisation.
void FinalizeUnits() noexcept {
  FinalizeISAPI();
  FinalizeScripting();
  FinalizeControls();
  FinalizeServices();
  FinalizeRender();
  FinalizeVBScript();
  FinalizeJScript();
  FinalizeWeb();
}

// The settings the library reads, checked at its load: a bad one stops the load with its name
// on the log, where it would otherwise fail every request later.
void CheckSettings() {
  // Drive c, where uploads are stored, is the storage directory.
  try {
    ConfigureStorageDirectory(StorageDirectorySetting());
  } catch (const EFCreateError& e) {
    throw EFCreateError(Format(msg::extension::kStorageUnusable, {e.Message()}));
  }
  ConfigureDurability(DurabilitySetting());
  ConfigureScriptTimeoutFromEnvironment();
  TcxStateSignature::Process();
}

__attribute__((constructor)) void AttachProcess() {
  static StaticsWatch watch;
  try {
    CheckSettings();
    InitWeb();
    InitISAPI();
    InitJScript();
    InitVBScript();
    InitializeRender();
    InitializeServices();
    InitializeControls();
    InitializeScripting();
    InitializeApplicationUnits();
  } catch (...) {
    // Without the application object GetExtensionVersion refuses the load.
    TExceptionDescription description = DescribeException(std::current_exception());
    WriteLogLine(
        Format(msg::extension::kStartFailed, {description.ClassName, description.Message}));
    FinalizeUnits();
  }
}

__attribute__((destructor)) void DetachProcess() {
  if (!StaticsDestroyed()) FinalizeUnits();
}

}  // namespace
}  // namespace qs
