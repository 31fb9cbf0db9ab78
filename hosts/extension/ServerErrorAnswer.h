// The library's last-resort answer to an exception that escaped the request cycle: status 500
// with the "Internal Server Error 500" page naming the exception.
//
//   try {
//     return ISAPIApplication()->HttpExtensionProc(*ecb);
//   } catch (...) {
//     AnswerServerError(*ecb, std::current_exception());
//     return HSE_STATUS_ERROR;
//   }
#pragma once

#include <exception>

#include "platform/isapi/Isapi.h"

namespace qs {

// Writes a line about the exception to the operator's log, sets the block's status code to
// 500, sends the status line "500 " and the message with the page's header block, then the
// page with the HTML-escaped class name and message. A server that refuses the header gets no
// body; nothing is raised.
void AnswerServerError(EXTENSION_CONTROL_BLOCK& ecb, const std::exception_ptr& error) noexcept;

}  // namespace qs
