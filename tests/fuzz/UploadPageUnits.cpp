/*
 * Starts the units behind the upload page once per process and builds the request from which a
 * fuzz target has that page made. StartUploadPageUnits must run before an UploadPageRequest
 * exists, because the constructor and NewPage both take the page factories from the global request
 * handler.
 */
#include "tests/fuzz/UploadPageUnits.h"
#include "framework/controls/ControlsUnit.h"

#include "app/UploadPage.h"
#include "framework/render/RenderUnit.h"
#include "framework/services/ServicesUnit.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::fuzz {

// The initialiser of a function-local static runs on the first call only, even if threads race for
// it.
void StartUploadPageUnits() {
  // Started for the process: a fuzz target ends with exit, never unloading anything.
  [[maybe_unused]] static const bool started = [] {
    InitWeb();
    InitializeRender();
    InitializeServices();
    InitializeControls();
    InitializeUploadPage();
    return true;
  }();
}

UploadPageRequest::UploadPageRequest(const std::string& userAgent, const std::string& body)
    : modules_(WebRequestHandler()->Factories()),
      response_(request_),
      context_(modules_, nullptr, response_, request_) {
  request_.SetScriptName("/quillstead");
  request_.SetPathInfo("/It");
  request_.SetHeader("User-Agent", userAgent);
  // With an empty body the request gets no method, content type or body here.
  if (body.empty()) return;
  request_.SetMethod("POST");
  request_.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  request_.SetBody(body);
}

TComponentPtr<TComponent> UploadPageRequest::NewPage() const {
  // The upload page's factory is the only one.
  return WebRequestHandler()->Factories().Items(0)->GetModule();
}

}  // namespace qs::fuzz
