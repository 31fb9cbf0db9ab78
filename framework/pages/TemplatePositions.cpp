/*
 * Turns character offsets in a page template into lines and columns, and rebuilds script errors so
 * that they point into the whole template. Both error functions go through AtTemplateOffset, which
 * looks up the position and, if the error carries no line text, fetches that line. Only CR LF
 * pairs count as line breaks; a lone CR or LF is an ordinary character.
 */
#include "framework/pages/TemplatePositions.h"

#include <vector>

#include "framework/intf/ScriptErrors.h"
#include "framework/pages/Messages.h"
#include "framework/pages/WebModulePageProducer.h"

namespace qs {
namespace {

// The error with its offset, line, column and line text taken from the template.
TcxWebScriptError AtTemplateOffset(const TcxWebScriptError& error, int offset,
                                   const std::string& templateText) {
  const TTemplatePosition at = TemplateLineColumn(templateText, offset);
  std::string lineText = error.GetLineText();
  if (lineText.empty()) lineText = TemplateLine(templateText, at.Line);
  return TcxWebScriptError(offset, at.Column, error.GetCode(), error.GetDescription(),
                           error.GetSourceName(), at.Line, error.GetTitle(), std::move(lineText));
}

}  // namespace

TTemplatePosition TemplateLineColumn(std::string_view text, int offset) {
  TTemplatePosition at;
  if (offset < 1 || offset > static_cast<int>(text.size())) return at;
  const std::string_view before = text.substr(0, static_cast<size_t>(offset) - 1);
  size_t lineStart = 0;
  for (size_t pair; (pair = before.find("\r\n", lineStart)) != std::string_view::npos;
       lineStart = pair + 2)
    ++at.Line;
  at.Column = 1 + static_cast<int>(before.size() - lineStart);
  return at;
}

std::string TemplateLine(std::string_view text, int line) {
  size_t start = 0;
  for (int n = 1; n < line; ++n) {
    const size_t pair = text.find("\r\n", start);
    if (pair == std::string_view::npos) return {};
    start = pair + 2;
  }
  if (line < 1 || start > text.size()) return {};
  // On the last line find gives npos; the count is then larger than what remains, and substr stops
  // at the end of the text.
  return std::string(text.substr(start, text.find("\r\n", start) - start));
}

EcxScriptError PreParsingScriptError(const EcxWebPreParsingException& error,
                                     const std::string& templateText) {
  const TcxWebScriptError reported(0, 0, 0, error.Message(), "", 0,
                                   msg::pages::kPreParsingErrorSource, "");
  std::vector<TcxWebScriptError> errors{AtTemplateOffset(reported, error.Position(), templateText)};
  return EcxScriptError(std::move(errors), templateText);
}

EcxScriptError TemplateScriptError(const EcxScriptError& error, int startOffset,
                                   const std::string& templateText) {
  std::vector<TcxWebScriptError> errors;
  for (const TcxWebScriptError& e : error.Errors()) {
    if (e.GetSourceName().empty())
      errors.push_back(AtTemplateOffset(e, e.GetSourceOffset() + startOffset, templateText));
    else
      errors.push_back(e);
  }
  return EcxScriptError(std::move(errors), error.Output());
}

}  // namespace qs
