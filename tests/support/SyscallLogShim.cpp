// A library the tests preload into a process to learn in which order it made its files durable
// and answered: every rename and link (with the inode now under the new name), every sync
// (with the inode it syncs, as it begins and as it ends) and every write or send that starts
// an HTTP response is appended as one line to the file named by $QS_SYSCALL_LOG:
//
//   <sequence> <thread> <begin|end> <call> ino=<inode> dir=<0|1> name=<new name>
//
// The sequence number orders the lines of all threads; each line is one write to a file opened
// for appending, so lines never mix.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<unsigned long> sequence{0};

int LogFd() {
  static const int fd = [] {
    const char* path = std::getenv("QS_SYSCALL_LOG");
    return path == nullptr
               ? -1
               : static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path,
                                            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  }();
  return fd;
}

void Log(const char* phase, const char* call, const struct stat* info, const char* name) {
  const int fd = LogFd();
  if (fd < 0) return;
  const int saved = errno;
  char line[512];
  const int n = std::snprintf(
      line, sizeof line, "%lu %ld %s %s ino=%lu dir=%d name=%s\n", sequence.fetch_add(1),
      static_cast<long>(::syscall(SYS_gettid)), phase, call,
      info != nullptr ? static_cast<unsigned long>(info->st_ino) : 0UL,
      info != nullptr && S_ISDIR(info->st_mode) ? 1 : 0, name != nullptr ? name : "-");
  if (n > 0) ::syscall(SYS_write, fd, line, static_cast<size_t>(n));
  errno = saved;
}

// Logs a sync of the descriptor around the real call.
template <class Real, class... Args>
int Sync(const char* call, Real real, int fd, Args... args) {
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  Log("begin", call, known ? &info : nullptr, nullptr);
  const int result = real(fd, args...);
  Log("end", call, known ? &info : nullptr, nullptr);
  return result;
}

// Logs a rename or link that succeeded, with the inode it put under the new name.
int Placed(const char* call, int result, int directoryFd, const char* newPath) {
  if (result == 0) {
    struct stat info {};
    const bool known = ::fstatat(directoryFd, newPath, &info, AT_SYMLINK_NOFOLLOW) == 0;
    Log("end", call, known ? &info : nullptr, newPath);
  }
  return result;
}

void Answer(const char* call, const void* data, size_t size) {
  if (size >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    char status[16] = {};
    std::memcpy(status, data, size < sizeof status - 1 ? size : sizeof status - 1);
    for (char& c : status)
      if (c == ' ') c = '_';
    Log("begin", call, nullptr, status);
  }
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  return Sync("fsync", real, fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  return Sync("fdatasync", real, fd);
}

int syncfs(int fd) {
  static const auto real = Next<int (*)(int)>("syncfs");
  return Sync("syncfs", real, fd);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  return Placed("rename", real(from, to), AT_FDCWD, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return Placed("renameat", real(fromDir, from, toDir, to), toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return Placed("renameat2", real(fromDir, from, toDir, to, flags), toDir, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return Placed("linkat", real(fromDir, from, toDir, to, flags), toDir, to);
}

ssize_t write(int fd, const void* data, size_t size) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  Answer("write", data, size);
  return real(fd, data, size);
}

ssize_t send(int fd, const void* data, size_t size, int flags) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t, int)>("send");
  Answer("send", data, size);
  return real(fd, data, size, flags);
}

ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* to,
               socklen_t length) {
  static const auto real =
      Next<ssize_t (*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t)>("sendto");
  Answer("sendto", data, size);
  return real(fd, data, size, flags, to, length);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
  static const auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (count > 0) Answer("writev", pieces[0].iov_base, pieces[0].iov_len);
  return real(fd, pieces, count);
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
  static const auto real = Next<ssize_t (*)(int, const struct msghdr*, int)>("sendmsg");
  if (message->msg_iovlen > 0)
    Answer("sendmsg", message->msg_iov[0].iov_base, message->msg_iov[0].iov_len);
  return real(fd, message, flags);
}

}  // extern "C"
