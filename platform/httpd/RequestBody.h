// The body of a request as it arrives: in memory up to a threshold, beyond it in an unlinked
// temporary file that is memory-mapped once the body is complete. Either way the body is then
// one contiguous view, and the bytes are never copied again.
//
//   RequestBody body(1 << 20, "/tmp", contentLength);
//   body.Append(chunk);            // as many times as chunks arrive
//   body.Finish();
//   Checksum(body.View());         // the whole body, in memory or mapped
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/httpd/PosixFiles.h"

namespace qs {

class RequestBody {
 public:
  // An empty body.
  RequestBody() = default;
  // A body that stays in memory up to memoryBytes and spools to a file in spoolDirectory
  // beyond; expectedBytes (the Content-Length, 0 when unknown) decides at once where a body of
  // known size goes.
  RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory, uint64_t expectedBytes);
  RequestBody(RequestBody&&) noexcept = default;
  RequestBody& operator=(RequestBody&&) noexcept = default;

  // Adds bytes at the end; raises EOSError when the spool file cannot be created or written.
  void Append(std::string_view data);
  // Ends the body: a spooled body is mapped. Raises EOSError when the mapping fails.
  void Finish();
  // The bytes received; after Finish the whole body.
  std::string_view View() const;
  // The number of bytes received.
  uint64_t Size() const { return size_; }
  // True when the body went to a file.
  bool Spooled() const { return spooled_; }
  // Drops the whole pages of that range of a mapped body from memory; they read back unchanged.
  // False when the body is not mapped or the range lies outside it.
  bool ReleasePages(uint64_t offset, uint64_t length) const;

 private:
  void Spool();
  void WriteToFile(std::string_view data);

  uint64_t memoryBytes_ = 0;
  std::filesystem::path spoolDirectory_;
  std::string memory_;
  UniqueFd file_;
  MemoryMap map_;
  uint64_t size_ = 0;
  bool spooled_ = false;
};

}  // namespace qs
