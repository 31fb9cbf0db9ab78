// The units that the upload page needs, started once for a fuzz target, and its page made anew
// for each input, as the page factory makes it for a request.
//
//   StartUploadPageUnits();                        // first thing in every run; once
//   TComponentPtr<TComponent> page = NewUploadPage();
#pragma once

#include "platform/rtl/Component.h"

namespace qs::fuzz {

// The web layer, rendering, services and the upload page's unit (its design, classes and page
// factory), started on the first call.
void StartUploadPageUnits();
// A new TIt from its design, owned by the caller.
TComponentPtr<TComponent> NewUploadPage();

}  // namespace qs::fuzz
