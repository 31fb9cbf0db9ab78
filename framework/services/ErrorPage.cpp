/*
 * Builds the HTML of the internal-error page in two steps: an exception becomes the message part,
 * either a run of script-error tables or escaped text, and the page template then wraps it with
 * the request path.
 */
#include "framework/services/ErrorPage.h"

#include <algorithm>

#include "framework/intf/ScriptErrors.h"
#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

std::string ScriptErrorTable(size_t index, const TcxWebScriptError& error) {
  bool hasLine = !error.GetLineText().empty();
  std::string marker;
  // Dashes push the caret to the reported position: 3 gives "---^", a negative position just "^".
  if (hasLine)
    marker = std::string(static_cast<size_t>(std::max(error.GetPosition(), 0)), '-') + "^";
  return Format(
      msg::services::kScriptErrorTable,
      {index, error.GetTitle(), error.GetCode(), error.GetDescription(), error.GetSourceName(),
       static_cast<uint32_t>(error.GetLine()), static_cast<uint32_t>(error.GetPosition()),
       EscapeErrorText(error.GetLineText()), marker});
}

}  // namespace

std::string EscapeErrorText(std::string_view text) {
  // The ampersand goes first; otherwise the one in a fresh "&lt;" would be escaped again to
  // "&amp;lt;".
  return StringReplace(StringReplace(text, "&", "&amp;", true, false), "<", "&lt;", true, false);
}

std::string ErrorPageMessage(const std::exception& error) {
  if (const auto* script = dynamic_cast<const EcxScriptError*>(&error)) {
    std::string tables;
    for (size_t i = 0; i < script->Errors().size(); ++i)
      tables += ScriptErrorTable(i, script->Errors()[i]);
    return tables;
  }
  return EscapeErrorText(error.what());
}

std::string InternalErrorPage(std::string_view message, std::string_view pathInfo) {
  // The message is inserted as markup, since it may hold tables; the path is escaped here.
  return Format(msg::services::kInternalErrorPage, {message, EscapeErrorText(pathInfo)});
}

}  // namespace qs
