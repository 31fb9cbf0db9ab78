// The real isapi-httpd serving the real QuillsteadExtension.so on a free loopback port.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

using std::chrono::seconds;

// The body is 37 + 32 + 35 = 104 bytes, each CRLF counting as two and the last line having none.
// The log check for this page expects that same 104, so a change of text here changes it too.
const std::string kMissingPage =
    "<h1>Internal Application Error</h1>\r\n"
    "<p>Web Page not found: Missing\r\n"
    "<p><hr width=\"100%\"><i>/Missing</i>";

// Its size is also the expected Content-Length, so the final CRLF matters as much as the visible
// text.
const std::string kNoFactoriesPage =
    "<html><title>Internal Server Error 500</title>\r\n"
    "<h1>Internal Server Error 500</h1><hr>\r\n"
    "Exception: EWebBrokerException<br>\r\n"
    "Message: No data modules registered<br></html>\r\n";

// A stop on SIGTERM that exits 0 with nothing reported by the sanitizers (leaks included).
void ExpectCleanStop(ServerProcess& server) {
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  // Read only after the stop, because leaks are reported as the process exits and a copy taken
  // earlier would miss them.
  std::string output = server.Output();
  EXPECT_NE(output.find("Stopped"), std::string::npos) << output;
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

// Moves on by one character after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// One server runs for the whole suite, started before its first test and checked for a clean stop
// after its last. Its log therefore accumulates across tests, and a test that counts log lines has
// to start from a baseline.
class ExtensionServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess({}, {}, QS_EXTENSION);
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    ExpectCleanStop(*server_);
    delete server_;
  }
  // Port 0 means the server never began to listen; each test then fails here with the server's log
  // instead of trying to connect.
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  static inline ServerProcess* server_ = nullptr;
  static inline uint16_t port_ = 0;
};

TEST_F(ExtensionServerTest, LoadsWithVersionTwoZeroAndAnEmptyDescription) {
  std::string output = server_->Output();
  EXPECT_NE(output.find("QuillsteadExtension.so (version 2.0) \"\""), std::string::npos) << output;
}

TEST_F(ExtensionServerTest, AMissingPageGetsTheInternalErrorPageWithStatus200) {
  TestResponse response = Fetch(port_, GetRequest("/quillstead/Missing"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Header("Content-Type"), "text/html");
  EXPECT_TRUE(response.Header("Set-Cookie").starts_with("VellSessionID=%7b"))
      << response.Header("Set-Cookie");
  EXPECT_EQ(response.body, kMissingPage);
  // The client can have its answer before the log line appears, hence the wait of up to five
  // seconds.
  EXPECT_TRUE(server_->WaitForOutput("\"GET /quillstead/Missing\" 200 104 ", seconds(5)))
      << server_->Output();
  std::string output = server_->Output();
  // Narrows the shared log to the rest of this one line, so that the suffix check cannot be met by
  // another request's entry.
  std::string line = output.substr(output.find("\"GET /quillstead/Missing\" 200 104 "));
  line = line.substr(0, line.find('\n'));
  EXPECT_TRUE(line.ends_with(" hse=4")) << line;
}

// The default limit is a file of 1 GiB with its form; a byte more is answered 413.
TEST_F(ExtensionServerTest, ABodyOverTheDefaultLimitGets413) {
  TestConnection connection(port_);
  // The announced length is 1,073,741,824 + 1,048,576 + 1 = 1,074,790,401 bytes: 1 GiB for the
  // file, 1 MiB for the form around it and one byte more. No body follows, so the 413 has to come
  // from the headers alone.
  connection.Send(
      "POST /quillstead/It HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
      "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: " +
      std::to_string((int64_t{1} << 30) + (int64_t{1} << 20) + 1) + "\r\n\r\n");
  TestResponse response = connection.Read();
  EXPECT_EQ(response.status, 413);
  EXPECT_TRUE(connection.PeerClosed());
}

TEST_F(ExtensionServerTest, SixtyFourConcurrentClientsAreAllAnswered) {
  constexpr int kClients = 64;
  // The baseline keeps the final count right even if the suite's shared server has already logged
  // requests for this page.
  size_t linesBefore = Count(server_->Output(), "\"GET /quillstead/Busy\" 200 ");
  std::atomic<int> answered = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&] {
      TestResponse response = Fetch(port_, GetRequest("/quillstead/Busy"));
      // Checks run on the client threads only feed the atomic counter; the expectation itself is
      // made once, after all of them have joined.
      if (response.status == 200 &&
          response.body.find("Web Page not found: Busy") != std::string::npos)
        ++answered;
    });
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, kClients);
  auto deadline = std::chrono::steady_clock::now() + seconds(5);
  // Polls until 64 new lines have appeared or five seconds have passed. Waiting for the text alone
  // would not do, as the first such line would already satisfy it.
  while (Count(server_->Output(), "\"GET /quillstead/Busy\" 200 ") < linesBefore + kClients &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Compares for equality, so a request logged twice by now fails as well as a missing one.
  EXPECT_EQ(Count(server_->Output(), "\"GET /quillstead/Busy\" 200 "), linesBefore + kClients);
}

