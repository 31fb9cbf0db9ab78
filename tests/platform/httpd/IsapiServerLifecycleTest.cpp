// isapi-httpd's start, refusals, queueing and stop, each with a server of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>

#include "platform/httpd/QuickCalls.h"
#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits (up to 5 s) until the extension runs a call other than the one asking.
bool CallRunning(uint16_t port) {
  // At most 500 rounds with 10 ms between them give the 5 s, plus the time of the requests
  // themselves. The match is on the end of the text, so "now=1" is exactly one call and "now=11"
  // would not pass.
  for (int i = 0; i < 500; ++i) {
    if (Fetch(port, GetRequest("/quillstead/stats")).body.ends_with("now=1")) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

TEST(IsapiServerLifecycle, StopSignalsFinishRunningCallsAndTerminateTheExtension) {
  // A stopped process cannot be used again, so each signal gets a fresh server.
  for (int signal : {SIGTERM, SIGINT}) {
    ServerProcess server({});
    uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.Output();
    auto slow = std::async(std::launch::async,
                           [port] { return Fetch(port, GetRequest("/quillstead/sleep?700")); });
    // Without this wait the signal could arrive before the request was read, and the test would no
    // longer show that a running call is finished.
    ASSERT_TRUE(CallRunning(port));
    EXPECT_EQ(server.Stop(signal), 0) << server.Output();
    TestResponse answered = slow.get();
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(answered.body, "slept");
    std::string output = server.Output();
    EXPECT_NE(output.find("test-extension: TerminateExtension flags=2"), std::string::npos)
        << output;
    // The call's log line must come before the termination line. If the log line were missing,
    // find would return npos, the largest value, and the comparison would fail as well.
    EXPECT_LT(output.find("\"GET /quillstead/sleep\" 200"),
              output.find("test-extension: TerminateExtension"));
  }
}

TEST(IsapiServerLifecycle, SessionsLeftPendingAreAnsweredAtStop) {
  // The pending session never ends by itself, so the stop waits out the whole grace period. 200 ms
  // keeps that short against the default of 10 s.
  ServerProcess server({"--shutdown-grace", "200ms"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  auto forgotten = std::async(std::launch::async,
                              [port] { return Fetch(port, GetRequest("/quillstead/never")); });
  // The stop must not come before the extension has left the session pending, or another path
  // through the server would be tested.
  ASSERT_TRUE(server.WaitForOutput("test-extension: left pending", milliseconds(5000)));
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/echo")).status, 200);  // others go on
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  // The client gets a proper answer from the server, not just a dropped connection.
  EXPECT_EQ(forgotten.get().status, 503);
  // The process has already ended, so the text must be there by now and 1 ms is enough.
  EXPECT_TRUE(server.WaitForOutput("TerminateExtension flags=2", milliseconds(1)));
}

TEST(IsapiServerLifecycle, SessionsLeftPendingByQuickCallsAreAnsweredAtStop) {
  ServerProcess server({"--shutdown-grace", "200ms", "--poll-threads", "1"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  // Later ones run on the polling thread once the first have returned quickly.
  std::vector<std::future<TestResponse>> forgotten;
  // The first kQuickInARow calls earn the place on the polling thread, and the two extra ones are
  // there to run on it.
  for (unsigned i = 0; i < QuickCalls::kQuickInARow + 2; ++i) {
    forgotten.push_back(std::async(
        std::launch::async, [port] { return Fetch(port, GetRequest("/quillstead/never")); }));
    // The pause lets each call return before the next is sent, so that they count one after
    // another instead of overlapping.
    std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/echo")).status, 200);  // others go on
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  // Sessions left pending from a worker and from the polling thread must both get their answer.
  for (auto& client : forgotten) EXPECT_EQ(client.get().status, 503);
}

TEST(IsapiServerLifecycle, AQuickCallThatTurnsSlowGoesToTheWorkersNextTime) {
  ServerProcess server({"--poll-threads", "1"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  // These calls and the slower ones below differ only in the query, so the test relies on the
  // server judging them together and not by the full target.
  for (unsigned i = 0; i < QuickCalls::kQuickInARow; ++i) {
    EXPECT_EQ(Fetch(port, GetRequest("/quillstead/sleep?0")).body, "slept");
  }
  // Runs on the only polling thread, which reads nothing else until it returns.
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/sleep?50")).body, "slept");
  // The call lasts 1.5 s so that it is still running after the 300 ms pause. Were it on the only
  // polling thread, the question about running calls would be read only after it had ended, and
  // would never see it.
  auto slow = std::async(std::launch::async,
                         [port] { return Fetch(port, GetRequest("/quillstead/sleep?1500")); });
  std::this_thread::sleep_for(milliseconds(300));  // read before the question that follows
  EXPECT_TRUE(CallRunning(port));                  // read and answered while the slow call runs
  EXPECT_EQ(slow.get().body, "slept");
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

TEST(IsapiServerLifecycle, CallsBeyondTheWorkerLimitWaitTheirTurn) {
  ServerProcess server({"--workers", "2"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  Clock::time_point start = Clock::now();
  std::vector<std::future<TestResponse>> clients;
  for (int i = 0; i < 6; ++i) {
    // Each client has a thread of its own, so all six requests are open at once and four of them
    // have to queue for the two workers.
    clients.push_back(std::async(
        std::launch::async, [port] { return Fetch(port, GetRequest("/quillstead/sleep?300")); }));
  }
  for (auto& client : clients) {
    TestResponse response = client.get();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "slept");
  }
  auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  // Three rounds of 300 ms make 900 ms; the bound leaves 50 ms for timer tolerance. Three calls at
  // a time would finish in about 600 ms and fail here.
  EXPECT_GE(elapsed.count(), 850);  // three rounds of two
  // The highest number of calls seen at once is two, so the limit held throughout. The asking call
  // does not count itself, hence the zero.
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/stats")).body, "max=2 now=0");
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(IsapiServerLifecycle, AConnectionBeyondTheLimitWaitsUntilAnotherCloses) {
  ServerProcess server({"--max-connections", "2"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  // Held by pointer so that the connection can be closed in the middle of the test while the
  // others stay open.
  auto first = std::make_unique<TestConnection>(port);
  TestConnection second(port);
  first->Send(GetRequest("/quillstead/echo"));
  // Reading the answer proves that the server has taken this connection. The second one sends
  // nothing, and counts toward the limit all the same.
  EXPECT_EQ(first->Read().status, 200);
  TestConnection third(port);  // taken into the system's backlog, not yet by the server
  third.Send(GetRequest("/quillstead/echo"));
  // The task uses the third connection by reference. The future is declared after it and waits in
  // its destructor, so the connection outlives the task even if the test ends early.
  auto answer = std::async(std::launch::async, [&third] { return third.Read(); });
  EXPECT_EQ(answer.wait_for(milliseconds(500)), std::future_status::timeout);
  // Closing the first connection frees a place, and the request that has been waiting in the third
  // is then read and answered.
  first.reset();
  EXPECT_EQ(answer.get().status, 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

TEST(IsapiServerLifecycle, SettingsComeFromTheEnvironment) {
  ServerProcess server({}, {"QUILLSTEAD_SCRIPT_NAME=/app", "QUILLSTEAD_ACCESS_LOG=no"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  EXPECT_NE(server.Output().find("Listening on http://127.0.0.1:" + std::to_string(port) + "/app"),
            std::string::npos);
  EXPECT_EQ(Fetch(port, GetRequest("/app/echo")).Field("script_name"), "/app");
  // The name from the environment replaces the default, so the default path is no longer served.
  EXPECT_EQ(Fetch(port, GetRequest("/quillstead/echo")).status, 404);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  // The search comes after the stop, when a late log line would already have been written.
  EXPECT_EQ(server.Output().find("\"GET /app/echo\""), std::string::npos);  // no access log
}

TEST(IsapiServerLifecycle, RefusesToStartWithAClearMessage) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> environment;
    std::string extension;
    // 2 means that the options or settings themselves are wrong; 1 means that they were understood
    // but the start failed, as with an extension that does not load or an address that cannot be
    // used.
    int exitCode;
    std::string message;
  };
  // The server's own program serves as a file that exists but cannot be loaded as an extension,
  // and as a plain file under which no spool directory can be made. 5G is 5 x 1073741824 =
  // 5368709120 bytes, more than the 32-bit byte counts of ISAPI can hold.
  for (const Case& c : std::vector<Case>{
           {{},
            {"TEST_EXTENSION_REFUSE=1"},
            QS_TEST_EXTENSION,
            1,
            "refused to start: GetExtensionVersion returned FALSE"},
           {{},
            {},
            "/nonexistent/extension.so",
            1,
            "Cannot load the extension /nonexistent/extension.so: "},
           {{}, {}, QS_ISAPI_HTTPD, 1, "Cannot load the extension "},
           {{"--bogus", "1"}, {}, QS_TEST_EXTENSION, 2, "Unknown option --bogus (see --help)"},
           {{"--workers", "many"},
            {},
            QS_TEST_EXTENSION,
            2,
            "Invalid value 'many' for --workers: a whole number is expected"},
           {{"--workers", "0"}, {}, QS_TEST_EXTENSION, 2, "At least one worker thread is needed"},
           {{"--body-rate-window", "0"},
            {},
            QS_TEST_EXTENSION,
            2,
            "A minimum body rate (--min-body-rate) needs a body rate window (--body-rate-window) "
            "longer than zero"},
           {{"--max-body", "5G"},
            {},
            QS_TEST_EXTENSION,
            2,
            "A body limit of 5368709120 bytes is more than an ISAPI extension can take"},
           {{"--script-name", "quillstead"}, {}, QS_TEST_EXTENSION, 2, "The script name must"},
           {{},
            {"QUILLSTEAD_PORT=99999"},
            QS_TEST_EXTENSION,
            2,
            "Invalid value '99999' for QUILLSTEAD_PORT: a port number from 0 to 65535"},
           {{"--host", "localhost.invalid"},
            {},
            QS_TEST_EXTENSION,
            1,
            "Cannot listen on 'localhost.invalid': not an IPv4 or IPv6 address"},
           {{}, {}, "", 2, "No extension library given (see --help)"},
           {{"--spool-dir", std::string(QS_ISAPI_HTTPD) + "/spool"},
            {},
            QS_TEST_EXTENSION,
            1,
            "The spool directory (--spool-dir, QUILLSTEAD_SPOOL_DIR) cannot be used: Unable to "
            "create directory " QS_ISAPI_HTTPD "/spool (Not a directory)"},
           {{},
            {"QUILLSTEAD_SPOOL_DIR=/sys"},
            QS_TEST_EXTENSION,
            1,
            "The spool directory (--spool-dir, QUILLSTEAD_SPOOL_DIR) cannot be used: Directory "
            "/sys is not writable ("},
       }) {
    ServerProcess server(c.options, c.environment, c.extension);
    // No signal is sent: the process has to end by itself. A server that started after all would
    // keep running.
    EXPECT_EQ(server.Wait(), c.exitCode) << c.message;
    EXPECT_NE(server.Output().find(c.message), std::string::npos) << server.Output();
    EXPECT_EQ(server.Output().find("Listening on"), std::string::npos);
  }
}

TEST(IsapiServerLifecycle, RefusesAPortInUse) {
  int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one; getsockname below tells which. A
  // fixed number could clash with something else on the machine.
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket stays open until the server has given up, so the port is taken for the whole
  // attempt.
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  std::string port = std::to_string(ntohs(address.sin_port));

  ServerProcess server({"--port", port});
  EXPECT_EQ(server.Wait(), 1);
  EXPECT_NE(
      server.Output().find("Cannot listen on 127.0.0.1 port " + port + ": Address already in use"),
      std::string::npos)
      << server.Output();
  ::close(taken);
}

TEST(IsapiServerLifecycle, HelpListsEverySetting) {
  ServerProcess server({"--help"});
  EXPECT_EQ(server.Wait(), 0);
  std::string help = server.Output();
  EXPECT_NE(help.find("usage: isapi-httpd [options] EXTENSION.so"), std::string::npos);
  // Each entry ties an option to its environment variable and default, so a change to a default
  // has to be made here too. The last two settings are listed by variable alone, with no option.
  for (const char* entry :
       {"--host ADDRESS  (QUILLSTEAD_HOST, default 127.0.0.1)",
        "--port PORT  (QUILLSTEAD_PORT, default 8080)",
        "--script-name PATH  (QUILLSTEAD_SCRIPT_NAME, default /quillstead)",
        "--client-files-url PATH  (QUILLSTEAD_CLIENT_FILES_URL, default /Loomwork Framework/)",
        "--max-body SIZE  (QUILLSTEAD_MAX_BODY, default 1025M)",
        "--memory-body SIZE  (QUILLSTEAD_MEMORY_BODY, default 1M)",
        "--client-timeout DURATION  (QUILLSTEAD_CLIENT_TIMEOUT, default 60s)",
        "--workers COUNT  (QUILLSTEAD_WORKERS, default 32)",
        "--shutdown-grace DURATION  (QUILLSTEAD_SHUTDOWN_GRACE, default 10s)",
        "--header-deadline DURATION  (QUILLSTEAD_HEADER_DEADLINE, default 30s)",
        "--min-body-rate SIZE  (QUILLSTEAD_MIN_BODY_RATE, default 500)",
        "--body-rate-window DURATION  (QUILLSTEAD_BODY_RATE_WINDOW, default 30s)",
        "--max-connections COUNT  (QUILLSTEAD_MAX_CONNECTIONS, default 8192)",
        "--max-connections-per-address COUNT  (QUILLSTEAD_MAX_CONNECTIONS_PER_ADDRESS, default "
        "256)",
        "QUILLSTEAD_STATE_KEY=HEX  (unset: a random key per process)\n      Key that seals page "
        "states: 64 hexadecimal digits recommended",
        "QUILLSTEAD_PROBATION_SESSIONS=COUNT  (unset: 10000)\n      Most new sessions kept"}) {
    EXPECT_NE(help.find(entry), std::string::npos) << entry;
  }
}

TEST(IsapiServerLifecycle, IdleClientsTimeOutButSlowCallsDoNot) {
  ServerProcess server({"--client-timeout", "1"});
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  TestConnection idle(port);
  TestConnection waiting(port);
  // The call runs for 2.5 s, longer than the client timeout. Nothing moves on the connection
  // meanwhile, but it is the server that owes the next bytes, so the timeout must not apply.
  waiting.Send(GetRequest("/quillstead/sleep?2500"));
  // The idle connection has not sent a single byte, so it is closed without any request to answer.
  EXPECT_TRUE(idle.PeerClosed(5000));
  EXPECT_EQ(waiting.Read().body, "slept");
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace qs::test
