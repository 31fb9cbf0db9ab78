// The exceptions of the HTTP front and of the ISAPI server program.
#pragma once

#include "platform/rtl/Exceptions.h"

namespace qs {

// A setting or command-line option that cannot be used.
QS_DECLARE_EXCEPTION(EHttpOptionError, Exception);
// The server cannot listen or start.
QS_DECLARE_EXCEPTION(EHttpServerError, Exception);
// An extension library cannot be loaded or refuses to start.
QS_DECLARE_EXCEPTION(EIsapiError, Exception);

}  // namespace qs
