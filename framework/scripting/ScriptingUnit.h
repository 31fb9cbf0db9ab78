// The start-up and finalisation of server-side scripting: the script object model's wrapper
// classes and the script production that page producers run their templates through.
#pragma once

namespace qs {

// Registers the wrapper classes and installs the script production for the process.
void InitializeScripting();
// Removes the production and the wrapper classes again.
void FinalizeScripting();

}  // namespace qs
