// A stand-in application server: listens on the Unix socket named by its first argument (any
// further argument, such as "--embedding", is ignored), writes its process id to
// "<socket>.pid", and answers every request with the bytes it received, head and body, as a
// chunked answer in several writes, so that the answer arrives in pieces.
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/webappdbg/UnixSockets.h"

namespace {

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

size_t ContentLength(std::string_view head) {
  size_t at = head.find("\r\nContent-Length: ");
  if (at == std::string_view::npos) return 0;
  std::string_view value = head.substr(at + 18);
  size_t length = 0;
  std::from_chars(value.data(), value.data() + value.size(), length);
  return length;
}

void Answer(int fd) {
  std::string received;
  char buffer[65536];
  size_t headEnd = std::string::npos;
  size_t wanted = 0;
  for (;;) {
    if (headEnd != std::string::npos && received.size() >= headEnd + 4 + wanted) break;
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    received.append(buffer, static_cast<size_t>(got));
    if (headEnd == std::string::npos &&
        (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
      wanted = ContentLength(std::string_view(received).substr(0, headEnd + 2));
    }
  }
  SendAll(fd,
          "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nX-Echo: yes\r\n"
          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
  constexpr size_t kPiece = 100000;
  for (size_t at = 0; at < received.size(); at += kPiece) {
    std::string_view piece = std::string_view(received).substr(at, kPiece);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    if (!SendAll(fd, size) || !SendAll(fd, piece) || !SendAll(fd, "\r\n")) return;
  }
  SendAll(fd, "0\r\n\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int listener = qs::ListenUnixSocket(argv[1]);
  std::ofstream(std::string(argv[1]) + ".pid") << ::getpid() << "\n";
  for (;;) {
    int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}
