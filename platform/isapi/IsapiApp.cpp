#include "platform/isapi/IsapiApp.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/isapi/IsapiRequest.h"
#include "platform/isapi/IsapiResponse.h"
#include "platform/isapi/Messages.h"
#include "platform/rtl/DataModule.h"
#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {
namespace {

// Set up and torn down on the loading thread, before the first request and after the last.
std::unique_ptr<TISAPIApplication>& Application() {
  static std::unique_ptr<TISAPIApplication> application;
  return application;
}

// A library has no window to show an exception in; the server's error output is its log. The
// request goes on (a failed save of an upload still gets its page), so only the log tells.
void LogApplicationException(TObject*, const std::exception_ptr& error) {
  TExceptionDescription description = DescribeException(error);
  TWebContext* context = WebContext();
  const std::string requestPath =
      context != nullptr ? context->Request().ScriptName() + context->Request().PathInfo() : "";
  WriteLogLine(RequestFailureLine({msg::isapi::kIsapiApplicationException, description.ClassName,
                                   description.Message, requestPath, description.FilePath}));
}

}  // namespace

TISAPIApplication::TISAPIApplication(TWebRequestHandler& handler) : handler_(handler) {
  SetApplicationExceptionHandler(&LogApplicationException);
}

TISAPIApplication::~TISAPIApplication() {
  // The modules go while the application still handles what their destruction raises.
  handler_.SetCacheConnections(false);
  SetApplicationExceptionHandler(nullptr);
}

bool TISAPIApplication::GetExtensionVersion(HSE_VERSION_INFO* info) const {
  if (info == nullptr) return false;
  info->dwExtensionVersion = HSE_VERSION;
  size_t length = std::min<size_t>(title_.size(), HSE_MAX_EXT_DLL_NAME_LEN - 1);
  std::memcpy(info->lpszExtensionDesc, title_.data(), length);
  info->lpszExtensionDesc[length] = '\0';
  return true;
}

DWORD TISAPIApplication::HttpExtensionProc(EXTENSION_CONTROL_BLOCK& ecb) {
  TISAPIRequest request(ecb);
  TISAPIResponse response(request);
  return handler_.HandleRequest(request, response) ? HSE_STATUS_SUCCESS : HSE_STATUS_ERROR;
}

void InitISAPI() {
  std::unique_ptr<TISAPIApplication>& application = Application();
  if (application) return;
  TWebRequestHandler* handler = WebRequestHandler();
  Assert(handler != nullptr, msg::isapi::kIsapiWithoutWebLayer);
  application = std::make_unique<TISAPIApplication>(*handler);
}

void FinalizeISAPI() {
  Application().reset();
}

TISAPIApplication* ISAPIApplication() {
  return Application().get();
}

}  // namespace qs
