#include "tests/fuzz/UploadPageUnits.h"

#include "app/UploadPage.h"
#include "framework/render/RenderUnit.h"
#include "framework/services/ServicesUnit.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::fuzz {

void StartUploadPageUnits() {
  // Started for the process: a fuzz target ends with exit, never unloading anything.
  [[maybe_unused]] static const bool started = [] {
    InitWeb();
    InitializeRender();
    InitializeServices();
    InitializeUploadPage();
    return true;
  }();
}

TComponentPtr<TComponent> NewUploadPage() {
  // The upload page's factory is the only one.
  return WebRequestHandler()->Factories().Items(0)->GetModule();
}

}  // namespace qs::fuzz
