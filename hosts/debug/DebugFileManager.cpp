#include "hosts/debug/DebugFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "framework/render/FileNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string DebuggerSourceFilePath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string directory = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  if (directory.back() != '/') directory += '/';
  return directory + kDebuggerSourceFileName;
}

void ReadDebuggerFileItems(TStream& stream, std::vector<TcxWebDebuggerFileItem>& items) {
  const int64_t size = stream.Size();
  TReader reader(stream);
  while (reader.Position() < size) {
    TcxWebDebuggerFileItem item;
    item.FileName = reader.ReadString();
    item.Content = reader.ReadString();
    items.push_back(std::move(item));
  }
}

TcxWebDebuggerFileManager::TcxWebDebuggerFileManager()
    : TcxWebDebuggerFileManager(DebuggerSourceFilePath()) {}

TcxWebDebuggerFileManager::TcxWebDebuggerFileManager(const std::string& sourcePath) {
  // The temporary directory may be shared with other users: only a regular file of our own,
  // not reached through a link, is taken for the development environment's (and a pipe put in
  // its place does not block the opening).
  const FileDescriptor file(
      open(sourcePath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) return;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) return;
  try {
    THandleStream stream(file.Get(), static_cast<uint64_t>(info.st_size));
    ReadDebuggerFileItems(stream, items_);
  } catch (const EStreamError& error) {
    readError_ = error.Message();
  }
  unlink(sourcePath.c_str());
}

std::string TcxWebDebuggerFileManager::QualifyFileName(const std::string& fileName) {
  // Resolved directly rather than through the installed hook, which is this manager: taking it
  // out for the time of the call would let a request on another thread miss it.
  return TcxWebFullFileName(fileName).Resolve();
}

std::unique_ptr<TStream> TcxWebDebuggerFileManager::GetFileStream(const std::string& fileName) {
  if (items_.empty()) return nullptr;
  const std::string qualified = QualifyFileName(fileName);
  for (const TcxWebDebuggerFileItem& item : items_)
    if (SameText(item.FileName, qualified)) return std::make_unique<TStringStream>(item.Content);
  return nullptr;
}

void InstallDebugFileManager() {
  auto manager = std::make_shared<TcxWebDebuggerFileManager>();
  if (!manager->ReadError().empty())
    std::fprintf(stderr, "%s: %s\n", DebuggerSourceFilePath().c_str(),
                 manager->ReadError().c_str());
  SetWebFileManager(std::move(manager));
}

void RemoveDebugFileManager() {
  SetWebFileManager(nullptr);
}

}  // namespace qs
