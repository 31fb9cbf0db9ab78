// webappdbg: the development web server. Serves http://127.0.0.1:<port>/ with an index of the
// registered application servers and forwards /<Title>.<ClassName>/... to each over its Unix
// socket, starting it when needed, until SIGINT, SIGTERM or "stop" on the control socket.
//
//   webappdbg            # settings from ~/.config/quillstead/webappdbg.conf, if any
//
// Exit codes: 0 after a clean stop, 1 when it cannot start.
#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/httpd/HttpServer.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/webappdbg/ControlSocket.h"
#include "platform/webappdbg/DebuggerDirectories.h"
#include "platform/webappdbg/DebuggerHandler.h"
#include "platform/webappdbg/DebuggerSettings.h"
#include "platform/webappdbg/Messages.h"

namespace qs {
namespace {

constexpr const char* kProgram = "webappdbg";

// The reason to stop, set once by a signal or by the control socket.
class StopRequest {
 public:
  void Set(std::string reason) {
    std::lock_guard lock(mutex_);
    if (reason_.empty()) reason_ = std::move(reason);
    changed_.notify_all();
  }
  std::string Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !reason_.empty(); });
    return reason_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string reason_;
};

int Serve() {
  auto environment = [](const char* name) { return std::getenv(name); };
  const std::filesystem::path config = ConfigDirectory(environment);
  const std::filesystem::path runtime = RuntimeDirectory(environment);
  DebuggerSettings settings = ReadDebuggerSettings(
      {config / "webappdbg.conf", "/etc/quillstead/webappdbg.conf"}, WriteLogLine);
  PrepareRuntimeDirectory(runtime);

  // Only the signal thread takes the stop signals; a dropped client must not end the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  StopRequest stop;
  std::thread([&stop, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stop.Set(Format(msg::httpd::kHttpStopping, {::sigabbrev_np(signal)}));
  }).detach();

  DebuggerHandler handler({config / "servers", runtime, settings.startTimeout}, WriteLogLine);
  handler.SetActive(settings.activeAtStartup);
  HttpSettings http;
  http.port = settings.port;
  http.scriptName = "";
  http.clientFilesDirectory = "";
  // Forwarding waits on the application server, which may first have to start: never on a
  // thread that polls other connections.
  http.quickCall = std::chrono::milliseconds(0);
  HttpServer server(http, handler);
  server.Start();
  ControlSocket control(runtime / "webappdbg.sock", handler,
                        [&stop] { stop.Set(msg::webappdbg::kStoppingOnCommand); });
  WriteLogLine(Format(msg::httpd::kHttpListening, {server.URL() + "/"}));
  WriteLogLine(Format(msg::webappdbg::kControlListening, {(runtime / "webappdbg.sock").string()}));
  WriteLogLine(handler.Active() ? msg::webappdbg::kStateOn : msg::webappdbg::kStateOff);

  WriteLogLine(stop.Wait());
  server.Stop();
  WriteLogLine(msg::httpd::kHttpStopped);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace qs

int main() {
  using namespace qs;
  try {
    return Serve();
  } catch (const std::exception& e) {
    WriteLogLine(Format("%s: %s", {kProgram, e.what()}));
    return EXIT_FAILURE;
  }
}
