// The body of a request as it arrives. A plain body lies in one BodyBuffer (memory, or a
// mapped spool file beyond a threshold), a single contiguous view. A multipart/form-data body is
// parsed as it arrives (see MultipartSpool): its file parts' data go to unnamed files, the rest
// to the buffer, and the raw body is rebuilt from both on demand.
//
//   RequestBody body(1 << 20, "/tmp", contentLength);
//   body.Append(chunk);            // as many times as chunks arrive
//   body.Finish();
//   Checksum(body.View());         // the whole body, in memory or mapped
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/httpd/BodyBuffer.h"
#include "platform/httpd/MultipartSpool.h"

namespace qs {

class RequestBody {
 public:
  // An empty body.
  RequestBody() = default;
  // A body that stays in memory up to memoryBytes and spools to a file in spoolDirectory
  // beyond; expectedBytes (the Content-Length, 0 when unknown) decides at once where a body of
  // known size goes.
  RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory, uint64_t expectedBytes);
  // A multipart/form-data body: its file parts as the settings say, every other byte as above.
  RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory,
              MultipartSettings multipart);
  RequestBody(RequestBody&&) noexcept;
  RequestBody& operator=(RequestBody&&) noexcept;
  ~RequestBody();

  // Adds bytes at the end; raises EOSError when a file cannot be created or written.
  void Append(std::string_view data);
  // Ends the body: a spooled body is mapped. Raises EOSError when the mapping fails.
  void Finish();
  // After Finish, the body's first bytes that lie in memory or a mapping: the whole body but for
  // a multipart body with file data in files, whose bytes before the first of them.
  std::string_view View() const;
  // The number of bytes received.
  uint64_t Size() const;
  // True when the bytes of View went to a file.
  bool Spooled() const { return buffer_.Spooled(); }
  // Drops the whole pages of that range of a mapped View from memory; they read back unchanged.
  // False when View is not mapped or the range lies outside it.
  bool ReleasePages(uint64_t offset, uint64_t length) const;
  // After Finish, copies up to size bytes of the body from offset into buffer; the count, 0 at
  // the end. Raises EOSError when a file cannot be read.
  size_t Read(uint64_t offset, char* buffer, size_t size) const;

  // The parts of a multipart body; nullptr for any other body.
  const MultipartSpool* Multipart() const { return multipart_.get(); }
  // After Finish, the finished bytes that are no file data, where the parts' other data lie.
  std::string_view Rest() const { return buffer_.View(); }

 private:
  BodyBuffer buffer_;
  std::unique_ptr<MultipartSpool> multipart_;
};

}  // namespace qs
