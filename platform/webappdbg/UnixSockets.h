// Unix domain stream sockets by path: connecting as a client and listening as a server.
#pragma once

#include <filesystem>

namespace qs {

// A connected socket's descriptor, or -1 with errno set when nothing answers there.
int ConnectUnixSocket(const std::filesystem::path& path);
// Whether something accepts connections at the path.
bool UnixSocketAnswers(const std::filesystem::path& path);
// A listening socket at the path, mode 0600; a stale socket file there is replaced. Raises
// EDebuggerError when the path is too long or the socket cannot be made.
int ListenUnixSocket(const std::filesystem::path& path);

}  // namespace qs
