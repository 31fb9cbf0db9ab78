// The application's units, which the library initialises after the framework's.
#pragma once

namespace qs {

// Initialises the application's units in their order: the page unit UploadPage (the page
// module factory for TIt), then the home module's unit HomeDM (the home-module factory). Their
// registrations go with the request handler.
void InitializeApplicationUnits();

}  // namespace qs
