#include "platform/webappdbg/UnixSockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/Messages.h"

namespace qs {

namespace {

sockaddr_un AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& name = path.native();
  if (name.size() >= sizeof address.sun_path) {
    throw EDebuggerError(Format(msg::webappdbg::kSocketPathTooLong, {name}));
  }
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return address;
}

}  // namespace

int ConnectUnixSocket(const std::filesystem::path& path) {
  sockaddr_un address = AddressOf(path);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (RetryOnInterrupt([&] {
        return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      }) != 0) {
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool UnixSocketAnswers(const std::filesystem::path& path) {
  int fd = ConnectUnixSocket(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int ListenUnixSocket(const std::filesystem::path& path) {
  sockaddr_un address = AddressOf(path);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw EDebuggerError(std::strerror(errno));
  ::unlink(path.c_str());
  // Only the owner may connect, from the moment the socket exists.
  mode_t previous = ::umask(077);
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(previous);
  if (bound == 0) ::chmod(path.c_str(), 0600);
  if (bound != 0 || ::listen(fd, 16) != 0) {
    int error = errno;
    ::close(fd);
    throw EDebuggerError(std::strerror(error));
  }
  return fd;
}

}  // namespace qs
