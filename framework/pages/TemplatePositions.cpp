/*
 * Turns character offsets in a page template into lines, columns and line texts, and rebuilds
 * script errors with them. Both error builders go through AtTemplateOffset, which takes the place
 * from TemplateLineColumn and the text from TemplateLine. The errors passed in stay unchanged;
 * each builder returns a new EcxScriptError.
 */
#include "framework/pages/TemplatePositions.h"

#include <vector>

#include "framework/intf/ScriptErrors.h"
#include "framework/pages/Messages.h"
#include "framework/pages/WebModulePageProducer.h"
#include "framework/render/LineBreaks.h"

namespace qs {
namespace {

// The error with its offset, line, column and line text taken from the template.
TcxWebScriptError AtTemplateOffset(const TcxWebScriptError& error, int offset,
                                   const std::string& templateText) {
  const TTemplatePosition at = TemplateLineColumn(templateText, offset);
  std::string lineText = error.GetLineText();
  // A line text the error already carries is kept; only an empty one is filled from the template.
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
  // A CR that ends the text before the offset may pair with the LF at it: one break, counted
  // once the LF's line is reached.
  for (size_t next; (next = NextLineStart(text, lineStart)) <= before.size(); lineStart = next)
    ++at.Line;
  at.Column = 1 + static_cast<int>(before.size() - lineStart);
  return at;
}

std::string TemplateLine(std::string_view text, int line) {
  if (line < 1) return {};
  size_t start = 0;
  for (int n = 1; n < line; ++n) {
    start = NextLineStart(text, start);
    if (start == std::string_view::npos) return {};
  }
  const size_t end = text.find_first_of("\r\n", start);
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

EcxScriptError PreParsingScriptError(const EcxWebPreParsingException& error,
                                     const std::string& templateText) {
  // The offset, column and line of 0 are placeholders that AtTemplateOffset replaces.
  const TcxWebScriptError reported(0, 0, 0, error.Message(), "", 0,
                                   msg::pages::kPreParsingErrorSource, "");
  std::vector<TcxWebScriptError> errors{AtTemplateOffset(reported, error.Position(), templateText)};
  return EcxScriptError(std::move(errors), templateText);
}

EcxScriptError TemplateScriptError(const EcxScriptError& error, int startOffset,
                                   const std::string& templateText) {
  std::vector<TcxWebScriptError> errors;
  for (const TcxWebScriptError& e : error.Errors()) {
    // startOffset counts from 0 and error offsets from 1, so their sum counts from 1 again: offset
    // 3 in a block starting at 10 becomes 13.
    if (e.GetSourceName().empty())
      errors.push_back(AtTemplateOffset(e, e.GetSourceOffset() + startOffset, templateText));
    else
      errors.push_back(e);
  }
  return EcxScriptError(std::move(errors), error.Output());
}

}  // namespace qs
