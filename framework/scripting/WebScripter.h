// Scripters: the conversation with a script engine for one run. TcxCustomScripter creates the
// engine named by ScriptEngine, hands it the named objects, runs one program and keeps what the
// engine reported; TcxWebScripter names the objects of a script producer's page.
//
//   TcxWebScripter scripter(producer);      // "Response", "Request", ..., the page's components
//   scripter.SetScriptEngine("JScript");
//   scripter.Execute("Response.Write(Request.Method)");
//   scripter.Errors();                      // what the engine reported, e.g. a syntax error
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"
#include "platform/script/ScriptEngine.h"

namespace qs {

class TcxWebScriptProducer;

// One error as the engine reported it: lines and positions count from 0.
struct TcxScriptError {
  int CharPosition = 0;
  // The error's code, or its status code when the code is 0.
  HResult Code = 0;
  std::string Description;
  int Line = 0;
  // The engine's name for the kind of error.
  std::string Source;
  // The program line the error is on.
  std::string LineText;
};

using TcxScriptErrors = std::vector<TcxScriptError>;

class TcxCustomScripter : public TComponent {
  QS_CLASS(TcxCustomScripter)
 public:
  explicit TcxCustomScripter(TComponent* owner);
  ~TcxCustomScripter() override;

  // The engine's name; "JScript" by default.
  const std::string& ScriptEngine() const { return scriptEngine_; }
  void SetScriptEngine(std::string name) { scriptEngine_ = std::move(name); }
  // What the engine reported during the last run.
  const TcxScriptErrors& Errors() const { return errors_; }

  // Runs the program in a new engine. The engine's errors go to Errors; a name that names no
  // engine raises Exception "Cannot create script engine: %s.\r\nError code: %x".
  virtual void Execute(std::string_view script);

 protected:
  // The names the engine is given.
  virtual void GetNamedItems(TStrings& names);
  // The object of a named item, or nullptr.
  virtual TObject* FindNamedItem(std::string_view name);
  // Adjusts a reported position; nothing here.
  virtual void TranslateErrorPosition(int& line, int& column, const std::string& context);

 private:
  class Site;

  std::string scriptEngine_ = "JScript";
  TStringList names_;
  TcxScriptErrors errors_;
};

class TcxWebScripter : public TcxCustomScripter {
  QS_CLASS(TcxWebScripter)
 public:
  // A scripter that names the objects of the producer's run.
  explicit TcxWebScripter(TcxWebScriptProducer& producer);

  // The (name, object) pairs in the order they were added; the first of a name wins.
  void AddNamedObject(std::string name, TObject* object);

 protected:
  void GetNamedItems(TStrings& names) override;
  TObject* FindNamedItem(std::string_view name) override;

 private:
  TcxWebScriptProducer& producer_;
  std::vector<std::pair<std::string, TObject*>> objects_;
};

}  // namespace qs
