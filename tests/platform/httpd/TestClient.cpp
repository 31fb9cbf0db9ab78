/*
 * A blocking HTTP/1.1 client for tests, built around one socket and one receive buffer. Fill
 * appends whatever the socket delivers to the buffer; Line and the body reader in Read take bytes
 * off its front, so bytes received beyond one response stay there for the next Read on that
 * connection. Send writes the caller's bytes unchanged. Socket failures, time-outs and a close in
 * the middle of a header or a framed body surface as std::runtime_error. Fetch wraps one
 * connection, one request and one response.
 */
#include "tests/platform/httpd/TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/rtl/SysUtils.h"

namespace qs::test {

std::string TestResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameText(key, name)) return value;
  }
  return "";
}

bool TestResponse::HasHeader(std::string_view name) const {
  for (const auto& header : headers) {
    if (SameText(header.first, name)) return true;
  }
  return false;
}

// Matches only at the start of a line and with the "=" included: in "ab=2\na=1" the key "a" gives
// "1". The last line needs no newline, and the first matching line wins.
std::string TestResponse::Field(std::string_view key) const {
  std::string prefix = std::string(key) + "=";
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string_view line(body.data() + start, end - start);
    if (line.starts_with(prefix)) return std::string(line.substr(prefix.size()));
    start = end + 1;
  }
  return "(missing)";
}

TestConnection::TestConnection(uint16_t port, std::string_view from,
                               std::chrono::milliseconds timeout) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  // Splits the milliseconds into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  timeval patience{static_cast<time_t>(timeout.count() / 1000),
                   static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  // The source port stays 0, so the kernel picks one and only the address is fixed.
  if (!from.empty()) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // A constructor that throws gets no destructor call, so the failure paths here and at connect
    // close the socket themselves.
    if (::inet_pton(AF_INET, std::string(from).c_str(), &source.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
      ::close(fd_);
      throw std::runtime_error("bind");
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    throw std::runtime_error("connect");
  }
}

TestConnection::~TestConnection() {
  ::close(fd_);
}

void TestConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process. A short write is normal; the loop sends the rest.
    ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) throw std::runtime_error("send");
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

bool TestConnection::Fill() {
  char chunk[65536];
  ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
  if (got < 0) throw std::runtime_error("receive timed out or failed");
  buffer_.append(chunk, static_cast<size_t>(got));
  return got > 0;
}

std::string TestConnection::Line() {
  size_t end;
  while ((end = buffer_.find("\r\n")) == std::string::npos) {
    if (!Fill()) throw std::runtime_error("connection closed inside a header");
  }
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 2);
  return line;
}

TestResponse TestConnection::Read(bool head) {
  TestResponse response;
  std::string status = Line();
  // "HTTP/1.1 200" is the shortest line accepted, 12 characters, with the code in characters 9 to
  // 11.
  if (!status.starts_with("HTTP/1.") || status.size() < 12) {
    throw std::runtime_error("bad status line: " + status);
  }
  response.status = std::stoi(status.substr(9, 3));
  for (std::string line = Line(); !line.empty(); line = Line()) {
    size_t colon = line.find(':');
    response.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }
  // These answers have no body whatever their headers say; waiting for one would block until the
  // time-out. After a 1xx the caller reads again for the final response.
  if (response.status < 200 || response.status == 204 || response.status == 304 || head) {
    return response;
  }
  auto take = [&](size_t size) {
    while (buffer_.size() < size) {
      if (!Fill()) throw std::runtime_error("connection closed inside a body");
    }
    std::string bytes = buffer_.substr(0, size);
    buffer_.erase(0, size);
    return bytes;
  };
  if (ContainsText(response.Header("Transfer-Encoding"), "chunked")) {
    for (;;) {
      // The size is hexadecimal, "1a" being 26 bytes, and stoul stops at a chunk extension after
      // it.
      size_t size = std::stoul(Line(), nullptr, 16);
      if (size == 0) break;
      response.body += take(size);
      // Takes the line end that follows the chunk's data; left there, it would be read as the next
      // size.
      Line();
    }
    // Skips trailer lines up to the empty line, leaving the buffer at the next response.
    while (!Line().empty()) {
    }
  } else if (response.HasHeader("Content-Length")) {
    response.body = take(std::stoul(response.Header("Content-Length")));
  } else {
    while (Fill()) {
    }
    response.body = std::move(buffer_);
    buffer_.clear();
  }
  return response;
}

bool TestConnection::PeerClosed(int timeoutMs) {
  // Looks at the socket only, not at the buffer. Peeking leaves an unread byte in place, so
  // waiting data gives false and can still be read.
  pollfd poller{fd_, POLLIN, 0};
  if (::poll(&poller, 1, timeoutMs) <= 0) return false;
  char byte;
  return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;  // end of file or reset
}

TestResponse Fetch(uint16_t port, std::string_view request) {
  TestConnection connection(port);
  connection.Send(request);
  return connection.Read(request.starts_with("HEAD "));
}

std::string GetRequest(std::string_view target, std::string_view headers) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) +
         "\r\n";
}

std::string Checksum(std::string_view bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace qs::test
