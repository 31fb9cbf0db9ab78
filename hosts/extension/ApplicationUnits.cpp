/*
 * Runs the application's unit initialisers, the upload page's before the home module's.
 */
#include "hosts/extension/ApplicationUnits.h"

#include "app/HomeDM.h"
#include "app/UploadPage.h"

namespace qs {

void InitializeApplicationUnits() {
  InitializeUploadPage();
  InitializeHomeDM();
}

}  // namespace qs
