// Files on their way to a name of their own where the file system makes no unnamed ones: they
// get a temporary name of one pattern, so that those a killed process left behind are told
// from every other file and removed at the next start.
//
//   std::string name;                                       // ".quillstead-5F0C2D9A77B1E4A1.tmp"
//   int fd = CreateTemporaryFile(directoryFd, O_WRONLY, 0644, name);
//   ...
//   for (const std::string& left : RemoveLeftoverTemporaryFiles("/srv/drive_c")) Log(left);
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Names of a random part are practically never taken; the bound only stops a loop on a
// directory that refuses every name with EEXIST.
inline constexpr int kTemporaryNameAttempts = 100;

// A new temporary name: ".quillstead-", 16 random upper-case hexadecimal digits, ".tmp".
std::string TemporaryFileName();
// Whether the name is one TemporaryFileName gives.
bool IsTemporaryFileName(std::string_view name);

// Creates a new file of the mode (less the umask) under a temporary name in the directory,
// opened with the flags and O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC; sets the name. The
// descriptor, or -1 with errno set.
int CreateTemporaryFile(int directoryFd, int flags, mode_t mode, std::string& name);

// Removes the regular files of this process's user under a temporary name in the directory
// itself (not below it), never following a link; the names removed. A directory that cannot
// be read gives none.
std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& directory);

}  // namespace qs
