// A file without a name that a body's bytes are appended to: made with O_TMPFILE in a directory
// (on a file system without it, made under a unique name and unlinked at once), so it vanishes
// with its last descriptor however the process ends, and the storage layer can link it into
// place instead of copying it.
//
//   UnnamedFile file("/srv/drive_c", true);   // paced write-back
//   file.Append(chunk);                        // as many times as chunks arrive
//   pread(file.Handle(), ...);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/httpd/PosixFiles.h"

namespace qs {

class UnnamedFile {
 public:
  // No file.
  UnnamedFile() = default;
  // A new, empty file in the directory. With pacedWriteBack the file's pages are handed to the
  // disk as they fill (see Append). Raises EOSError "Cannot spool a request body in ..." when
  // the system refuses.
  UnnamedFile(std::filesystem::path directory, bool pacedWriteBack);
  UnnamedFile(UnnamedFile&&) noexcept = default;
  UnnamedFile& operator=(UnnamedFile&&) noexcept = default;

  // Adds bytes at the end, written kWriteChunk bytes at a time. Paced, each completed step of
  // kWriteBackStep bytes is sent to the disk at once and the step before it is waited for, so
  // that a sync at the end has little left to do and no more than two steps of the file are
  // dirty at a time. Raises EOSError.
  void Append(std::string_view data);
  // Writes what Append holds back; the file then has all bytes. Raises EOSError.
  void Flush();
  // The descriptor; -1 without a file.
  int Handle() const { return fd_.Get(); }
  // The bytes appended.
  uint64_t Size() const { return written_ + held_.size(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }

  // The bytes a paced file writes back at a time.
  static constexpr uint64_t kWriteBackStep = uint64_t{8} << 20;
  // The bytes written at a time: the system fills large pages of the file from larger writes,
  // and fewer calls cost less.
  static constexpr size_t kWriteChunk = size_t{256} << 10;

 private:
  void Write(std::string_view data);
  void WriteBack(uint64_t before, uint64_t after);

  std::filesystem::path directory_;
  UniqueFd fd_;
  std::string held_;      // appended, not yet written
  uint64_t written_ = 0;  // bytes in the file
  bool paced_ = false;
};

}  // namespace qs
