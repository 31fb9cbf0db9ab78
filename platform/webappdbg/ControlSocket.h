// The development web server's control socket: one line per command, one line answer.
// "status" answers "on" or "off", "toggle" switches serving and answers the new state, "stop"
// answers "bye" and then calls the stop callback. Served on a thread of its own.
//
//   ControlSocket control(runtime / "webappdbg.sock", handler, [&] { stop.Set(); });
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace qs {

class DebuggerHandler;

// The answer line (without its line end) to a command line, applied to the handler.
std::string AnswerControlCommand(std::string_view command, DebuggerHandler& handler, bool& stop);

class ControlSocket {
 public:
  // Listens at the path (replacing a stale socket; raises EDebuggerError when another server
  // answers there or it cannot listen) and serves until destroyed.
  ControlSocket(std::filesystem::path path, DebuggerHandler& handler, std::function<void()> onStop);
  // Stops serving and removes the socket file.
  ~ControlSocket();
  ControlSocket(const ControlSocket&) = delete;
  ControlSocket& operator=(const ControlSocket&) = delete;

 private:
  void Serve();
  void ServeConnection(int connection);

  std::filesystem::path path_;
  DebuggerHandler& handler_;
  std::function<void()> onStop_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace qs
