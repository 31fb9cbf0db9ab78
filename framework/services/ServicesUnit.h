// Start-up and shutdown of the application services.
#pragma once

namespace qs {

// Makes the process-wide session store (empty, no session limit). The host calls it once,
// after the platform's units and before the first request.
void InitializeServices();
// Frees the session store with all its sessions; no end events are raised. The host calls it
// after the last request.
void FinalizeServices();

}  // namespace qs
