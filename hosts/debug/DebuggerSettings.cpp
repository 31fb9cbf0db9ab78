#include "hosts/debug/DebuggerSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "hosts/debug/Messages.h"
#include "platform/httpd/PosixFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

std::filesystem::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Applies the file's lines to the settings; false when it cannot be read.
bool ReadSettingsFile(const std::filesystem::path& path, TDebuggerSettings& settings) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    line = Trimmed(line.substr(0, line.find('#')));
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (SameText(name, "port")) {
      std::optional<int32_t> port = TryDecimalStrToInt(value);
      if (port && *port > 0 && *port <= 65535) settings.port = static_cast<uint16_t>(*port);
    } else if (SameText(name, "ActiveAtStartup")) {
      if (std::optional<bool> on = TryStrToBool(value)) settings.activeAtStartup = *on;
    } else if (SameText(name, "StartTimeout")) {
      std::optional<int32_t> seconds = TryDecimalStrToInt(value);
      if (seconds && *seconds >= 0) settings.startTimeout = std::chrono::seconds(*seconds);
    }
  }
  return true;
}

}  // namespace

std::filesystem::path ConfigurationDirectory() {
  std::filesystem::path base = EnvironmentPath("XDG_CONFIG_HOME");
  if (base.empty()) base = EnvironmentPath("HOME") / ".config";
  return base / "quillstead";
}

std::filesystem::path RuntimeDirectory() {
  std::filesystem::path base = EnvironmentPath("XDG_RUNTIME_DIR");
  std::filesystem::path directory =
      base.empty() ? std::filesystem::path("/tmp/quillstead-" + std::to_string(::getuid()))
                   : base / "quillstead";
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    throw EOSError(
        Format(msg::debughost::kCannotMakeDirectory, {directory.string(), SystemErrorText(errno)}));
  }
  // Under /tmp another user may have made it first, or a link in its place.
  struct stat status {};
  if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
    throw EOSError(Format(msg::debughost::kUnsafeRuntimeDirectory, {directory.string()}));
  }
  return directory;
}

TDebuggerSettings ReadDebuggerSettings() {
  TDebuggerSettings settings;
  if (!ReadSettingsFile(ConfigurationDirectory() / "webappdbg.conf", settings)) {
    ReadSettingsFile("/etc/quillstead/webappdbg.conf", settings);
  }
  return settings;
}

}  // namespace qs
