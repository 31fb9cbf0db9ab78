/*
 * Implements move-only owners of descriptors and mappings, which release what they hold before
 * taking over another's, and the reentrant lookup of system error texts.
 */
#include "platform/httpd/PosixFiles.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/rtl/Exceptions.h"

namespace qs {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

MemoryMap::MemoryMap(int fd, size_t size) : size_(size) {
  data_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  if (data_ == MAP_FAILED) {
    data_ = nullptr;
    size_ = 0;
    throw EOSError(std::string(SystemErrorText(errno)));
  }
}

bool MemoryMap::DropPages(size_t offset, size_t length) const {
  // Subtracting instead of adding offset and length keeps a huge length from wrapping around and
  // passing the check.
  if (offset > size_ || length > size_ - offset) return false;
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(Data() + offset);
  // The start rounds up and the end down, so bytes outside the range keep their pages. With
  // 4096-byte pages, offset 100 and length 10000 cover 100 to 10100, and only 4096 to 8192 is
  // dropped.
  const uintptr_t first = (start + page - 1) / page * page;
  const uintptr_t last = (start + length) / page * page;
  if (first >= last) return true;
  return ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0;
}

MemoryMap& MemoryMap::operator=(MemoryMap&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MemoryMap::~MemoryMap() {
  if (data_) ::munmap(data_, size_);
}

std::string_view SystemErrorText(int error) {
  // strerror_r is reentrant where strerror is not; the GNU form returns the text.
  thread_local char buffer[256];
  // The view may point into the buffer, which this thread's next call overwrites.
  return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace qs
