// The development web server's settings: the first readable of a list of files (the user's,
// then the system's), lines "name = value" with "#" comments. The files are only read; a
// missing one gives the defaults, a malformed line is reported and skipped.
//
//   DebuggerSettings settings = ReadDebuggerSettings(
//       {config / "webappdbg.conf", "/etc/quillstead/webappdbg.conf"}, WriteLogLine);
//   settings.port;  // 1024 unless set
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct DebuggerSettings {
  uint16_t port = 1024;  // "port": of the HTTP front on 127.0.0.1; 0 lets the kernel pick
  bool activeAtStartup =
      false;  // "ActiveAtStartup": serving from the start, else off until toggled
  std::chrono::seconds startTimeout{10};  // "StartTimeout": how long a started server may take
};

// Receives a warning line about the settings.
using SettingsWarning = std::function<void(std::string_view)>;

// The settings of a file's text, named `source` in the warnings; unknown names are ignored.
DebuggerSettings ParseDebuggerSettings(std::string_view text, std::string_view source,
                                       const SettingsWarning& warn);
// The settings of the first of the files that can be read, else the defaults.
DebuggerSettings ReadDebuggerSettings(const std::vector<std::filesystem::path>& files,
                                      const SettingsWarning& warn);

// Splits a "name = value" line; false for one without "=" or without a name. Comments and blank
// lines are the caller's to skip. Shared with the registry of servers.
bool SplitSettingLine(std::string_view line, std::string_view& name, std::string_view& value);

}  // namespace qs
