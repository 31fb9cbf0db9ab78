// The real isapi-httpd as a child process serving the test extension on a free loopback port
// (the kernel's choice), with its stderr and stdout collected.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qs::test {

class ServerProcess {
 public:
  // Starts isapi-httpd with "--port 0", the options and the extension (the test extension
  // unless given), with extra "NAME=value" environment entries. Does not wait.
  ServerProcess(std::vector<std::string> options, std::vector<std::string> environment = {},
                std::string extension = QS_TEST_EXTENSION);
  // Kills the process if it still runs.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Waits for the "Listening on" line and returns the port from it; 0 when the process ended
  // or 20 seconds passed first.
  uint16_t WaitUntilListening();
  // Waits until the output holds the text; false after the timeout.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout);
  // Everything written so far.
  std::string Output() const;
  // Sends the signal and waits (up to 20 s) for the exit; the exit code, 128 + the signal for
  // a killed process, or -1 on time-out.
  int Stop(int signal);
  // Waits (up to 20 s) for the process to end by itself; the exit code as for Stop.
  int Wait();
  // The port from WaitUntilListening.
  uint16_t Port() const { return port_; }
  // The server's process id; -1 before it started.
  int Pid() const { return pid_; }

 private:
  void Collect(int fd);

  int pid_ = -1;
  uint16_t port_ = 0;
  int exitCode_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  bool outputEnded_ = false;
  std::thread reader_;
};

}  // namespace qs::test
