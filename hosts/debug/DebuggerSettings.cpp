#include "hosts/debug/DebuggerSettings.h"

#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/webappdbg/DebuggerDirectories.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/DebuggerSettings.h"

namespace qs {
namespace {

const char* Environment(const char* name) {
  return std::getenv(name);
}

}  // namespace

// The directories and the settings are the development web server's own: both programs must
// agree on them, so they are read by its code.

std::filesystem::path ConfigurationDirectory() {
  return ConfigDirectory(Environment);
}

std::filesystem::path RuntimeDirectory() {
  const std::filesystem::path directory = qs::RuntimeDirectory(Environment);
  try {
    PrepareRuntimeDirectory(directory);
  } catch (const EDebuggerError& e) {
    throw EOSError(e.Message());
  }
  return directory;
}

TDebuggerSettings ReadDebuggerSettings() {
  const DebuggerSettings read = ReadDebuggerSettings(
      {ConfigurationDirectory() / "webappdbg.conf", "/etc/quillstead/webappdbg.conf"},
      [](std::string_view) {});
  TDebuggerSettings settings;
  // The page's URL needs the port the server really listens on, which 0 does not say.
  if (read.port != 0) settings.port = read.port;
  settings.activeAtStartup = read.activeAtStartup;
  settings.startTimeout = read.startTimeout;
  return settings;
}

}  // namespace qs
