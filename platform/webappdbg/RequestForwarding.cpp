#include "platform/webappdbg/RequestForwarding.h"

#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/Messages.h"

namespace qs {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Headers of one hop, which the forwarding sets anew or drops.
bool IsHopHeader(std::string_view name) {
  for (const char* hop : {"Connection", "Keep-Alive", "Transfer-Encoding", "Content-Length", "TE",
                          "Upgrade", "Expect", "Proxy-Connection", "X-Forwarded-For"}) {
    if (SameName(name, hop)) return true;
  }
  return false;
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  void Send(std::string_view data) {
    while (!data.empty()) {
      ssize_t sent =
          RetryOnInterrupt([&] { return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL); });
      if (sent < 0) throw EDebuggerError(std::strerror(errno));
      data.remove_prefix(static_cast<size_t>(sent));
    }
  }
  std::string ReadToEnd() {
    std::string answer;
    char buffer[65536];
    for (;;) {
      ssize_t got = RetryOnInterrupt([&] { return ::recv(fd_, buffer, sizeof buffer, 0); });
      if (got < 0) throw EDebuggerError(std::strerror(errno));
      if (got == 0) return answer;
      answer.append(buffer, static_cast<size_t>(got));
    }
  }

 private:
  int fd_;
};

[[noreturn]] void NotHTTP() {
  throw EDebuggerError(msg::webappdbg::kBadAnswer);
}

uint64_t ParseLength(std::string_view text, int base) {
  uint64_t length = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length, base);
  if (error != std::errc() || end == text.data()) NotHTTP();
  return length;
}

std::string Dechunk(std::string_view body) {
  std::string data;
  for (;;) {
    size_t lineEnd = body.find("\r\n");
    if (lineEnd == std::string_view::npos) NotHTTP();
    uint64_t size = ParseLength(body.substr(0, lineEnd), 16);
    body.remove_prefix(lineEnd + 2);
    if (size == 0) return data;
    if (body.size() < size + 2) NotHTTP();
    data.append(body.substr(0, size));
    body.remove_prefix(size + 2);
  }
}

}  // namespace

std::string ForwardedRequestHead(const HttpRequest& request) {
  std::string head = request.method + " " + request.target + " HTTP/1.1\r\n";
  for (const HttpHeader& header : request.headers) {
    if (IsHopHeader(header.name)) continue;
    head += header.name + ": " + header.value + "\r\n";
  }
  head += "Content-Length: " + std::to_string(request.body.Size()) + "\r\n";
  head += "X-Forwarded-For: " + request.remoteAddress + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

HttpResponse ParseForwardedAnswer(std::string_view answer, bool toHead) {
  size_t headEnd = answer.find("\r\n\r\n");
  if (!answer.starts_with("HTTP/1.") || headEnd == std::string_view::npos) NotHTTP();
  std::string_view head = answer.substr(0, headEnd + 2);
  std::string_view body = answer.substr(headEnd + 4);

  size_t lineEnd = head.find("\r\n");
  std::string_view statusLine = head.substr(0, lineEnd);
  size_t space = statusLine.find(' ');
  if (space == std::string_view::npos) NotHTTP();
  HttpResponse response;
  response.status = static_cast<unsigned>(ParseLength(statusLine.substr(space + 1, 3), 10));

  bool chunked = false;
  std::optional<uint64_t> length;
  for (head.remove_prefix(lineEnd + 2); !head.empty();) {
    lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) NotHTTP();
    std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    if (SameName(name, "Transfer-Encoding")) chunked = value.find("chunked") != std::string::npos;
    if (SameName(name, "Content-Length")) length = ParseLength(value, 10);
    if (IsHopHeader(name)) continue;
    response.headers.push_back({std::string(name), std::string(value)});
  }
  const bool bodyless =
      toHead || response.status < 200 || response.status == 204 || response.status == 304;
  if (bodyless) return response;
  if (chunked) {
    response.body = Dechunk(body);
  } else if (length) {
    if (body.size() < *length) NotHTTP();
    response.body = body.substr(0, *length);
  } else {
    response.body = body;
  }
  return response;
}

HttpResponse ForwardRequest(int fd, const HttpRequest& request) {
  Socket socket(fd);
  socket.Send(ForwardedRequestHead(request));
  std::vector<char> buffer(1 << 16);
  for (uint64_t offset = 0;;) {
    size_t got = request.body.Read(offset, buffer.data(), buffer.size());
    if (got == 0) break;
    socket.Send(std::string_view(buffer.data(), got));
    offset += got;
  }
  return ParseForwardedAnswer(socket.ReadToEnd(), request.method == "HEAD");
}

}  // namespace qs
