/*
 * Answers one-line commands on a Unix socket from a dedicated thread. The constructor claims the
 * path, opens a wake pipe and starts the thread; Serve then takes clients one after another, and
 * ServeConnection reads a line and has AnswerControlCommand apply it to the handler. The
 * destructor writes a byte into the pipe to end the loop and joins the thread before closing the
 * descriptors it uses.
 */
#include "platform/webappdbg/ControlSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/DebuggerHandler.h"
#include "platform/webappdbg/Messages.h"
#include "platform/webappdbg/UnixSockets.h"

namespace qs {

namespace {

// A client gets this long to send its line, so that a silent one cannot hold the socket.
constexpr int kCommandTimeoutMs = 2000;
// Both the size of one read and the length at which reading stops without a newline. A line of 63
// bytes still allows another read, so it can grow to 127.
constexpr size_t kLongestCommand = 64;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string AnswerControlCommand(std::string_view command, DebuggerHandler& handler, bool& stop) {
  command = Trimmed(command);
  if (command == "status") return handler.Active() ? "on" : "off";
  if (command == "toggle") return handler.Toggle() ? "on" : "off";
  if (command == "stop") {
    // Only ever set here, so the caller must pass it in as false.
    stop = true;
    return "bye";
  }
  return "unknown command";
}

ControlSocket::ControlSocket(std::filesystem::path path, DebuggerHandler& handler,
                             std::function<void()> onStop)
    : path_(std::move(path)), handler_(handler), onStop_(std::move(onStop)) {
  if (UnixSocketAnswers(path_)) {
    throw EDebuggerError(Format(msg::webappdbg::kAlreadyRunning, {path_.string()}));
  }
  listener_ = ListenUnixSocket(path_);
  // A throwing constructor gets no destructor call, so the listener is closed by hand on failure.
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(listener_);
    throw EDebuggerError(std::strerror(errno));
  }
  thread_ = std::thread([this] { Serve(); });
}

ControlSocket::~ControlSocket() {
  char wake = 0;
  (void)::write(wake_[1], &wake, 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  ::unlink(path_.c_str());
}

void ControlSocket::Serve() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (RetryOnInterrupt([&] { return ::poll(waits, 2, -1); }) < 0) return;
    // Checked before accepting, so shutdown wins over a waiting client.
    if (waits[1].revents != 0) return;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ServeConnection(connection);
    ::close(connection);
  }
}

void ControlSocket::ServeConnection(int connection) {
  std::string line;
  char buffer[kLongestCommand];
  while (line.find('\n') == std::string::npos && line.size() < kLongestCommand) {
    pollfd wait{connection, POLLIN, 0};
    if (RetryOnInterrupt([&] { return ::poll(&wait, 1, kCommandTimeoutMs); }) <= 0) return;
    ssize_t got = RetryOnInterrupt([&] { return ::recv(connection, buffer, sizeof buffer, 0); });
    // End of input without a newline still leaves the bytes so far to be answered as a command.
    if (got <= 0) break;
    line.append(buffer, static_cast<size_t>(got));
  }
  bool stop = false;
  std::string answer = AnswerControlCommand(line.substr(0, line.find('\n')), handler_, stop) + "\n";
  (void)::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
  if (Trimmed(line.substr(0, line.find('\n'))) == "toggle") {
    WriteLogLine(answer == "on\n" ? msg::webappdbg::kStateOn : msg::webappdbg::kStateOff);
  }
  // Comes after the send, so "bye" is written first. The callback runs on the serving thread,
  // which the destructor joins, so it must not destroy this object.
  if (stop) onStop_();
}

}  // namespace qs
