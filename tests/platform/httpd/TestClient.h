// A small HTTP/1.1 client over a real socket to 127.0.0.1, for the server tests: requests are
// written as raw bytes, so tests control every header, the body framing and when bytes go out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs::test {

struct TestResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The first header of that name (case-insensitive); "" when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // The value of a "key=value" line of the body; "(missing)" when absent.
  std::string Field(std::string_view key) const;
};

// One connection; every read times out after 20 seconds, or the timeout given.
class TestConnection {
 public:
  // From the address the system picks, or from `from`: another loopback address ("127.0.0.2")
  // stands for another client.
  explicit TestConnection(uint16_t port, std::string_view from = "",
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
  ~TestConnection();
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;

  void Send(std::string_view bytes);
  // Reads one response: an interim 1xx alone, otherwise with its body (by Content-Length,
  // chunked, or up to the close). `head` is set for the answer to a HEAD request.
  TestResponse Read(bool head = false);
  // True when the server has closed or reset the connection within the timeout.
  bool PeerClosed(int timeoutMs = 2000);

 private:
  bool Fill();  // reads more into the buffer; false at end of file
  std::string Line();

  int fd_ = -1;
  std::string buffer_;
};

// Sends the request on a new connection and reads its response.
TestResponse Fetch(uint16_t port, std::string_view request);
// "GET <target> HTTP/1.1" with Host and the extra header lines (each ending in "\r\n").
std::string GetRequest(std::string_view target, std::string_view headers = "");
// FNV-1a, 64 bits, in 16 hexadecimal digits: as the test extension reports it.
std::string Checksum(std::string_view bytes);

}  // namespace qs::test
