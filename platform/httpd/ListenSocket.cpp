/*
 * Opens the server's listening sockets, for TCP or a Unix domain path, and reports a refusal as
 * EHttpServerError. Both functions go through socket, bind and listen in that order and hold the
 * descriptor in a UniqueFd, so a throw on the way does not leak it. After listening on port 0,
 * BoundPort tells which port the kernel picked, and HostAndPort writes the address for a URL.
 */
#include "platform/httpd/ListenSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"

namespace qs {

UniqueFd ListenOn(const std::string& host, uint16_t port) {
  addrinfo hints{};
  // Literals only: no name lookup takes place, and "localhost" is refused.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    throw EHttpServerError(Format(msg::httpd::kHttpBadHost, {host}));
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> address(found, &::freeaddrinfo);
  auto refuse = [&](int error) {
    return EHttpServerError(
        Format(msg::httpd::kHttpCannotListen, {host, port, SystemErrorText(error)}));
  };
  UniqueFd fd(::socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) throw refuse(errno);
  // Rebinding right after a restart is fine; a port another socket listens on is still refused.
  int on = 1;
  ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // With IPV6_V6ONLY a socket on "::" leaves the same IPv4 port free for another socket.
  if (address->ai_family == AF_INET6) {
    ::setsockopt(fd.Get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  }
  if (::bind(fd.Get(), address->ai_addr, address->ai_addrlen) != 0) throw refuse(errno);
  if (::listen(fd.Get(), SOMAXCONN) != 0) throw refuse(errno);
  return fd;
}

UniqueFd ListenOnUnixSocket(const std::filesystem::path& path) {
  const std::string name = path.string();
  auto refuse = [&](int error) {
    return EHttpServerError(
        Format(msg::httpd::kHttpCannotListenUnix, {name, SystemErrorText(error)}));
  };
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: where sun_path has 108 bytes, 107 characters pass and 108
  // are refused.
  if (name.empty() || name.size() >= sizeof address.sun_path) throw refuse(ENAMETOOLONG);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const auto* socketAddress = reinterpret_cast<const sockaddr*>(&address);
  struct stat existing {};
  // lstat does not follow a symbolic link, so a link is refused with EEXIST even if it leads to a
  // socket.
  if (::lstat(name.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) throw refuse(EEXIST);
    // Another server still answering there keeps its socket.
    UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (probe && ::connect(probe.Get(), socketAddress, sizeof address) == 0)
      throw refuse(EADDRINUSE);
    ::unlink(name.c_str());
  }
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) throw refuse(errno);
  if (::bind(fd.Get(), socketAddress, sizeof address) != 0) throw refuse(errno);
  // No client can connect before listen, so the mode is narrowed first.
  if (::chmod(name.c_str(), 0600) != 0 || ::listen(fd.Get(), SOMAXCONN) != 0) {
    // Kept because unlink may change errno.
    const int error = errno;
    ::unlink(name.c_str());
    throw refuse(error);
  }
  return fd;
}

uint16_t BoundPort(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  // Any other family is read as IPv4, so the socket must be a TCP one.
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

std::string HostAndPort(const std::string& host, uint16_t port) {
  // Only an IPv6 literal has a colon: "::1" and 80 give "[::1]:80".
  if (host.find(':') != std::string::npos) return Format("[%s]:%d", {host, port});
  return Format("%s:%d", {host, port});
}

}  // namespace qs
