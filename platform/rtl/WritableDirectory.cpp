/*
 * Makes sure a directory exists and accepts files: it is created if missing, resolved to an
 * absolute path, then probed with a temporary file, a failed step raising EFCreateError.
 */
#include "platform/rtl/WritableDirectory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

// Permission bits say little (the superuser, access lists, read-only mounts): only a file
// actually made there shows that the directory takes one.
std::error_code ProbeNewFile(const std::string& directory) {
  std::string probe = directory + "/.quillstead-probe-XXXXXX";
  // mkostemp replaces the six X characters in place, so the unlink below removes the file actually
  // made.
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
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
