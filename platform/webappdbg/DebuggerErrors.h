// The error the development web server raises for what stops it from starting or serving.
#pragma once

#include "platform/rtl/Exceptions.h"

namespace qs {

QS_DECLARE_EXCEPTION(EDebuggerError, Exception);

}  // namespace qs
