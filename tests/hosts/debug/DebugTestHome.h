// A private home for the development build's tests: configuration and runtime directories in
// a temporary directory, stand-ins for webappdbg and the browser that record being run, and a
// stand-in for webappdbg's control socket.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qs::test {

struct DebugTestHome {
  // Makes the directories and the two stand-in programs (the browser records its argument in
  // `opened`, webappdbg a line in `started`).
  DebugTestHome();
  ~DebugTestHome();

  // The environment entries that point a process at this home ("NAME=value").
  std::vector<std::string> Environment() const;
  // Writes C/webappdbg.conf.
  void WriteSettings(const std::string& text) const;
  // C/servers/<class ID>.conf.
  std::filesystem::path RegistrationFile() const;

  std::filesystem::path root, config, runtime, bin, opened, started;
};

// Waits (bounded) until the file exists and returns its content; "" when it never appears.
std::string WaitForFile(const std::filesystem::path& path,
                        std::chrono::seconds limit = std::chrono::seconds(20));

// webappdbg's control socket, answering "status" and "toggle" as the contract says and
// recording every command.
class StandInDebugger {
 public:
  StandInDebugger(const std::filesystem::path& socket, std::string state);
  ~StandInDebugger();
  std::vector<std::string> Commands() const;

 private:
  void Serve();

  std::filesystem::path path_;
  int listener_ = -1;
  mutable std::mutex mutex_;
  std::string state_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

}  // namespace qs::test
