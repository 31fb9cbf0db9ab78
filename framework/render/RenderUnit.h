// Start-up and shutdown of the rendering core.
#pragma once

namespace qs {

// Registers the browser classes in the order Netscape 4, Netscape 6, Internet Explorer 5,
// Internet Explorer 4, Opera (later ones are tested first) and makes Internet Explorer 5 the
// default browser. The host calls it once, after the platform's units and before the first
// request; calling it again registers nothing twice.
void InitializeRender();
// Empties the browser and renderer registries. The host calls it after the last request.
void FinalizeRender();

}  // namespace qs
