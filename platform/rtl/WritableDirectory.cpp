#include "platform/rtl/WritableDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TemporaryFiles.h"

namespace qs {
namespace {

// Permission bits say little (the superuser, access lists, read-only mounts): only a file
// actually made there shows that the directory takes one. It gets a temporary name, which the
// next start clears if the process is killed before it is removed.
std::error_code ProbeNewFile(const std::string& directory) {
  const int parent = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return {errno, std::generic_category()};
  std::string probe;
  const int fd = CreateTemporaryFile(parent, O_WRONLY, 0600, probe);
  std::error_code error;
  if (fd < 0) {
    error.assign(errno, std::generic_category());
  } else {
    ::close(fd);
    ::unlinkat(parent, probe.c_str(), 0);
  }
  ::close(parent);
  return error;
}

}  // namespace

std::string PrepareWritableDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // The last test keeps an error from is_directory itself from being replaced by "not a
  // directory".
  if (!error && !std::filesystem::is_directory(directory, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  std::filesystem::path absolute;
  if (!error) absolute = std::filesystem::absolute(directory, error).lexically_normal();
  if (error) throw EFCreateError(Format(msg::kCreateDirError, {directory, error.message()}));
  std::string path = absolute.string();
  // Normalising keeps a final slash, as in "/srv/app/"; the size test leaves the root "/" whole.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  error = ProbeNewFile(path);
  if (error) throw EFCreateError(Format(msg::kDirNotWritable, {directory, error.message()}));
  return path;
}

}  // namespace qs
