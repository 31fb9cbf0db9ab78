#include "platform/httpd/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/httpd/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/rtl/TemporaryFiles.h"

namespace qs {
namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& directory, int error) {
  throw EOSError(
      Format(msg::httpd::kHttpSpoolFailed, {directory.string(), SystemErrorText(error)}));
}

int OpenWithoutName(const std::filesystem::path& directory) {
  // Read and write: the storage layer may link it, and it is read back through pread.
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // A file system without O_TMPFILE: the name is there only between these two calls, under the
  // pattern the next start clears if the process is killed in between; meanwhile no other user
  // may open it.
  UniqueFd parent(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!parent) return -1;
  std::string name;
  fd = CreateTemporaryFile(parent.Get(), O_RDWR, 0600, name);
  if (fd >= 0) ::unlinkat(parent.Get(), name.c_str(), 0);
  return fd;
}

}  // namespace

UnnamedFile::UnnamedFile(std::filesystem::path directory, bool pacedWriteBack)
    : directory_(std::move(directory)), paced_(pacedWriteBack) {
  int fd = OpenWithoutName(directory_);
  if (fd < 0) ThrowFileError(directory_, errno);
  fd_ = UniqueFd(fd);
}

void UnnamedFile::Append(std::string_view data) {
  if (held_.empty() && data.size() >= kWriteChunk) return Write(data);
  const size_t taken = std::min(data.size(), kWriteChunk - held_.size());
  held_.append(data.substr(0, taken));
  if (held_.size() < kWriteChunk) return;
  Write(held_);
  held_.clear();
  Append(data.substr(taken));
}

void UnnamedFile::Flush() {
  if (held_.empty()) return;
  Write(held_);
  std::string().swap(held_);
}

void UnnamedFile::Write(std::string_view data) {
  const uint64_t before = written_;
  while (!data.empty()) {
    const ssize_t written =
        RetryOnInterrupt([&] { return ::write(fd_.Get(), data.data(), data.size()); });
    if (written < 0) ThrowFileError(directory_, errno);
    data.remove_prefix(static_cast<size_t>(written));
    written_ += static_cast<uint64_t>(written);
  }
  if (paced_) WriteBack(before, written_);
}

void UnnamedFile::WriteBack(uint64_t before, uint64_t after) {
  for (uint64_t step = before / kWriteBackStep + 1; step <= after / kWriteBackStep; ++step) {
    const auto end = static_cast<off64_t>(step * kWriteBackStep);
    const auto length = static_cast<off64_t>(kWriteBackStep);
    // Failures only lose the pacing: the sync before the answer still reports them.
    ::sync_file_range(fd_.Get(), end - length, length, SYNC_FILE_RANGE_WRITE);
    if (step >= 2) {
      ::sync_file_range(
          fd_.Get(), end - 2 * length, length,
          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
  }
}

}  // namespace qs
