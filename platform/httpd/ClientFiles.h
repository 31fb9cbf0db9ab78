// The client files directory: safe resolution of a URL path below it to an open regular file.
//
//   ClientFiles files("/srv/quillstead/client");
//   if (auto file = files.Open("js/common.js")) SendFile(file->fd, file->size, file->contentType);
//
// A path resolves only to a regular file inside the directory: a ".." segment is refused, and
// links are followed only while they stay inside the directory.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/httpd/PosixFiles.h"

namespace qs {

// A client file opened for reading.
struct ClientFile {
  UniqueFd fd;
  uint64_t size = 0;
  std::time_t modified = 0;  // last modification, seconds since 1970
  std::string contentType;   // from the file name's extension
};

class ClientFiles {
 public:
  // Files below the directory; an empty or missing directory serves nothing.
  explicit ClientFiles(const std::filesystem::path& directory);

  // True when the directory exists.
  bool Available() const { return !root_.empty(); }
  // Opens the file at the relative URL path ("js/common.js", decoded); nothing when it does not
  // name a regular file inside the directory.
  std::optional<ClientFile> Open(std::string_view relativePath) const;

 private:
  std::string root_;  // the directory's real path, without links
};

// The content type for a file name, by its extension; "application/octet-stream" when unknown.
std::string_view ContentTypeForFile(std::string_view name);

}  // namespace qs
