/*
 * Builds the throwaway surroundings the debug tests run in: a directory tree, two shell scripts
 * and a small socket server. Environment() points a process at the tree, the scripts leave their
 * traces in files there, and WaitForFile polls for those traces. StandInDebugger answers one
 * client at a time on its own thread and shares its state and command list with the test under a
 * mutex. The tree is removed with the home, so whatever uses it should end first.
 */
#include "tests/hosts/debug/DebugTestHome.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qs::test {
namespace fs = std::filesystem;
namespace {

void WriteScript(const fs::path& path, const std::string& body) {
  // The stream is a temporary and closes at the end of this statement; a script still open for
  // writing could not be executed.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

DebugTestHome::DebugTestHome() {
  // The process number separates tests running side by side, the clock value separates homes made
  // by one process.
  root = fs::temp_directory_path() /
         ("quillstead-debug-test-" + std::to_string(::getpid()) + "-" +
          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  config = root / "config";
  runtime = root / "run";
  bin = root / "bin";
  opened = root / "opened";
  started = root / "started";
  fs::create_directories(config / "quillstead");
  fs::create_directories(bin);
  ::mkdir(runtime.c_str(), 0700);
  // Appending makes a second run show up as a second line instead of hiding behind the first.
  WriteScript(bin / "browser", "printf '%s\\n' \"$1\" >> '" + opened.string() + "'");
  WriteScript(bin / "webappdbg", "echo started >> '" + started.string() + "'");
}

DebugTestHome::~DebugTestHome() {
  std::error_code ignored;
  // The overload with an error code does not throw for a failed removal, as suits a destructor.
  fs::remove_all(root, ignored);
}

std::vector<std::string> DebugTestHome::Environment() const {
  const char* path = std::getenv("PATH");
  // TMPDIR too: under a source debugger the program consumes the handed-over templates there.
  return {"XDG_CONFIG_HOME=" + config.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
          "TMPDIR=" + runtime.string(), "BROWSER=" + (bin / "browser").string(),
          "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
}

void DebugTestHome::WriteSettings(const std::string& text) const {
  std::ofstream(config / "quillstead" / "webappdbg.conf") << text;
}

fs::path DebugTestHome::RegistrationFile() const {
  return config / "quillstead" / "servers" / "{6FB24BE3-0378-4C22-B3A1-140842B31266}.conf";
}

std::string WaitForFile(const fs::path& path, std::chrono::seconds limit) {
  // One deadline covers both loops: waiting for the file and waiting for its line.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The writer may not have finished its line yet.
  std::string text;
  // The shell creates the file before it writes to it, so an empty or unfinished text is read
  // again. A file that never ends in a newline costs the whole limit and is then returned as it
  // is.
  while (text.empty() || text.back() != '\n') {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

StandInDebugger::StandInDebugger(const fs::path& socket, std::string state)
    : path_(socket), state_(std::move(state)) {
  fs::create_directories(socket.parent_path());
  // Owner-only access is needed because RuntimeDirectory() refuses a directory that others can
  // reach.
  fs::permissions(socket.parent_path(), fs::perms::owner_all);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure is zeroed and the last byte left alone, so the path stays terminated.
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0) {
    throw std::runtime_error("cannot listen on " + socket.string());
  }
  // Started after listen, so a client can connect as soon as the constructor returns.
  thread_ = std::thread([this] { Serve(); });
}

StandInDebugger::~StandInDebugger() {
  ::shutdown(listener_, SHUT_RDWR);
  // The shutdown makes the blocked accept fail, which ends Serve. The descriptor is closed only
  // after the join, so the thread never uses a number that has been given away again.
  thread_.join();
  ::close(listener_);
  ::unlink(path_.c_str());
}

std::vector<std::string> StandInDebugger::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void StandInDebugger::Serve() {
  while (true) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string line;
    char c;
    while (::read(client, &c, 1) == 1 && c != '\n') line += c;
    std::string answer;
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(line);
      // The state changes before the answer is formed, so a toggle reports the new state: "off"
      // becomes "on" and "on" is sent. Unknown commands get "?" but are recorded all the same.
      if (line == "toggle") state_ = state_ == "on" ? "off" : "on";
      answer = line == "status" || line == "toggle" ? state_ : "?";
    }
    answer += "\n";
    ssize_t written = ::write(client, answer.data(), answer.size());
    (void)written;
    ::close(client);
  }
}

}  // namespace qs::test
