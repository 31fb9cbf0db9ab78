#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/FlushBatcher.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TemporaryFiles.h"
#include "platform/rtl/WritableDirectory.h"

namespace qs {
namespace {

constexpr const char* kStorageVariable = "QUILLSTEAD_STORAGE";
constexpr const char* kDefaultStorageDirectory = "./drive_c";
constexpr const char* kDurabilityVariable = "QUILLSTEAD_DURABILITY";
// One copy_file_range moves at most about 2 GiB; larger files take several calls.
constexpr size_t kCopyChunk = size_t{1} << 30;

std::atomic<TDurability> durability{TDurability::dmFull};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = RetryOnInterrupt([&] { return ::write(fd, data, size); });
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The file of one save until it has its name: an unnamed file where the file system makes
// them, which vanishes by itself whatever happens to the process; elsewhere a file under a
// temporary name, removed again unless it was renamed over the target.
class TNewFile {
 public:
  explicit TNewFile(int directoryFd) : directoryFd_(directoryFd) {}
  ~TNewFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
    if (!temporaryName_.empty()) ::unlinkat(directoryFd_, temporaryName_.c_str(), 0);
  }
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  // Creates an empty file in the directory; false when the system refuses.
  bool Create() {
    fd_ = ::openat(directoryFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd_ >= 0) return true;
    // Older kernels take O_TMPFILE for O_DIRECTORY; some file systems cannot make one.
    if (errno != EOPNOTSUPP && errno != EISDIR) return false;
    fd_ = CreateTemporaryFile(directoryFd_, O_WRONLY, 0644, temporaryName_);
    return fd_ >= 0;
  }

  // Takes an unnamed file that holds exactly the bytes to save, left open for its owner.
  void Adopt(int fd) {
    fd_ = fd;
    owned_ = false;
  }

  int Handle() const { return fd_; }

  // Gives the file the name in the directory, replacing whatever has it; false when the
  // system refuses (the name is then as it was).
  bool PlaceAs(const char* name) {
    if (temporaryName_.empty()) {
      if (LinkAs(name)) return true;
      if (errno != EEXIST) return false;
      // A name that is taken is replaced in one step by a rename from a name of our own.
      for (int attempt = 0; temporaryName_.empty(); ++attempt) {
        std::string temporary = TemporaryFileName();
        if (LinkAs(temporary.c_str())) {
          temporaryName_ = std::move(temporary);
        } else if (errno != EEXIST || attempt + 1 == kTemporaryNameAttempts) {
          return false;
        }
      }
    }
    if (::renameat(directoryFd_, temporaryName_.c_str(), directoryFd_, name) != 0) return false;
    temporaryName_.clear();
    return true;
  }

 private:
  // Links the unnamed file under the name; the name is never followed if it is a link.
  bool LinkAs(const char* name) const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return ::linkat(AT_FDCWD, self.c_str(), directoryFd_, name, AT_SYMLINK_FOLLOW) == 0;
  }

  int directoryFd_;
  int fd_ = -1;
  bool owned_ = true;
  std::string temporaryName_;  // the file's name while it has only a temporary one
};

// Copies the first size bytes of the source file within the kernel where it can, else
// through a buffer; false when the target cannot take them, EReadError when the source has
// fewer.
bool CopyFile(int source, uint64_t size, int target) {
  off_t in = 0;
  while (static_cast<uint64_t>(in) < size) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size - in, kCopyChunk));
    const ssize_t n =
        RetryOnInterrupt([&] { return ::copy_file_range(source, &in, target, nullptr, chunk, 0); });
    if (n > 0) continue;
    if (n == 0) throw EReadError(msg::kReadError);  // the file is shorter than its stream
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    char buffer[64 * 1024];
    while (static_cast<uint64_t>(in) < size) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(size - in, sizeof buffer));
      const ssize_t got = RetryOnInterrupt([&] { return ::pread(source, buffer, want, in); });
      if (got <= 0) throw EReadError(msg::kReadError);
      if (!WriteAll(target, buffer, static_cast<size_t>(got))) return false;
      in += got;
    }
  }
  return true;
}

bool CopyStream(TStream& stream, int target) {
  stream.SetPosition(0);
  char buffer[64 * 1024];
  for (;;) {
    const size_t n = stream.Read(buffer, sizeof buffer);
    if (n == 0) return true;
    if (!WriteAll(target, buffer, n)) return false;
  }
}

