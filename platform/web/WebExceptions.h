// The exception of the web request layer.
#pragma once

#include "platform/rtl/Exceptions.h"

namespace qs {

// Raised by the request handler, its module lists and the page dispatch.
QS_DECLARE_EXCEPTION(EWebBrokerException, Exception);

}  // namespace qs
