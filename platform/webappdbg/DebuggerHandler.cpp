/*
 * Turns each HTTP exchange into one response: 503 while switched off, an index page for "/", the
 * forwarded answer for a registered server's path, and 404 otherwise. Forward gets a connected
 * socket from Reach, which launches the server's executable when nothing answers at its socket. A
 * server that cannot be reached, or a forwarding error, is logged and becomes a 502.
 */
#include "platform/webappdbg/DebuggerHandler.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/Messages.h"
#include "platform/webappdbg/RequestForwarding.h"
#include "platform/webappdbg/ServerLauncher.h"
#include "platform/webappdbg/UnixSockets.h"

namespace qs {

namespace {

HttpResponse PlainText(unsigned status, std::string text) {
  HttpResponse response;
  response.status = status;
  response.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
  response.body = std::move(text);
  return response;
}

}  // namespace

DebuggerHandler::DebuggerHandler(DebuggerPlaces places, LogLine log)
    : places_(std::move(places)), log_(std::move(log)) {}

bool DebuggerHandler::Toggle() {
  bool was = active_.load();
  // A failed exchange reloads `was`, so the loop retries from the current state. Two simultaneous
  // toggles therefore both count and return opposite answers.
  while (!active_.compare_exchange_weak(was, !was)) {
  }
  return !was;
}

std::filesystem::path DebuggerHandler::SocketOf(const RegisteredServer& server) const {
  // A launched server must come up at exactly this path, since Reach waits for and connects to no
  // other.
  return places_.runtime / (server.classId + ".sock");
}

void DebuggerHandler::Handle(std::shared_ptr<HttpExchange> exchange) {
  if (!active_) {
    exchange->Respond(PlainText(503, msg::webappdbg::kStopped));
    return;
  }
  const HttpRequest& request = exchange->Request();
  // Read for each request rather than kept in a member.
  std::vector<RegisteredServer> servers = ReadServerRegistry(places_.registry);
  if (request.path == "/") {
    exchange->Respond(IndexPage(servers));
  } else if (auto server = FindServerForPath(servers, request.path)) {
    exchange->Respond(Forward(*server, request));
  } else {
    exchange->Respond(HttpResponse::Error(404));
  }
}

HttpResponse DebuggerHandler::IndexPage(const std::vector<RegisteredServer>& servers) const {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>webappdbg</title></head>"
      "<body><h1>Registered servers</h1>\n<ul>\n";
  for (const RegisteredServer& server : servers) {
    std::string path = server.Path() + "/";
    // Registry texts go into markup, so each is encoded; a "<" in a title would otherwise be read
    // as a tag.
    page += "<li><a href=\"" + HTMLEncode(path) + "\">" +
            HTMLEncode(server.title + "." + server.className) + "</a> " +
            HTMLEncode(server.description) + "</li>\n";
  }
  page += "</ul>\n</body></html>\n";
  HttpResponse response;
  response.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
  response.body = std::move(page);
  return response;
}

HttpResponse DebuggerHandler::Forward(const RegisteredServer& server, const HttpRequest& request) {
  std::string failure;
  int socket = Reach(server, failure);
  if (socket < 0) {
    log_(failure);
    return PlainText(502, failure + "\n");
  }
  try {
    return ForwardRequest(socket, request);
  } catch (const EDebuggerError& e) {
    std::string text = Format(msg::webappdbg::kForwardFailed, {server.Path(), e.Message()});
    log_(text);
    return PlainText(502, text + "\n");
  }
}

// Returns a connected descriptor, or -1 with `failure` filled in for the log and the client.
int DebuggerHandler::Reach(const RegisteredServer& server, std::string& failure) {
  const std::filesystem::path socket = SocketOf(server);
  // Tried without the lock first, so requests to a running server do not wait while another one
  // starts.
  if (int fd = ConnectUnixSocket(socket); fd >= 0) return fd;
  // One mutex covers all servers, so two requests cannot launch the same one twice, but starting
  // one server also holds up the start of another.
  std::lock_guard lock(starting_);
  // Another request may have started it while this one waited.
  if (int fd = ConnectUnixSocket(socket); fd >= 0) return fd;
  // Without an executable there is nothing to launch; such a server is reachable only while it is
  // already listening.
  if (server.executable.empty()) {
    failure = Format(msg::webappdbg::kNotRegistered, {server.Path()});
    return -1;
  }
  std::filesystem::path log = places_.runtime / (server.className + ".log");
  log_(Format(msg::webappdbg::kStarting, {server.executable, log.string()}));
  try {
    LaunchDetached(server.executable, log);
  } catch (const EDebuggerError& e) {
    failure = Format(msg::webappdbg::kCannotStart, {server.executable, e.Message()});
    return -1;
  }
  // A socket that appears but refuses the connection ends in the same failure as a timeout.
  if (WaitForSocket(socket, places_.startTimeout)) {
    if (int fd = ConnectUnixSocket(socket); fd >= 0) return fd;
  }
  // The cast drops fractions: a timeout of 1500 ms is reported as 1 second.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(places_.startTimeout).count();
  failure = Format(msg::webappdbg::kNeverListened,
                   {server.executable, socket.string(), static_cast<int>(seconds)});
  return -1;
}

}  // namespace qs
