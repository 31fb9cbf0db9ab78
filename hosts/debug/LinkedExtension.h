// The application object served as an extension linked into this program: the HTTP front's
// ISAPI handler calls these as it calls a loaded library's, so that requests, uploads and
// answers take the same way as in the extension library.
//
//   IsapiExtension extension(LinkedGetExtensionVersion, LinkedHttpExtensionProc, nullptr);
#pragma once

#include "platform/isapi/Isapi.h"

namespace qs {

// FALSE when the application object does not exist.
BOOL LinkedGetExtensionVersion(HSE_VERSION_INFO* pVer);
// One request through the application object; an exception that escapes it is answered with
// the 500 page and HSE_STATUS_ERROR.
DWORD LinkedHttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB);

}  // namespace qs