// Whether the stream is all of an unnamed file: such a file can simply be given the name.
bool IsWholeUnnamedFile(THandleStream& stream) {
  struct stat info {};
  return ::fstat(stream.Handle(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0 &&
         info.st_size == stream.Size();
}

// Makes the directories' entries durable, each directory once. A file system that cannot sync
// a directory (EINVAL) keeps its entries by other means.
void SyncDirectories(std::span<TFlushEntry* const> batch) noexcept {
  struct TSynced {
    dev_t device;
    ino_t inode;
    int error;
  };
  std::vector<TSynced> synced;
  for (TFlushEntry* entry : batch) {
    struct stat info {};
    if (::fstat(entry->directoryFd, &info) != 0) {
      entry->error = errno;
      continue;
    }
    auto same = std::find_if(synced.begin(), synced.end(), [&](const TSynced& s) {
      return s.device == info.st_dev && s.inode == info.st_ino;
    });
    if (same == synced.end()) {
      const int error = ::fsync(entry->directoryFd) == 0 || errno == EINVAL ? 0 : errno;
      same = synced.insert(synced.end(), {info.st_dev, info.st_ino, error});
    }
    entry->error = same->error;
  }
}

TFlushBatcher& Batcher() {
  static TFlushBatcher batcher(SyncDirectories);
  return batcher;
}

// Puts the file's data on disk. Concurrent syncs of different files are joined by the file
// system into one commit.
bool SyncData(int fd) {
  return RetryOnInterrupt([&] { return ::fdatasync(fd); }) == 0;
}

// Puts the directory's entries on disk, once for all saves into it that are waiting by then.
bool SyncEntries(int directoryFd) {
  TFlushEntry entry{directoryFd};
  Batcher().Await(entry);
  return entry.error == 0;
}

// The directory of the save, open for the calls relative to it, closed with the save.
class TDirectory {
 public:
  explicit TDirectory(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~TDirectory() {
    if (fd_ >= 0) ::close(fd_);
  }
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;
  int Handle() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string StorageDirectorySetting() {
  const char* value = std::getenv(kStorageVariable);
  return value != nullptr && *value != '\0' ? value : kDefaultStorageDirectory;
}

void ConfigureStorageDirectory(const std::string& directory) {
  SetDriveDirectory('c', PrepareWritableDirectory(directory));
}

TDurability DurabilitySetting() {
  const char* value = std::getenv(kDurabilityVariable);
  const std::string_view text = value != nullptr ? value : "";
  if (text.empty() || text == "full") return TDurability::dmFull;
  if (text == "none") return TDurability::dmNone;
  throw EConvertError(Format(msg::kDurabilityInvalid, {text}));
}

void ConfigureDurability(TDurability setting) {
  durability.store(setting, std::memory_order_relaxed);
}

void SaveStreamToFile(std::string_view fileName, TStream& stream) {
  const std::string target = FileNameToHostPath(fileName, fmCreate);
  const std::string failure = Format(msg::kFCreateError, {fileName});
  const std::filesystem::path path(target);
  const std::string parent = path.parent_path().string();
  const std::string name = path.filename().string();
  const TDirectory directory(parent.empty() ? "." : parent);
  if (directory.Handle() < 0) throw EFCreateError(failure, target);
  const bool full = durability.load(std::memory_order_relaxed) == TDurability::dmFull;

  // With durability full the data are on disk before the file has its name: no crash can show
  // the name with less than the whole file.
  auto* handle = dynamic_cast<THandleStream*>(&stream);
  TNewFile adopted(directory.Handle());
  bool placed = false;
  if (handle != nullptr && IsWholeUnnamedFile(*handle)) {
    adopted.Adopt(handle->Handle());
    if (full && !SyncData(handle->Handle())) throw EFCreateError(failure, target);
    placed = adopted.PlaceAs(name.c_str());
  }
  // Otherwise, or where the unnamed file cannot be linked here (another file system), a copy.
  TNewFile created(directory.Handle());
  if (!placed) {
    if (!created.Create()) throw EFCreateError(failure, target);
    const bool written = handle != nullptr
                             ? CopyFile(handle->Handle(), handle->Size(), created.Handle())
                             : CopyStream(stream, created.Handle());
    if (!written || (full && !SyncData(created.Handle())) || !created.PlaceAs(name.c_str()))
      throw EFCreateError(failure, target);
  }
  if (full && !SyncEntries(directory.Handle())) throw EFCreateError(failure, target);
}

}  // namespace qs
