// The units that the extension library and the debug server both initialise, around their own:
// the settings check, the platform's units, then the framework's; finalised together, in the
// reverse order.
//
//   CheckHostSettings();          // raises for a bad setting, naming it
//   InitializePlatformUnits();
//   ...                           // the host's own units
//   InitializeFrameworkUnits();
//   ...                           // the application's units
//   FinalizeHostUnits();          // at the end, or after a failed start
#pragma once

namespace qs {

// Reads and applies the settings the units use (storage directory, durability, script
// time-out, state signature key), raising for a bad one with its name in the message.
void CheckHostSettings();
// The web units, the ISAPI application object and the script engines.
void InitializePlatformUnits();
// Rendering, services, controls and scripting.
void InitializeFrameworkUnits();
// The application object first, with the pooled modules, while the session store they may
// still reach exists; then every unit above in the reverse order. Units not initialised are
// left alone.
void FinalizeHostUnits() noexcept;

}  // namespace qs
