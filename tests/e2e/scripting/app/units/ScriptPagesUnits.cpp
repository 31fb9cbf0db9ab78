// The application units of the test build QuillsteadScriptPages: the script pages and the
// upload application's home module.
#include "app/HomeDM.h"
#include "hosts/extension/ApplicationUnits.h"
#include "tests/e2e/scripting/app/ScriptPages.h"

namespace qs {

void InitializeApplicationUnits() {
  InitializeScriptPages();
  InitializeHomeDM();
}

}  // namespace qs
