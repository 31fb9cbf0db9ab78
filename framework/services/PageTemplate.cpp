#include "framework/services/PageTemplate.h"

#include <sys/stat.h>

#include <map>

#include "framework/render/FileNames.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/FileStream.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// What tells one version of a file from another without reading it: a file replaced by
// another (a new inode), rewritten to another length or at another time.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  static FileVersion Of(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  }
  bool operator==(const FileVersion&) const = default;
};

// The template files read so far, by path: their texts are the same for every visitor.
class TemplateFiles {
 public:
  std::shared_ptr<const TPageTemplate> Read(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      std::lock_guard guard(lock_);
      if (auto found = files_.find(path);
          found != files_.end() && found->second.version == FileVersion::Of(info))
        return found->second.text;
    }
    // A missing file or a directory fails here with the file-open error.
    TFileStream file(path, fmOpenRead);
    // The version is taken before the bytes are read: a file changed while it is read looks
    // changed again to the next request, which reads it anew.
    const bool versioned = fstat(file.Handle(), &info) == 0 && S_ISREG(info.st_mode);
    auto text = std::make_shared<const TPageTemplate>(ReadRemaining(file));
    if (versioned) {
      std::lock_guard guard(lock_);
      files_.insert_or_assign(path, Entry{FileVersion::Of(info), text});
    }
    return text;
  }

 private:
  struct Entry {
    FileVersion version;
    std::shared_ptr<const TPageTemplate> text;
  };
  std::mutex lock_;
  std::map<std::string, Entry> files_;
};

TemplateFiles& Files() {
  static TemplateFiles files;
  return files;
}

}  // namespace

THandedStream OpenPageTemplate(TComponent* dispatcher, TComponent* pageModule,
                               const std::string& fileName) {
  if (fileName.empty()) return {};
  if (auto* provider = As<IGetLocateFileService>(dispatcher))
    if (ILocateFileService* service = provider->GetLocateFileService())
      if (THandedStream stream = service->LocateFileStream(pageModule, fileName)) return stream;
  if (std::shared_ptr<IWebFileManager> files = WebFileManager())
    if (std::unique_ptr<TStream> stream = files->GetFileStream(fileName))
      return THandedStream::Owned(std::move(stream));
  std::string path = FileNameToHostPath(TcxWebFullFileName(fileName).Resolve(), fmOpenRead);
  return THandedStream::Owned(std::make_unique<TPageTemplateStream>(Files().Read(path)));
}

}  // namespace qs
