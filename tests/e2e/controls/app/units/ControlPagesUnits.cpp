// The application units of the test build QuillsteadControlPages: the control page and the
// upload application's home module.
#include "app/HomeDM.h"
#include "hosts/extension/ApplicationUnits.h"
#include "tests/e2e/controls/app/ControlPages.h"

namespace qs {

void InitializeApplicationUnits() {
  InitializeControlPages();
  InitializeHomeDM();
}

}  // namespace qs
