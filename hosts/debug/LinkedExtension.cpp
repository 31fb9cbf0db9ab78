#include "hosts/debug/LinkedExtension.h"

#include <exception>

#include "hosts/extension/ServerErrorAnswer.h"
#include "platform/isapi/IsapiApp.h"

namespace qs {

BOOL LinkedGetExtensionVersion(HSE_VERSION_INFO* pVer) {
  TISAPIApplication* application = ISAPIApplication();
  return application != nullptr && application->GetExtensionVersion(pVer) ? TRUE : FALSE;
}

DWORD LinkedHttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB) {
  try {
    return ISAPIApplication()->HttpExtensionProc(*pECB);
  } catch (...) {
    AnswerServerError(*pECB, std::current_exception());
    return HSE_STATUS_ERROR;
  }
}

}  // namespace qs
