// The start and end of the script object model: the registration of the wrapper classes
// (the generic ones first, then those of the web objects) and the release of every thread's
// wrappers.
#pragma once

namespace qs {

// Registers the wrapper classes; for the host's start-up, before requests.
void InitializeScriptObjectModel();
// Frees every thread's wrappers and forgets the wrapper classes; for the host's unload.
void FinalizeScriptObjectModel();

}  // namespace qs
