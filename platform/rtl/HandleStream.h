// THandleStream: a read-only stream over part of an open file that someone else owns.
//
//   THandleStream part(fd, size);   // bytes [0, size) of fd, read with pread
//   SaveStreamToFile("c:\\a.bin", part);
//
// Reading never moves the descriptor's own offset, so the owner and other streams over the same
// descriptor are not disturbed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Streams.h"

namespace qs {

class THandleStream : public TStream {
 public:
  // A stream of the first size bytes of fd; the descriptor stays open when the stream goes.
  THandleStream(int fd, uint64_t size) : fd_(fd), size_(size) {}

  // Reads up to count bytes; fewer at the end. An OS failure, or a file shorter than the
  // stream's size, raises EReadError.
  size_t Read(void* buffer, size_t count) override;
  // Always raises EWriteError "Stream write error": the stream is read only.
  size_t Write(const void* buffer, size_t count) override;
  // Positions beyond the end are allowed; before the beginning raise EStreamError.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // The file descriptor, for calls the stream does not offer (fstat, linkat, copy_file_range).
  int Handle() const { return fd_; }

 private:
  int fd_;
  uint64_t size_;
  uint64_t pos_ = 0;
};

}  // namespace qs
