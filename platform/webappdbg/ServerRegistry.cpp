#include "platform/webappdbg/ServerRegistry.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/webappdbg/DebuggerSettings.h"

namespace qs {

namespace {

std::optional<RegisteredServer> ReadRegistration(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  RegisteredServer server;
  server.classId = file.stem().string();
  std::string line;
  while (std::getline(in, line)) {
    std::string_view name, value;
    if (line.starts_with('#') || !SplitSettingLine(line, name, value)) continue;
    if (name == "ClassName") server.className = value;
    if (name == "Description") server.description = value;
    if (name == "Category") server.category = value;
    if (name == "Title") server.title = value;
    if (name == "Executable") server.executable = value;
  }
  if (server.className.empty() || server.title.empty()) return std::nullopt;
  return server;
}

}  // namespace

std::vector<RegisteredServer> ReadServerRegistry(const std::filesystem::path& directory) {
  std::vector<RegisteredServer> servers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() != ".conf") continue;
    if (auto server = ReadRegistration(entry.path())) servers.push_back(std::move(*server));
  }
  std::ranges::sort(servers, {}, &RegisteredServer::classId);
  return servers;
}

std::optional<RegisteredServer> FindServerForPath(const std::vector<RegisteredServer>& servers,
                                                  std::string_view path) {
  size_t end = path.find('/', 1);
  std::string_view first = path.substr(0, end);
  for (const RegisteredServer& server : servers) {
    if (server.Path() == first) return server;
  }
  return std::nullopt;
}

}  // namespace qs
