#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WritableDirectory.h"

namespace qs {
namespace {

constexpr const char* kStorageVariable = "QUILLSTEAD_STORAGE";
constexpr const char* kDefaultStorageDirectory = "./drive_c";
// Names of a random part are practically never taken; the bound only stops a loop on a
// directory that refuses every name with EEXIST.
constexpr int kTemporaryNameAttempts = 100;

// The temporary file of one save: removed again unless it was renamed over the target.
class TTemporaryFile {
 public:
  // Creates a new file in the directory; false when the system refuses.
  bool Create(const std::string& directory) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      const uint64_t tag = (static_cast<uint64_t>(random()) << 32) | random();
      path_ = directory + "/.quillstead-" + IntToHex(tag, 16) + ".tmp";
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd_ >= 0) return true;
      if (errno != EEXIST) break;
    }
    path_.clear();
    return false;
  }

  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Writes all bytes; false on a failure of the system (such as a full disk).
  bool Write(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  // Syncs and closes the file and renames it to the target; false when any step fails.
  bool CommitAs(const std::string& target) {
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || ::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Makes the rename itself durable. Some file systems cannot sync a directory; the new file is
// in place by now either way, so a failure here is not the save's.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string StorageDirectorySetting() {
  const char* value = std::getenv(kStorageVariable);
  return value != nullptr && *value != '\0' ? value : kDefaultStorageDirectory;
}

void ConfigureStorageDirectory(const std::string& directory) {
  SetDriveDirectory('c', PrepareWritableDirectory(directory));
}

void SaveStreamToFile(std::string_view fileName, TStream& stream) {
  const std::string target = FileNameToHostPath(fileName, fmCreate);
  const std::string failure = Format(msg::kFCreateError, {fileName});
  // Renaming over a directory would fail anyway; failing first keeps the temporary file out of
  // the directory above it.
  if (IsDirectory(target)) throw EFCreateError(failure, target);
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  const std::string directory = parent.empty() ? "." : parent.string();

  TTemporaryFile temporary;
  if (!temporary.Create(directory)) throw EFCreateError(failure, target);
  stream.SetPosition(0);
  char buffer[64 * 1024];
  for (;;) {
    const size_t n = stream.Read(buffer, sizeof buffer);
    if (n == 0) break;
    if (!temporary.Write(buffer, n)) throw EFCreateError(failure, target);
  }
  if (!temporary.CommitAs(target)) throw EFCreateError(failure, target);
  SyncDirectory(directory);
}

}  // namespace qs
