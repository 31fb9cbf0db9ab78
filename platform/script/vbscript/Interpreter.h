// Runs a parsed VBScript program: its variables, procedures, the Err object and the named
// items the site hands out, all made for this one run.
//
//   Interpreter run(program, site, {"Response"}, deadline);
//   run.Run();   // raises ERunFailure
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/script/Dispatch.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/vbscript/Syntax.h"

namespace qs::vbscript {

// A run-time error that stopped the program, or the time-out (Code E_ABORT).
struct ERunFailure {
  HResult Code;
  std::string Description;
  Place At;
};

// Runs the program; a zero time-out means none.
void RunProgram(const Program& program, IScriptSite* site, const std::vector<std::string>& names,
                std::chrono::milliseconds timeout);

}  // namespace qs::vbscript
