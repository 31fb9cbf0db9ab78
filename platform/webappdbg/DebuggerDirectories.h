// Where the development build keeps its files: the configuration directory (settings and the
// registry of servers) and the runtime directory (sockets and the servers' logs), which must be
// private to the user since anyone who reaches a socket there talks to the application.
//
//   auto env = [](const char* name) { return std::getenv(name); };
//   std::filesystem::path config = ConfigDirectory(env);   // ~/.config/quillstead
//   std::filesystem::path runtime = RuntimeDirectory(env); // $XDG_RUNTIME_DIR/quillstead
//   PrepareRuntimeDirectory(runtime);  // creates it 0700, raises EDebuggerError if unsafe
#pragma once

#include <filesystem>
#include <functional>

namespace qs {

// Reads an environment variable; nullptr when unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// $XDG_CONFIG_HOME/quillstead, else $HOME/.config/quillstead. Raises EDebuggerError when
// neither is set.
std::filesystem::path ConfigDirectory(const EnvironmentLookup& environment);
// $XDG_RUNTIME_DIR/quillstead, else /tmp/quillstead-<uid>.
std::filesystem::path RuntimeDirectory(const EnvironmentLookup& environment);
// Creates the directory with mode 0700 when missing; raises EDebuggerError when it cannot, or
// when what is there is no directory, belongs to another user or is group/other-accessible.
void PrepareRuntimeDirectory(const std::filesystem::path& directory);

}  // namespace qs
