// Script engines: created by name, given named objects through a site, run one program text
// and report errors through the site.
//
//   HResult failure = S_OK;
//   std::unique_ptr<IScriptEngine> engine = CreateScriptEngine("JScript", failure);
//   if (!engine) ...;                       // failure == CO_E_CLASSSTRING
//   engine->SetScriptSite(&site);           // site.GetItemInfo("Response", ...) on first use
//   engine->AddNamedItem("Response");
//   engine->Run("Response.Write(1 + 2)");   // errors reach site.OnScriptError
//   engine->Close();
//
// Engines register under their names at start-up (InitJScript); names compare without regard
// to letter case.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/script/Dispatch.h"

namespace qs {

// One error an engine reports.
struct TScriptErrorInfo {
  // The error's code: the automation result of a failed member (DISP_E_UNKNOWNNAME, ...), or
  // the engine's own code for the kind of error.
  HResult Code = 0;
  // The engine's name for the kind of error, e.g. "JScript runtime error".
  std::string Source;
  std::string Description;
  // The line of the program, from 0.
  int Line = 0;
  // The character position in that line, from 0.
  int CharPosition = 0;
  // The text of that line of the program.
  std::string LineText;
};

// What an engine asks of the one who runs it.
class IScriptSite {
 public:
  virtual ~IScriptSite() = default;
  // The object of a named item: S_OK with the object, TYPE_E_ELEMENTNOTFOUND when the site has
  // none of that name.
  virtual HResult GetItemInfo(std::string_view name, DispatchPtr& item) = 0;
  // An error of the run; the engine stops the program after a run-time error.
  virtual void OnScriptError(const TScriptErrorInfo& error) = 0;
};

// One engine: one site, named items, one program run at a time on the calling thread.
class IScriptEngine {
 public:
  virtual ~IScriptEngine() = default;
  virtual void SetScriptSite(IScriptSite* site) = 0;
  // A name the program sees as a global object, asked of the site when first used.
  virtual void AddNamedItem(std::string_view name) = 0;
  // Compiles and runs the program. Compilation and run-time errors, a run past the script
  // time-out among them, go to the site; Run returns normally after them.
  virtual void Run(std::string_view program) = 0;
  // Ends the engine's work: nothing of the run stays visible to a later one.
  virtual void Close() = 0;
};

// Line `line` (from 0) of the program, for an error's line text, without its line end; CR LF,
// LF and a lone CR each end a line. Empty past the last line.
std::string ProgramLine(std::string_view program, int line);

using TScriptEngineFactory = std::function<std::unique_ptr<IScriptEngine>()>;

// Registers the engine under the name; a second registration of the name replaces the first.
void RegisterScriptEngine(std::string name, TScriptEngineFactory factory);
void UnregisterScriptEngine(std::string_view name);
// A new engine of the name; nullptr with failure = CO_E_CLASSSTRING when none is registered.
std::unique_ptr<IScriptEngine> CreateScriptEngine(std::string_view name, HResult& failure);

// How long one Run may take before the engine stops it as a script error (5 s by default);
// zero means no limit.
void SetScriptTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds ScriptTimeout();
// The setting QUILLSTEAD_SCRIPT_TIMEOUT as the time-out: whole seconds, or a whole number
// followed by "ms" or "s"; unset leaves the time-out as it is. Raises EConvertError for a
// malformed value.
void ConfigureScriptTimeoutFromEnvironment();

}  // namespace qs
