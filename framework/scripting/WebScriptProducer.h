// TcxWebScriptProducer: runs one template with server-side script. It parses the template
// (WebScriptParser.h), runs the generated program in the script engine of its language
// through a TcxWebScripter, collects what the program writes and turns every parse or run-time
// error into a TcxWebScriptError that names its place in the template.
//
//   TcxWebScriptProducer producer(pageModule, locator, "JScript", tags, true);
//   producer.ParseString("<% for (var i = 0; i < 3; i++) { %>row<% } %>");
//   std::string page = producer.Execute();   // "rowrowrow"; raises EcxScriptError on errors
//
// The scripts see "Response" (this producer), "Request", "Session", "Sessions", "Context",
// "Form", the page module under its own name and its named components (WebScripter.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/intf/ScriptErrors.h"
#include "framework/scripting/WebScriptParser.h"
#include "platform/rtl/Component.h"
#include "platform/web/PageProducer.h"

namespace qs {

class ILocateFileService;
class TcxWebScripter;

class TcxWebScriptProducer : public TObject {
  QS_CLASS(TcxWebScriptProducer)
 public:
  // The producer for the component (the page module, or nullptr), the include-file service
  // (may be nullptr), the engine's name, the handler that expands transparent tags (the page
  // producer's) and that producer's strip-quotes setting.
  TcxWebScriptProducer(TComponent* component, ILocateFileService* locateFileService,
                       std::string engineName, TTagReplacer tagHandler, bool stripParamQuotes);
  ~TcxWebScriptProducer() override;

  TComponent* GetComponent() const { return component_; }
  // The errors collected so far: parse errors, then (after Execute) the engine's.
  const std::vector<TcxWebScriptError>& GetErrors() const { return errors_; }
  // The parser's items.
  const std::string& GetItem(int index) const { return parser_.Item(index); }
  int GetItemCount() const { return parser_.ItemCount(); }
  const TcxWebScriptParser& Parser() const { return parser_; }

  // Parses the template; a handed stream that is owned is freed afterwards, also on failure.
  void ParseStream(THandedStream stream);
  void ParseString(std::string_view text);
  // The text with its transparent tags replaced by the tag handler.
  std::string ExpandTag(const std::string& text) const;
  // Runs the program and returns what it wrote. Raises EcxScriptError with the parse errors
  // when there were any (the engine's reports are dropped then), else with the engine's.
  std::string Execute();

  // What the program writes.
  void Write(std::string_view text) { output_.append(text); }
  // Writes item `index`: a transparent tag expanded, text as it is. Raises EListError for an
  // index out of range.
  void WriteItem(int index);
  const std::string& GetContent() const { return output_; }
  void SetContent(std::string text) { output_ = std::move(text); }

 private:
  TComponent* component_;
  ILocateFileService* locateFileService_;
  std::string engineName_;
  TTagReplacer tagHandler_;
  bool stripParamQuotes_;
  TcxWebScriptParser parser_;
  std::string output_;
  std::vector<TcxWebScriptError> errors_;
  std::unique_ptr<TcxWebScripter> scripter_;
};

}  // namespace qs
