// The parsed templates of the process, kept by their text: a template that includes nothing
// parses to the same items and program every time, so each of its requests after the first
// takes the parse instead of making it.
//
//   std::shared_ptr<const TcxWebScriptParser> parsed = FindParsedTemplate(text);
//   if (!parsed) { ...parse...; KeepParsedTemplate(text, parser); }
#pragma once

#include <memory>
#include <string_view>

#include "framework/scripting/WebScriptParser.h"

namespace qs {

// The parse of a template with exactly this text, or nullptr.
std::shared_ptr<const TcxWebScriptParser> FindParsedTemplate(std::string_view text);
// Keeps the parse of the text, which must have included nothing and raised no error; the
// least recently kept go when the kept templates' texts pass a few megabytes.
void KeepParsedTemplate(std::string_view text, std::shared_ptr<const TcxWebScriptParser> parsed);

}  // namespace qs
