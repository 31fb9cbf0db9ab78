// The listening socket of the server, bound by us so that a refusal carries the system's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/httpd/PosixFiles.h"

namespace qs {

// A non-blocking TCP socket listening on the address (an IPv4 or IPv6 literal) and port (0: the
// kernel picks). Raises EHttpServerError for an address that is no literal or cannot be bound.
UniqueFd ListenOn(const std::string& host, uint16_t port);
// A non-blocking socket listening on the Unix domain socket path, readable and writable by its
// owner only. A socket file there that no process listens on is replaced; one that answers, or
// any other file, is refused with EHttpServerError.
UniqueFd ListenOnUnixSocket(const std::filesystem::path& path);
// The port a socket is bound to.
uint16_t BoundPort(int fd);
// "host:port" of a URL; IPv6 addresses in brackets.
std::string HostAndPort(const std::string& host, uint16_t port);

}  // namespace qs
