// isapi-httpd against clients that try to tie it up by sending slowly or by holding many
// connections, and against requests framed so that a proxy in front could read them otherwise.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

size_t OpenFiles(int pid) {
  size_t count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && it != end; it.increment(error)) {
    ++count;
  }
  return count;
}

// The soft "Max open files" of /proc/PID/limits.
uint64_t SoftFileLimit(int pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  for (std::string line; std::getline(limits, line);) {
    if (line.starts_with("Max open files")) return std::stoull(line.substr(26));
  }
  return 0;
}

// Sets this process's soft open-file limit, which servers started after it inherit; returns
// the one before.
rlim_t SetSoftFileLimit(rlim_t soft) {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  rlim_t before = limit.rlim_cur;
  limit.rlim_cur = std::min(soft, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  return before;
}

// Sends the bytes one at a time, one every `interval`, until the server closes the connection
// (true) or `patience` has passed (false).
bool ClosedWhileTrickling(TestConnection& connection, std::string_view bytes, milliseconds interval,
                          milliseconds patience) {
  Clock::time_point giveUp = Clock::now() + patience;
  for (size_t at = 0; Clock::now() < giveUp; ++at) {
    if (connection.PeerClosed(static_cast<int>(interval.count()))) return true;
    try {
      connection.Send(bytes.substr(at % bytes.size(), 1));
    } catch (const std::runtime_error&) {
      return true;
    }
  }
  return false;
}

std::string PostHeader(size_t length) {
  return "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
         std::to_string(length) + "\r\n\r\n";
}

// Served on a new connection from that address, retried for a few seconds while the server
// notices connections that went.
bool ServedFrom(uint16_t port, std::string_view from) {
  for (Clock::time_point giveUp = Clock::now() + milliseconds(5000); Clock::now() < giveUp;) {
    try {
      TestConnection connection(port, from);
      connection.Send(GetRequest("/quillstead/echo"));
      if (connection.Read().status == 200) return true;
    } catch (const std::runtime_error&) {
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
  return false;
}

TEST(HostileClients, TwoThousandTricklingConnectionsLeaveRoomForOthers) {
  constexpr size_t kTricklers = 2000;
  constexpr int kAddresses = 10;  // 200 from each, within the default share of one address
  rlim_t ownLimit = SetSoftFileLimit(3 * kTricklers);
  ServerProcess server({"--access-log", "no"});  // with the default limits
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  std::vector<std::unique_ptr<TestConnection>> tricklers;
  for (size_t i = 0; i < kTricklers; ++i) {
    std::string from = "127.0.0." + std::to_string(2 + i % kAddresses);
    tricklers.push_back(std::make_unique<TestConnection>(port, from));
    tricklers.back()->Send("GET /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
  }
  // Until the server has taken them all, or as many as it takes.
  for (Clock::time_point giveUp = Clock::now() + milliseconds(10000);
       OpenFiles(server.Pid()) < kTricklers && Clock::now() < giveUp;) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_GE(OpenFiles(server.Pid()), kTricklers);
  for (int round = 0; round < 10; ++round) {
    for (size_t i = round; i < kTricklers; i += 10) tricklers[i]->Send("a");
    TestConnection visitor(port, "", milliseconds(5000));
    visitor.Send(GetRequest("/quillstead/echo/" + std::to_string(round)));
    TestResponse response;
    ASSERT_NO_THROW(response = visitor.Read()) << "round " << round;
    EXPECT_EQ(response.status, 200);
  }
  size_t dropped = 0;
  for (const auto& trickler : tricklers) dropped += trickler->PeerClosed(0);
  EXPECT_EQ(dropped, 0u);  // room was there, not made
  tricklers.clear();
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  SetSoftFileLimit(ownLimit);
}

TEST(HostileClients, AHeaderNotCompleteByTheDeadlineLosesItsConnection) {
  ServerProcess server({"--header-deadline", "1s", "--client-timeout", "1"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  TestConnection trickler(port);
  trickler.Send("GET /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  // Each byte restarts the idle time-out of 1 s: only the deadline ends this.
  EXPECT_TRUE(
      ClosedWhileTrickling(trickler, "X-Slow: aaaa\r\n", milliseconds(200), milliseconds(8000)));
  EXPECT_TRUE(server.WaitForOutput(" header-deadline\n", milliseconds(5000))) << server.Output();

  // The deadline runs anew for each request on a kept connection, and a header sent in pieces
  // within it is taken.
  TestConnection prompt(port);
  for (int i = 0; i < 3; ++i) {
    std::string request = GetRequest("/quillstead/echo/" + std::to_string(i));
    prompt.Send(request.substr(0, 20));
    std::this_thread::sleep_for(milliseconds(300));
    prompt.Send(request.substr(20));
    EXPECT_EQ(prompt.Read().Field("path_info"), "/echo/" + std::to_string(i));
    std::this_thread::sleep_for(milliseconds(400));
  }
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

TEST(HostileClients, ABodySlowerThanTheMinimumRateLosesItsConnection) {
  ServerProcess server({"--min-body-rate", "1K", "--body-rate-window", "1s"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  TestConnection trickler(port);
  trickler.Send(PostHeader(100000));
  EXPECT_TRUE(ClosedWhileTrickling(trickler, "x", milliseconds(100), milliseconds(8000)));
  EXPECT_TRUE(server.WaitForOutput(" body-too-slow\n", milliseconds(5000))) << server.Output();

  // A slow upload that stalls for less than the window and makes up for it goes through.
  std::string body;
  for (int i = 0; i < 12000; ++i) body += static_cast<char>('a' + i % 26);
  TestConnection honest(port);
  honest.Send(PostHeader(body.size()));
  for (size_t at = 0; at < body.size(); at += 3000) {
    std::this_thread::sleep_for(milliseconds(700));
    honest.Send(body.substr(at, 3000));
  }
  TestResponse response = honest.Read();
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("checksum"), Checksum(body));
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

TEST(HostileClients, OneAddressGetsNoMoreThanItsShareOfConnections) {
  ServerProcess server({"--max-connections-per-address", "4"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  std::vector<std::unique_ptr<TestConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<TestConnection>(port, "127.0.0.2"));
    held.back()->Send(GetRequest("/quillstead/echo"));
    EXPECT_EQ(held.back()->Read().status, 200);
  }
  TestConnection fifth(port, "127.0.0.2");
  EXPECT_TRUE(fifth.PeerClosed());
  EXPECT_TRUE(ServedFrom(port, "127.0.0.3"));  // other addresses are served
  held.pop_back();
  EXPECT_TRUE(ServedFrom(port, "127.0.0.2"));  // and this one again, within its share
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

TEST(HostileClients, TheOpenFileLimitIsRaisedToFitTheConnections) {
  rlim_t ownLimit = SetSoftFileLimit(256);
  ServerProcess server({});
  uint16_t port = server.WaitUntilListening();
  SetSoftFileLimit(ownLimit);
  ASSERT_NE(port, 0) << server.Output();
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // 8192 connections by default, two files each and some for the server itself.
  EXPECT_EQ(SoftFileLimit(server.Pid()), std::min<uint64_t>(2 * 8192 + 64, limit.rlim_max));
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();

  // Beyond the hard limit: a clear message, and as many as fit.
  ServerProcess beyond({"--max-connections", "4000000000"});
  port = beyond.WaitUntilListening();
  ASSERT_NE(port, 0) << beyond.Output();
  EXPECT_NE(beyond.Output().find("does not fit the 4000000000 connections of --max-connections: "
                                 "serving at most "),
            std::string::npos)
      << beyond.Output();
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/echo")).status, 200);
  EXPECT_EQ(beyond.Stop(SIGTERM), 0) << beyond.Output();
}

enum class After { kCloses, kKeeps };

struct FramingCase {
  const char* what;
  std::string request;
  int status;
  After after;
};

std::string Post(std::string_view version, std::string_view headers, std::string_view body) {
  return "POST /quillstead/echo " + std::string(version) + "\r\n" + std::string(headers) + "\r\n" +
         std::string(body);
}

TEST(HostileClients, FramingAProxyCouldReadOtherwiseIsRefused) {
  ServerProcess server({"--max-body", "4M"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string chunks = "5\r\nhello\r\n0\r\n\r\n";
  const std::string smuggled = "GET /quillstead/echo/smuggled HTTP/1.1\r\n" + host + "\r\n";
  for (const FramingCase& c : std::vector<FramingCase>{
           {"a length", Post("HTTP/1.1", host + "Content-Length: 5\r\n", "hello"), 200,
            After::kKeeps},
           {"chunks", Post("HTTP/1.1", host + "Transfer-Encoding: chunked\r\n", chunks), 200,
            After::kKeeps},
           {"chunks, any case", Post("HTTP/1.1", host + "Transfer-Encoding: Chunked\r\n", chunks),
            200, After::kKeeps},
           {"the same length twice",
            Post("HTTP/1.1", host + "Content-Length: 5\r\nContent-Length: 5\r\n", "hello"), 200,
            After::kKeeps},
           {"two lengths",
            Post("HTTP/1.1", host + "Content-Length: 5\r\nContent-Length: 6\r\n", "hello!"), 400,
            After::kCloses},
           {"a length and chunks",
            Post("HTTP/1.1", host + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", chunks),
            400, After::kCloses},
           {"chunks and a length hiding a request",
            Post("HTTP/1.1",
                 host + "Transfer-Encoding: chunked\r\nContent-Length: " +
                     std::to_string(5 + smuggled.size()) + "\r\n",
                 "0\r\n\r\n" + smuggled),
            400, After::kCloses},
           {"no Host in HTTP/1.1", "GET /quillstead/echo HTTP/1.1\r\n\r\n", 400, After::kCloses},
           {"two Hosts", "GET /quillstead/echo HTTP/1.1\r\n" + host + "Host: other\r\n\r\n", 400,
            After::kCloses},
           {"no Host in HTTP/1.0", "GET /quillstead/echo HTTP/1.0\r\n\r\n", 200, After::kCloses},
           {"chunks in HTTP/1.0", Post("HTTP/1.0", "Transfer-Encoding: chunked\r\n", chunks), 400,
            After::kCloses},
           {"a coding other than chunked last",
            Post("HTTP/1.1", host + "Transfer-Encoding: gzip\r\n", "hello"), 400, After::kCloses},
           {"identity", Post("HTTP/1.1", host + "Transfer-Encoding: identity\r\n", "hello"), 400,
            After::kCloses},
           {"chunked twice",
            Post("HTTP/1.1", host + "Transfer-Encoding: chunked, chunked\r\n", chunks), 400,
            After::kCloses},
           {"gzip, then chunks",
            Post("HTTP/1.1", host + "Transfer-Encoding: gzip, chunked\r\n", chunks), 501,
            After::kCloses},
           {"gzip and chunks on two lines",
            Post("HTTP/1.1", host + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",
                 chunks),
            501, After::kCloses},
           {"a length of 2^63",
            Post("HTTP/1.1", host + "Content-Length: 9223372036854775808\r\n", ""), 413,
            After::kCloses},
           {"a length of 2^64 - 1",
            Post("HTTP/1.1", host + "Content-Length: 18446744073709551615\r\n", ""), 413,
            After::kCloses},
           // libmicrohttpd's own answers, before the request reaches the server.
           {"a length beyond 64 bits",
            Post("HTTP/1.1", host + "Content-Length: 18446744073709551616\r\n", ""), 413,
            After::kCloses},
           {"a length with a sign", Post("HTTP/1.1", host + "Content-Length: +5\r\n", "hello"), 400,
            After::kCloses},
           {"a list of lengths", Post("HTTP/1.1", host + "Content-Length: 5, 5\r\n", "hello"), 400,
            After::kCloses},
       }) {
    TestConnection connection(port, "", milliseconds(5000));
    connection.Send(c.request);
    TestResponse response;
    try {
      response = connection.Read();
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
      continue;
    }
    EXPECT_EQ(response.status, c.status) << c.what;
    if (c.after == After::kCloses) {
      EXPECT_TRUE(connection.PeerClosed()) << c.what;  // and nothing more was answered
    } else {
      EXPECT_FALSE(connection.PeerClosed(200)) << c.what;
    }
  }
  EXPECT_EQ(server.Output().find("/echo/smuggled"), std::string::npos);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

}  // namespace
}  // namespace qs::test
