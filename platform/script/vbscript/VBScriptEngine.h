// The VBScript script engine: our own interpreter.
//
//   InitVBScript();                                  // at start-up: registers "VBScript"
//   HResult failure;
//   auto engine = CreateScriptEngine("VBScript", failure);
//   ...
//   FinalizeVBScript();                              // at shutdown
//
// Every Run parses its program and runs it with fresh variables; named items are asked of the
// site when the program first uses them. Errors reach the site with the source "VBScript
// compilation error" or "VBScript runtime error", the code 0x800A0000 plus VBScript's error
// number (an automation failure's own code where VBScript has no number for it), and a run past
// the script time-out ends with E_ABORT.
#pragma once

namespace qs {

void InitVBScript();
void FinalizeVBScript();

}  // namespace qs
