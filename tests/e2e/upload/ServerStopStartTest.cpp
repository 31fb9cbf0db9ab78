// How isapi-httpd with the upload application ends and starts again: a stop on SIGTERM lets the
// uploads under way finish within the shutdown grace, refuses new connections and closes idle
// ones, and cuts what is not complete by the end of the grace; a start removes the temporary
// files a killed server left, and nothing else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Every byte value, in an order that no shift of the data keeps.
std::string Pattern(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + i / 253);
  return data;
}

// The page's form posted with one file, as a browser sends it: head and body apart, so that the
// body can be sent in pieces.
struct UploadPost {
  std::string head;
  std::string body;
};

UploadPost PostFile(const std::string& name, const std::string& data) {
  const std::string boundary = "----QuillsteadStopTest";
  const std::string body =
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"" +
      name + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n--" + boundary +
      "\r\nContent-Disposition: form-data; name=\"FileUpload2\"; filename=\"\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n\r\n--" +
      boundary + "--\r\n";
  return {
      "POST /quillstead/It HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
      "boundary=" +
          boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
      body};
}

// The errno of a connection attempt to the port; 0 when it was accepted.
int ConnectError(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int error =
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

class GracefulStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quillstead-graceful-stop-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "drive_c");
  }
  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
      EXPECT_EQ(server_->Output().find("runtime error"), std::string::npos) << server_->Output();
    }
    server_.reset();
    fs::remove_all(root_);
  }

  uint16_t Start(const std::string& grace) {
    server_.emplace(std::vector<std::string>{"--shutdown-grace", grace},
                    std::vector<std::string>{"QUILLSTEAD_STORAGE=" + Storage().string()});
    return server_->WaitUntilListening();
  }
  // Sends SIGTERM and waits until the server says it stops.
  void SendStop() {
    ASSERT_EQ(::kill(server_->Pid(), SIGTERM), 0);
    ASSERT_TRUE(server_->WaitForOutput("Stopping on signal", milliseconds(5000)))
        << server_->Output();
  }
  // Sends the bytes in `pieces` parts, a pause before each: a slow client.
  static void SendSlowly(TestConnection& connection, std::string_view bytes, size_t pieces) {
    const size_t piece = bytes.size() / pieces + 1;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      std::this_thread::sleep_for(milliseconds(50));
      connection.Send(bytes.substr(at, piece));
    }
  }
  // Lets the server read what was sent before the test goes on.
  static void LetArrive() { std::this_thread::sleep_for(milliseconds(200)); }

  fs::path Storage() const { return root_ / "drive_c"; }

  fs::path root_;
  std::optional<ServerProcess> server_;
};

TEST_F(GracefulStopTest, AnUploadStillArrivingAtTheStopIsStoredAndAnswered) {
  const uint16_t port = Start("10s");
  ASSERT_NE(port, 0) << server_->Output();
  const std::string data = Pattern(256 << 10);
  const UploadPost post = PostFile("slow.bin", data);
  const size_t before = post.body.size() / 4;
  TestConnection client(port);
  client.Send(post.head + post.body.substr(0, before));
  LetArrive();

  SendStop();
  SendSlowly(client, std::string_view(post.body).substr(before), 10);
  const TestResponse answer = client.Read();
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_NE(answer.body.find("<nobr>slow.bin</nobr>"), std::string::npos) << answer.body;
  EXPECT_EQ(answer.Header("Connection"), "close");
  const std::string stored = ReadFile(Storage() / "slow.bin");
  EXPECT_EQ(stored.size(), data.size());
  EXPECT_TRUE(stored == data) << "the stored file is not the upload";
  EXPECT_EQ(server_->Wait(), 0) << server_->Output();
}

TEST_F(GracefulStopTest, NewConnectionsAreRefusedAndIdleOnesClosedOnceTheStopBegins) {
  const uint16_t port = Start("10s");
  ASSERT_NE(port, 0) << server_->Output();
  TestConnection idle(port);
  idle.Send(GetRequest("/quillstead/"));
  ASSERT_EQ(idle.Read().status, 200);  // kept alive
  const UploadPost post = PostFile("held.bin", Pattern(64 << 10));
  const size_t before = post.body.size() / 2;
  TestConnection uploading(port);  // holds the stop open
  uploading.Send(post.head + post.body.substr(0, before));
  LetArrive();

  SendStop();
  EXPECT_TRUE(idle.PeerClosed(3000)) << "an idle connection stayed open after the stop began";
  EXPECT_EQ(ConnectError(port), ECONNREFUSED) << "a new connection was accepted while stopping";
  uploading.Send(post.body.substr(before));
  EXPECT_EQ(uploading.Read().status, 200);
  EXPECT_EQ(server_->Wait(), 0) << server_->Output();
}

