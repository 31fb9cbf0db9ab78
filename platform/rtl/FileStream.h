// TFileStream: a stream over an open file.
//
//   TFileStream out("/srv/drive_c/upload.bin", fmCreate);   // EFCreateError on failure
//   out.WriteBuffer(data.data(), data.size());
//   TFileStream in("/srv/drive_c/upload.bin", fmOpenRead);  // EFOpenError on failure
//
// File names are used exactly as given; mapping Windows names to the host is the caller's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Streams.h"

namespace qs {

// How a file stream opens its file (the platform's values).
enum TFileMode : uint16_t {
  fmOpenRead = 0x0000,       // an existing file, read only
  fmOpenWrite = 0x0001,      // an existing file, write only
  fmOpenReadWrite = 0x0002,  // an existing file, read and write
  fmCreate = 0xFF00,         // a new or truncated file, read and write
};

class TFileStream : public TStream {
 public:
  // Opens the file; raises EFCreateError "Cannot create file %s" (fmCreate) or EFOpenError
  // "Cannot open file %s" (the other modes, also for a directory).
  TFileStream(const std::string& fileName, TFileMode mode);
  // Closes the file.
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Reads up to count bytes; fewer at the end of the file. An OS failure raises EReadError.
  size_t Read(void* buffer, size_t count) override;
  // Writes up to count bytes. An OS failure raises EWriteError.
  size_t Write(const void* buffer, size_t count) override;
  // Positions beyond the end are allowed; before the beginning raise EStreamError.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Truncates or extends the file (with zeros); a position beyond the new end moves to it.
  void SetSize(int64_t size) override;

  // The name the file was opened with.
  const std::string& FileName() const { return fileName_; }
  // The file descriptor, for calls the stream does not offer (fstat, fsync, mmap).
  int Handle() const { return fd_; }

 private:
  std::string fileName_;
  int fd_;
};

}  // namespace qs
