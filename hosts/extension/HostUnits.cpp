#include "hosts/extension/HostUnits.h"

#include "framework/controls/ControlsUnit.h"
#include "framework/pages/StateSignature.h"
#include "framework/render/RenderUnit.h"
#include "framework/scripting/ScriptingUnit.h"
#include "framework/services/ServicesUnit.h"
#include "hosts/extension/Messages.h"
#include "platform/isapi/IsapiApp.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "platform/script/vbscript/VBScriptEngine.h"
#include "platform/web/WebInit.h"

namespace qs {

void CheckHostSettings() {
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

void InitializePlatformUnits() {
  InitWeb();
  InitISAPI();
  InitJScript();
  InitVBScript();
}

void InitializeFrameworkUnits() {
  InitializeRender();
  InitializeServices();
  InitializeControls();
  InitializeScripting();
}

void FinalizeHostUnits() noexcept {
  FinalizeISAPI();
  FinalizeScripting();
  FinalizeControls();
  FinalizeServices();
  FinalizeRender();
  FinalizeVBScript();
  FinalizeJScript();
  FinalizeWeb();
}

}  // namespace qs
