// What the operator's log (the server's stderr) tells of requests that failed, with the real
// isapi-httpd serving the real QuillsteadExtension.so.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A multipart post of the upload page with one file in its first field.
std::string UploadRequest(const std::string& fileName, const std::string& data) {
  const std::string body =
      "--b\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"" + fileName +
      "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n--b--\r\n";
  return "POST /quillstead/It HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

class OperatorLogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    storage_ = fs::temp_directory_path() / ("quillstead-log-e2e-" + std::to_string(getpid()));
    fs::remove_all(storage_);
    // A directory where an upload of that name would go: its save cannot but fail.
    fs::create_directories(storage_ / "taken");
    server_ = new ServerProcess({"--storage", storage_.string()}, {}, QS_EXTENSION);
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    delete server_;
    fs::remove_all(storage_);
  }
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  static inline fs::path storage_;
  static inline ServerProcess* server_ = nullptr;
  static inline uint16_t port_ = 0;
};

TEST_F(OperatorLogTest, AnInternalErrorPageIsLoggedWithItsRequest) {
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/Missing")).status, 200);
  EXPECT_TRUE(server_->WaitForOutput(
      "\nInternal error page: EWebBrokerException \"Web Page not found: Missing\" request "
      "\"/quillstead/Missing\"\n",
      seconds(5)))
      << server_->Output();
}

// The page still comes back, its label saying that the file was not stored; the log names the
// file on disk, not the "c:\" name the application saves under.
TEST_F(OperatorLogTest, AFailedSaveIsLoggedWithTheFileOnDisk) {
  TestResponse response = Fetch(port_, UploadRequest("taken", "data"));
  EXPECT_EQ(response.status, 200);
  EXPECT_NE(response.body.find("<form name=\"It\""), std::string::npos) << response.body;
  EXPECT_NE(response.body.find("<nobr>taken&nbsp;was&nbsp;not&nbsp;stored</nobr>"),
            std::string::npos)
      << response.body;
  EXPECT_TRUE(server_->WaitForOutput(
      "\nApplication exception: EFCreateError \"Cannot create file c:\\\\taken\" request "
      "\"/quillstead/It\" file \"" +
          (storage_ / "taken").string() + "\"\n",
      seconds(5)))
      << server_->Output();
}

// Line ends decoded from the path stay escaped inside the one line of the failure.
TEST_F(OperatorLogTest, ARequestCannotStartALineOfItsOwn) {
  Fetch(port_, GetRequest("/quillstead/a%0D%0A127.0.0.1%20%22GET%20/forged%22%20200%20"));
  ASSERT_TRUE(
      server_->WaitForOutput(" request \"/quillstead/a\\x0D\\x0A127.0.0.1 \\\"GET "
                             "/forged\\\" 200 \"\n",
                             seconds(5)))
      << server_->Output();
  std::istringstream lines(server_->Output());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.starts_with("127.0.0.1 \"GET /forged\"")) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
  }
}

// Bytes from 0x80, alone or forming a C1 control in UTF-8 (U+009B starts a control sequence),
// reach the operator's terminal escaped, in the message and in the path.
TEST_F(OperatorLogTest, BytesBeyondASCIIAreEscapedInTheFailureLine) {
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/caf%C3%A9%C2%9B2J%9B%FF")).status, 200);
  EXPECT_TRUE(
      server_->WaitForOutput("\nInternal error page: EWebBrokerException \"Web Page not found: "
                             "caf\\xC3\\xA9\\xC2\\x9B2J\\x9B\\xFF\" request "
                             "\"/quillstead/caf\\xC3\\xA9\\xC2\\x9B2J\\x9B\\xFF\"\n",
                             seconds(5)))
      << server_->Output();
}

}  // namespace
}  // namespace qs::test