TEST_F(GracefulStopTest, ARequestNotCompleteByTheEndOfTheGraceIsCutAndLogged) {
  const uint16_t port = Start("2s");
  ASSERT_NE(port, 0) << server_->Output();
  const UploadPost post = PostFile("stalled.bin", Pattern(64 << 10));
  TestConnection stalled(port);
  stalled.Send(post.head + post.body.substr(0, post.body.size() / 2));  // and no more
  LetArrive();

  const Clock::time_point stop = Clock::now();
  SendStop();
  EXPECT_EQ(server_->Wait(), 0) << server_->Output();
  // The grace once, with room for the process to end; not a grace per step of the stop.
  EXPECT_LT(Clock::now() - stop, milliseconds(2000 + 1000));
  EXPECT_TRUE(server_->WaitForOutput(
      "Cut at the stop, not complete within the shutdown grace: POST /quillstead/It",
      milliseconds(1)))
      << server_->Output();
  EXPECT_TRUE(stalled.PeerClosed());
  EXPECT_FALSE(fs::exists(Storage() / "stalled.bin"));
}

// A killed server's temporary files, in the storage directory (a save's copy, where the file
// system makes no unnamed files) and in the spool directory (a body's file in the moment before
// it loses its name).
class LeftoverTemporaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillstead-leftovers-" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* directory : {"drive_c", "spool", "elsewhere"}) {
      fs::create_directories(root_ / directory);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(LeftoverTemporaryFilesTest, OnlyOursAreRemovedAtStartEachWithALogLine) {
  const fs::path storage = root_ / "drive_c";
  const fs::path spool = root_ / "spool";
  const std::vector<fs::path> ours = {storage / ".quillstead-0123456789ABCDEF.tmp",
                                      spool / ".quillstead-FEDCBA9876543210.tmp"};
  for (const fs::path& file : ours) WriteFile(file, "part of an upload");

  std::vector<fs::path> kept = {
      storage / "report.txt",                         // a stored file
      storage / ".quillstead-0123456789abcdef.tmp",   // names like ours, but not ours
      storage / ".quillstead-0123456789ABCDE.tmp",    //
      storage / "quillstead-0123456789ABCDEF.tmp",    //
      storage / ".quillstead-0123456789ABCDEF.tmp~",  //
      storage / ".quillstead-probe-Ab12Cd",           //
      spool / "quillstead-body-Ab12Cd",               //
  };
  for (const fs::path& file : kept) WriteFile(file, "keep me");
  // A link under our name, and what it points to; a directory under our name, and a file of
  // ours inside it.
  WriteFile(root_ / "elsewhere" / "target.bin", "not ours to remove");
  fs::create_symlink(root_ / "elsewhere" / "target.bin",
                     storage / ".quillstead-1111111111111111.tmp");
  fs::create_directory(storage / ".quillstead-2222222222222222.tmp");
  WriteFile(storage / ".quillstead-2222222222222222.tmp" / ".quillstead-3333333333333333.tmp",
            "below");
  kept.insert(kept.end(),
              {root_ / "elsewhere" / "target.bin", storage / ".quillstead-1111111111111111.tmp",
               storage / ".quillstead-2222222222222222.tmp",
               storage / ".quillstead-2222222222222222.tmp" / ".quillstead-3333333333333333.tmp"});
  // Another user's file under our name, where the test may give one away.
  if (::geteuid() == 0) {
    const fs::path foreign = storage / ".quillstead-4444444444444444.tmp";
    WriteFile(foreign, "another user's");
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    kept.push_back(foreign);
  }

  ServerProcess server({"--spool-dir", spool.string()}, {"QUILLSTEAD_STORAGE=" + storage.string()});
  const uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  const std::string output = server.Output();
  for (const fs::path& file : ours) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    const size_t line = output.find("Removed " + file.string() +
                                    ", a temporary file left by a run that did not end");
    EXPECT_NE(line, std::string::npos) << output;
    EXPECT_LT(line, output.find("Listening on")) << output;
  }
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file;
  EXPECT_EQ(ReadFile(root_ / "elsewhere" / "target.bin"), "not ours to remove");
  EXPECT_NE(Curl({"http://127.0.0.1:" + std::to_string(port) + "/quillstead/"})
                .find("name=\"FileUpload\""),
            std::string::npos);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  EXPECT_EQ(server.Output().find("Sanitizer"), std::string::npos) << server.Output();
}

}  // namespace
}  // namespace qs::test