// A setting the extension cannot work with stops the server before it listens, with the
// setting's name on the log; requests would otherwise show it in their error pages.
TEST(ExtensionStartServerTest, ABadSettingStopsTheStartWithItsName) {
  // The extension's own path serves as a regular file that surely exists: a directory cannot be
  // created beneath it, which gives the storage case its "Not a directory" error.
  const std::string plainFile = QS_EXTENSION;
  const struct Case {
    std::vector<std::string> options;
    std::vector<std::string> environment;
    std::string message;
  } cases[] = {
      {{},
       {"QUILLSTEAD_STATE_KEY=not-a-key"},
       "QUILLSTEAD_STATE_KEY must be an even number of hexadecimal digits, at least 32 of them"},
      {{},
       {"QUILLSTEAD_PROBATION_SESSIONS=0"},
       "QUILLSTEAD_PROBATION_SESSIONS must be -1 or a whole number from 1 up, not 0"},
      {{"--storage", plainFile + "/drive_c"},
       {},
       "The storage directory (QUILLSTEAD_STORAGE) cannot be used: Unable to create directory " +
           plainFile + "/drive_c (Not a directory)"},
  };
  for (const Case& c : cases) {
    ServerProcess server(c.options, c.environment, QS_EXTENSION);
    // No signal is sent here: the server has to end by itself, with exit status 1.
    EXPECT_EQ(server.Wait(), 1) << c.message;
    const std::string output = server.Output();
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_NE(output.find("refused to start"), std::string::npos) << output;
    EXPECT_EQ(output.find("Listening on"), std::string::npos) << output;
  }
}

TEST(ExtensionNoFactoriesServerTest, EveryRequestGetsThe500AnswerAndTheServerStopsCleanly) {
  // Uses a server of its own because it loads a different extension from the one the suite shares.
  ServerProcess server({}, {}, QS_EXTENSION_NO_FACTORIES);
  uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  TestResponse response = Fetch(port, GetRequest("/quillstead/It"));
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.Header("Content-Type"), "text/html");
  EXPECT_EQ(response.Header("Content-Length"), std::to_string(kNoFactoriesPage.size()));
  EXPECT_EQ(response.body, kNoFactoriesPage);
  EXPECT_TRUE(server.WaitForOutput("\"GET /quillstead/It\" 500 ", seconds(5))) << server.Output();
  // The log entry carries the same hse value as the error page that is answered with status 200,
  // so the two cases differ in their HTTP status and not in this field.
  EXPECT_NE(server.Output().find(" hse=4"), std::string::npos) << server.Output();
  ExpectCleanStop(server);
}

}  // namespace
}  // namespace qs::test
