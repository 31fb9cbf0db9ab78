// Start-up and shutdown of the application services.
#pragma once

namespace qs {

// Makes the process-wide session store: empty, no session limit, and keeping on probation at
// most $QUILLSTEAD_PROBATION_SESSIONS sessions (a whole number from 1 up, or -1 for no limit;
// TcxWebSessions::kDefaultMaxProbationSessions when unset or empty). Raises EConvertError
// "QUILLSTEAD_PROBATION_SESSIONS must be -1 or a whole number from 1 up, not %s" for any other
// value. Makes the lock of the client file cache (WebFileCacheManager.h). The host calls it
// once, after the platform's units and before the first request.
void InitializeServices();
// Frees the session store with all its sessions (no end events are raised) and the client
// file cache with its lock. The host calls it after the last request.
void FinalizeServices();

}  // namespace qs
