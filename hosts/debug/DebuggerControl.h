// The control socket of the development web server, RuntimeDirectory()/webappdbg.sock: one
// command line, one answer line.
//
//   std::optional<std::string> state = DebuggerCommand("status");   // "on", "off", or none
#pragma once

#include <optional>
#include <string>

namespace qs {

// The answer to the command, without its line end; none when nothing answers within a second.
std::optional<std::string> DebuggerCommand(const std::string& command);

}  // namespace qs
