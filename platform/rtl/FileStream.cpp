/*
 * Implements a stream directly on a POSIX file descriptor, with no buffer of its own. The
 * constructor either ends with an open descriptor or throws, so the other methods use it
 * unchecked. The read and write position is the kernel's, and failed system calls become the
 * library's stream exceptions.
 */
#include "platform/rtl/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/RetryOnInterrupt.h"

namespace qs {
namespace {

// A value outside the four modes gives -1, which the constructor treats like a failed open and
// reports as EFOpenError.
int OpenFlags(TFileMode mode) {
  switch (mode) {
    case fmOpenRead:
      return O_RDONLY;
    case fmOpenWrite:
      return O_WRONLY;
    case fmOpenReadWrite:
      return O_RDWR;
    case fmCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
  }
  return -1;
}

bool IsDirectory(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName) {
  int flags = OpenFlags(mode);
  fd_ = flags < 0
            ? -1
            : RetryOnInterrupt([&] { return ::open(fileName_.c_str(), flags | O_CLOEXEC, 0666); });
  // Reading a directory only fails on the first read here; the platform refuses to open one.
  if (fd_ >= 0 && IsDirectory(fd_)) {
    ::close(fd_);
    // Sends a directory down the same error path as a failed open. The descriptor is closed by
    // hand because the destructor does not run when a constructor throws.
    fd_ = -1;
  }
  if (fd_ < 0) {
    if (mode == fmCreate) throw EFCreateError(Format(msg::kFCreateError, {fileName_}), fileName_);
    throw EFOpenError(Format(msg::kFOpenError, {fileName_}), fileName_);
  }
}

TFileStream::~TFileStream() {
  ::close(fd_);
}

size_t TFileStream::Read(void* buffer, size_t count) {
  ssize_t n = RetryOnInterrupt([&] { return ::read(fd_, buffer, count); });
  if (n < 0) throw EReadError(msg::kReadError);
  return static_cast<size_t>(n);
}

// The count returned may be smaller than requested, so callers must check it.
size_t TFileStream::Write(const void* buffer, size_t count) {
  ssize_t n = RetryOnInterrupt([&] { return ::write(fd_, buffer, count); });
  if (n < 0) throw EWriteError(msg::kWriteError);
  return static_cast<size_t>(n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
               : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                  : SEEK_END;
  off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // Same error as the memory streams give for a position before the beginning.
  if (position < 0) throw EStreamError(msg::kReadError);
  return static_cast<int64_t>(position);
}

// ftruncate leaves the file position alone, hence the correction afterwards: at position 100, a
// size of 40 moves it to 40, while a size of 200 leaves it at 100.
void TFileStream::SetSize(int64_t size) {
  int64_t position = Position();
  if (RetryOnInterrupt([&] { return ::ftruncate(fd_, static_cast<off_t>(size)); }) < 0)
    throw EWriteError(msg::kWriteError);
  if (position > size) SetPosition(size);
}

}  // namespace qs
