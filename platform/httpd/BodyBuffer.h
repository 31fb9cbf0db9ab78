// Bytes of a request body as they arrive: in memory up to a threshold, beyond it in an unnamed
// file that is memory-mapped once the body is complete. Either way the bytes are then one
// contiguous view, and they are never copied again.
//
//   BodyBuffer buffer(1 << 20, "/tmp", contentLength);
//   buffer.Append(chunk);          // as many times as chunks arrive
//   buffer.Finish();
//   Checksum(buffer.View());       // all of it, in memory or mapped
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/httpd/PosixFiles.h"
#include "platform/httpd/UnnamedFile.h"

namespace qs {

class BodyBuffer {
 public:
  // No bytes.
  BodyBuffer() = default;
  // Bytes that stay in memory up to memoryBytes and spool to a file in spoolDirectory beyond;
  // expectedBytes (0 when unknown) decides at once where bytes of known size go.
  BodyBuffer(uint64_t memoryBytes, std::filesystem::path spoolDirectory, uint64_t expectedBytes);
  BodyBuffer(BodyBuffer&&) noexcept = default;
  BodyBuffer& operator=(BodyBuffer&&) noexcept = default;

  // Adds bytes at the end; raises EOSError when the spool file cannot be created or written.
  void Append(std::string_view data);
  // Ends the bytes: spooled ones are mapped. Raises EOSError when the mapping fails.
  void Finish();
  // The bytes received; after Finish all of them.
  std::string_view View() const;
  // The number of bytes received.
  uint64_t Size() const { return size_; }
  // True when the bytes went to a file.
  bool Spooled() const { return spooled_; }
  // Drops the whole pages of that range of mapped bytes from memory; they read back unchanged.
  // False when the bytes are not mapped or the range lies outside them.
  bool ReleasePages(uint64_t offset, uint64_t length) const;

 private:
  void Spool();

  uint64_t memoryBytes_ = 0;
  std::filesystem::path spoolDirectory_;
  std::string memory_;
  UnnamedFile file_;
  MemoryMap map_;
  uint64_t size_ = 0;
  bool spooled_ = false;
};

}  // namespace qs
