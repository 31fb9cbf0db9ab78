// Where the development build keeps its files, and the settings of the development web server
// that it reads.
//
//   TDebuggerSettings settings = ReadDebuggerSettings();   // port 1024, off at startup, 10 s
//   std::filesystem::path socket = RuntimeDirectory() / "webappdbg.sock";
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace qs {

struct TDebuggerSettings {
  uint16_t port = 1024;
  // The development web server switches itself on when it starts.
  bool activeAtStartup = false;
  // Bounds each wait for the development web server and for a started server.
  std::chrono::seconds startTimeout{10};
};

// $XDG_CONFIG_HOME/quillstead, else $HOME/.config/quillstead; not created here.
std::filesystem::path ConfigurationDirectory();
// $XDG_RUNTIME_DIR/quillstead, else /tmp/quillstead-<uid>, made with mode 0700 when missing.
// Raises EOSError when it cannot be made, or is not ours or open to group or others.
std::filesystem::path RuntimeDirectory();
// ConfigurationDirectory()/webappdbg.conf, else /etc/quillstead/webappdbg.conf: "name = value"
// lines, "#" comments, names in any letter case. Missing or unreadable files and values that do
// not parse give the defaults.
TDebuggerSettings ReadDebuggerSettings();

}  // namespace qs
