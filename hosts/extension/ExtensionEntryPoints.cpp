// The three entry points the library exports (QuillsteadExtension.map keeps every other symbol
// local). No exception leaves them.
#include <exception>

#include "hosts/extension/Messages.h"
#include "hosts/extension/ServerErrorAnswer.h"
#include "platform/isapi/Isapi.h"
#include "platform/isapi/IsapiApp.h"
#include "platform/rtl/Exceptions.h"

#define QS_EXPORT __attribute__((visibility("default")))

namespace qs {

// FALSE when the library did not start or there is no structure to fill: the server then
// refuses the load.
extern "C" QS_EXPORT BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer) {
  TISAPIApplication* application = ISAPIApplication();
  return application != nullptr && application->GetExtensionVersion(pVer) ? TRUE : FALSE;
}

// An exception that escapes the request cycle is answered with the 500 page.
extern "C" QS_EXPORT DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB) {
  if (pECB == nullptr) return HSE_STATUS_ERROR;
  try {
    TISAPIApplication* application = ISAPIApplication();
    Assert(application != nullptr, msg::extension::kNotStarted);
    return application->HttpExtensionProc(*pECB);
  } catch (...) {
    AnswerServerError(*pECB, std::current_exception());
    return HSE_STATUS_ERROR;
  }
}

// The library may always be unloaded; its unload frees everything.
extern "C" QS_EXPORT BOOL TerminateExtension(DWORD) {
  return TRUE;
}

}  // namespace qs
