// The process's open-file limit against the connections the server is to take: each needs its
// socket and may hold a file (a spooled body, an upload, a client file being sent), and the
// server and the extension need a few of their own.
//
//   FileLimitFit fit = FitConnectionsToFileLimit(settings.maxConnections);
//   if (fit.connections < settings.maxConnections) ...;  // the hard limit is too low
#pragma once

#include <cstdint>

namespace qs {

struct FileLimitFit {
  unsigned connections = 0;  // as many as asked for, or as many as fit
  uint64_t fileLimit = 0;    // the soft limit now in force
};

// Raises the soft open-file limit as far as the connections need, up to the hard limit, and
// tells how many connections fit under it.
FileLimitFit FitConnectionsToFileLimit(unsigned connections);

}  // namespace qs
