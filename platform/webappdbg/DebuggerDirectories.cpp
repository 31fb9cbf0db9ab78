/*
 * Derives the configuration and runtime directories from the caller's environment lookup and gets
 * the runtime directory ready. The first two functions only build paths; PrepareRuntimeDirectory
 * is the one that touches the file system.
 */
#include "platform/webappdbg/DebuggerDirectories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/Messages.h"

namespace qs {

namespace {

// A variable set to nothing counts as unset, so the next choice is tried.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::filesystem::path ConfigDirectory(const EnvironmentLookup& environment) {
  if (const char* config = environment("XDG_CONFIG_HOME"); IsSet(config)) {
    return std::filesystem::path(config) / "quillstead";
  }
  if (const char* home = environment("HOME"); IsSet(home)) {
    return std::filesystem::path(home) / ".config" / "quillstead";
  }
  throw EDebuggerError(msg::webappdbg::kNoHome);
}

std::filesystem::path RuntimeDirectory(const EnvironmentLookup& environment) {
  if (const char* runtime = environment("XDG_RUNTIME_DIR"); IsSet(runtime)) {
    return std::filesystem::path(runtime) / "quillstead";
  }
  // The user id keeps users apart in the shared /tmp: user 1000 gets /tmp/quillstead-1000.
  return "/tmp/quillstead-" + std::to_string(::getuid());
}

void PrepareRuntimeDirectory(const std::filesystem::path& directory) {
  const std::string name = directory.string();
  // An existing entry is no failure yet; it has to pass the checks below. Only the last path
  // component is created, so the parent must exist.
  if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) {
    throw EDebuggerError(
        Format(msg::webappdbg::kRuntimeCannotCreate, {name, std::strerror(errno)}));
  }
  // lstat: a symbolic link planted in /tmp must not lead us elsewhere.
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    throw EDebuggerError(Format(msg::webappdbg::kRuntimeNotDirectory, {name}));
  }
  if (status.st_uid != ::getuid()) {
    throw EDebuggerError(
        Format(msg::webappdbg::kRuntimeNotOurs, {name, static_cast<int>(status.st_uid)}));
  }
  // Any group or other bit is refused: 0750 & 077 leaves 050, while 0700 leaves 0.
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    throw EDebuggerError(Format(msg::webappdbg::kRuntimeOpen, {name, mode}));
  }
}

}  // namespace qs
