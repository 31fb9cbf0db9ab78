/*
 * Opens files for download from one directory and names their content type. The directory is
 * resolved to its real path once, and each request's path is resolved again and compared with it,
 * so the decision rests on where links lead and not on how the path is spelled.
 */
#include "platform/httpd/ClientFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <utility>

#include "platform/httpd/URLPaths.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return {};
  return resolved;
}

}  // namespace

ClientFiles::ClientFiles(const std::filesystem::path& directory) {
  if (directory.empty()) return;
  std::string real = RealPath(directory.string());
  struct stat info {};
  if (!real.empty() && ::stat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    root_ = std::move(real);
  }
}

std::optional<ClientFile> ClientFiles::Open(std::string_view relativePath) const {
  if (root_.empty() || relativePath.empty()) return std::nullopt;
  if (HasDotDotSegment(relativePath) || relativePath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string resolved = RealPath(root_ + "/" + std::string(relativePath));
  // The size test refuses a failed resolution, which is empty, and the directory itself. The slash
  // test is needed because "/srv/client-old/a" also starts with "/srv/client"; a root of "/"
  // already ends in its slash.
  if (resolved.size() <= root_.size() || !resolved.starts_with(root_) ||
      (root_ != "/" && resolved[root_.size()] != '/')) {
    return std::nullopt;
  }
  // The resolved path has no links left; O_NOFOLLOW refuses one swapped in since.
  UniqueFd fd(::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  // Asking the open descriptor, not the name, makes size and date belong to the very file that
  // will be sent.
  if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  ClientFile file;
  file.fd = std::move(fd);
  file.size = static_cast<uint64_t>(info.st_size);
  file.modified = info.st_mtim.tv_sec;
  // The resolved name decides, so a link a.txt leading to b.css counts as text/css.
  file.contentType = ContentTypeForFile(resolved);
  return file;
}

std::string_view ContentTypeForFile(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes = {{
      {".js", "application/javascript"},
      {".css", "text/css"},
      {".html", "text/html"},
      {".htm", "text/html"},
      {".txt", "text/plain"},
      {".gif", "image/gif"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".svg", "image/svg+xml"},
      {".json", "application/json"},
  }};
  size_t dot = name.rfind('.');
  // A dot inside a directory name, as in "v1.2/readme", starts no extension.
  if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos) {
    for (const auto& [extension, type] : kTypes) {
      if (SameText(name.substr(dot), extension)) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace qs
