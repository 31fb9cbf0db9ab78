// Owners of a file descriptor and of a memory mapping.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace qs {

// Closes the descriptor it holds.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();

  // The descriptor, -1 when none.
  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives up ownership; the caller closes the descriptor.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// A private, writable mapping of a whole file; writes never reach the file.
class MemoryMap {
 public:
  MemoryMap() = default;
  // Maps `size` bytes of the file; raises EOSError when the system refuses.
  MemoryMap(int fd, size_t size);
  MemoryMap(MemoryMap&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  MemoryMap& operator=(MemoryMap&& other) noexcept;
  ~MemoryMap();

  char* Data() const { return static_cast<char*>(data_); }
  size_t Size() const { return size_; }
  // Drops the whole pages within [offset, offset + length) from memory; read again, they hold
  // the file's bytes, so anything written to them is lost. False when the range is outside the
  // mapping or the system refuses.
  bool DropPages(size_t offset, size_t length) const;

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

// The text of a system error number.
std::string_view SystemErrorText(int error);

}  // namespace qs
