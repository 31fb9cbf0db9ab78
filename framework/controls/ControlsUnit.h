// Start-up and shutdown of the web controls.
#pragma once

namespace qs {

// Registers the control classes with the class registry, so that designs and template tags can
// name them. The host calls it once, after the rendering core and before the first request;
// calling it again registers nothing twice.
void InitializeControls();
// Takes the control classes out of the class registry. The host calls it after the last request.
void FinalizeControls();

}  // namespace qs
