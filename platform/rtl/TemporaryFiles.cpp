/*
 * Creates files under random names of one fixed pattern and deletes those left behind in a
 * directory. Building and recognising a name share the same prefix, digit count and suffix, so
 * after a change of these constants files under the former pattern are no longer found. Removal
 * cannot tell a leftover from a file still being written, so it has to run before writers start in
 * that directory.
 */
#include "platform/rtl/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr std::string_view kPrefix = ".quillstead-";
constexpr std::string_view kSuffix = ".tmp";
constexpr int kRandomDigits = 16;

bool IsUpperHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Each thread draws from its own generator, seeded once, so that saves neither share a lock
// nor pay for the system's entropy each time.
std::string TemporaryFileName() {
  thread_local std::mt19937_64 generator{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                         std::random_device{}()};
  return std::string(kPrefix) + IntToHex(generator(), kRandomDigits) + std::string(kSuffix);
}

bool IsTemporaryFileName(std::string_view name) {
  // The exact length keeps prefix, digits and suffix from overlapping in the checks below.
  if (name.size() != kPrefix.size() + kRandomDigits + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  const std::string_view digits = name.substr(kPrefix.size(), kRandomDigits);
  return std::all_of(digits.begin(), digits.end(), IsUpperHexDigit);
}

int CreateTemporaryFile(int directoryFd, int flags, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string candidate = TemporaryFileName();
    const int fd = ::openat(directoryFd, candidate.c_str(),
                            flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      // The caller's name changes only on success; after a failure it keeps its former value.
      name = std::move(candidate);
      return fd;
    }
    // Only a taken name is worth another draw; other errors do not depend on the name's random
    // part.
    if (errno != EEXIST) break;
  }
  return -1;
}

std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& directory) {
  std::vector<std::string> removed;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return removed;
  DIR* listing = ::fdopendir(fd);
  // fdopendir takes over the descriptor only when it succeeds, so it must be closed here.
  if (listing == nullptr) {
    ::close(fd);
    return removed;
  }
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryFileName(entry->d_name)) continue;
    // The entry itself, never what a link points to; unlinkat removes a name, never a target.
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != user) continue;
    // A file that cannot be removed is skipped and left out of the result, and the scan goes on.
    if (::unlinkat(fd, entry->d_name, 0) == 0) removed.emplace_back(entry->d_name);
  }
  ::closedir(listing);  // closes fd
  return removed;
}

}  // namespace qs
