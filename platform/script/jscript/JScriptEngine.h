// The JavaScript ("JScript") script engine, on Duktape.
//
//   InitJScript();                                  // at start-up: registers "JScript"
//   HResult failure;
//   auto engine = CreateScriptEngine("JScript", failure);
//   ...
//   FinalizeJScript();                              // at shutdown
//
// Each thread keeps one Duktape heap for its runs; every Run gets a fresh global environment
// with fresh built-ins, so nothing one run defines is seen by the next. Compiled programs are
// kept per heap by their text. Named items are asked of the site when the program first uses
// them. Dispatch objects appear as proxies (see JScriptDispatch.h); the engine also offers
// JScript's `Enumerator`. A run past the script time-out is stopped with the code E_ABORT; one
// that would make its heap hold more than 256 MiB ends with E_OUTOFMEMORY.
#pragma once

namespace qs {

// Registers the engine under the name "JScript".
void InitJScript();
void FinalizeJScript();

}  // namespace qs
