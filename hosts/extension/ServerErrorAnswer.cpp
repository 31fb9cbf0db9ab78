#include "hosts/extension/ServerErrorAnswer.h"

#include <algorithm>
#include <string>

#include "framework/services/ErrorPage.h"
#include "hosts/extension/Messages.h"
#include "platform/isapi/IsapiApp.h"
#include "platform/isapi/IsapiRequest.h"
#include "platform/isapi/IsapiResponse.h"
#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"

namespace qs {
namespace {

// The message may carry request text; a line break in it must not end the status line.
std::string StatusLineText(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

void AnswerServerError(EXTENSION_CONTROL_BLOCK& ecb, const std::exception_ptr& error) noexcept {
  try {
    TExceptionDescription description = DescribeException(error);
    const std::string requestPath =
        IsapiServerVariable(ecb, "SCRIPT_NAME") + (ecb.lpszPathInfo ? ecb.lpszPathInfo : "");
    WriteLogLine(RequestFailureLine({msg::extension::kServerErrorLogged, description.ClassName,
                                     description.Message, requestPath, description.FilePath}));
    std::string body =
        Format(msg::extension::kInternalServerError,
               {EscapeErrorText(description.ClassName), EscapeErrorText(description.Message)});
    ecb.dwHttpStatusCode = 500;
    IsapiSendResponseHeader(
        ecb,
        Format(msg::extension::kInternalServerErrorStatus, {StatusLineText(description.Message)}),
        Format(msg::extension::kInternalServerErrorHeader, {body.size()}));
    IsapiWriteClient(ecb, body);
  } catch (...) {
    // This is the answer of last resort: when the server takes no more, nothing is left to try.
  }
}

}  // namespace qs
