// What the development web server answers: while off, 503 "stopped" to everything; while on,
// the index of registered servers at "/", and below "/<Title>.<ClassName>" the answer of that
// server, reached over its socket in the runtime directory and started when it does not answer.
//
//   DebuggerHandler handler({config / "servers", runtime, settings.startTimeout}, WriteLogLine);
//   handler.SetActive(settings.activeAtStartup);
//   HttpServer server(httpSettings, handler);
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/httpd/HttpHandler.h"
#include "platform/webappdbg/ServerRegistry.h"

namespace qs {

struct DebuggerPlaces {
  std::filesystem::path registry;  // the directory of the servers' registrations
  std::filesystem::path runtime;   // where their sockets and logs are
  std::chrono::milliseconds startTimeout{10000};
};

class DebuggerHandler : public HttpHandler {
 public:
  using LogLine = std::function<void(std::string_view)>;
  DebuggerHandler(DebuggerPlaces places, LogLine log);

  void Handle(std::shared_ptr<HttpExchange> exchange) override;

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // Switches serving off when on and on when off; the new state.
  bool Toggle();

  // The socket a class's server listens on: <runtime>/<class ID>.sock.
  std::filesystem::path SocketOf(const RegisteredServer& server) const;

 private:
  HttpResponse IndexPage(const std::vector<RegisteredServer>& servers) const;
  HttpResponse Forward(const RegisteredServer& server, const HttpRequest& request);
  // A connected socket to the server, started first when nothing answers; -1 with the reason in
  // failure when it cannot be reached.
  int Reach(const RegisteredServer& server, std::string& failure);

  DebuggerPlaces places_;
  LogLine log_;
  std::atomic<bool> active_{false};
  std::mutex starting_;  // one start at a time, so that concurrent requests start one server
};

}  // namespace qs
