// Uploads of a gibibyte to the real QuillsteadExtension.so behind the real isapi-httpd, streamed
// from a seeded generator over a raw socket (nothing holds the file whole, on disk or in
// memory): stored byte for byte while the server's memory stays flat, and nothing left in the
// storage directory by a server killed in the middle of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kGibibyte = uint64_t{1} << 30;
constexpr const char* kBoundary = "----QuillsteadLargeUpload+7MA4YWxkTrZu0gW";

// The file's bytes, a piece at a time: xorshift words from a fixed seed.
class PatternSource {
 public:
  explicit PatternSource(uint64_t size) : left_(size) {}
  // The next piece, empty at the end.
  std::string_view Next() {
    const size_t size = static_cast<size_t>(std::min<uint64_t>(left_, sizeof words_));
    for (uint64_t& word : words_) {
      state_ ^= state_ << 13;
      state_ ^= state_ >> 7;
      state_ ^= state_ << 17;
      word = state_;
    }
    left_ -= size;
    return {reinterpret_cast<const char*>(words_), size};
  }

 private:
  uint64_t left_;
  uint64_t state_ = 0x9E3779B97F4A7C15u;
  uint64_t words_[1 << 17];  // 1 MiB
};

std::string PartHead(const std::string& name, const std::string& fileName) {
  return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
         "\"; filename=\"" + fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

// The upload page's post of one file of that size: the request head and the body's framing.
struct UploadPost {
  std::string head;
  std::string before;
  std::string after =
      std::string("\r\n") + PartHead("FileUpload2", "") + "\r\n--" + kBoundary + "--\r\n";
  UploadPost(uint64_t size, const std::string& fileName)
      : before(PartHead("FileUpload", fileName)) {
    head = std::string("POST /quillstead/It HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n") +
           "Content-Type: multipart/form-data; boundary=" + kBoundary +
           "\r\nContent-Length: " + std::to_string(before.size() + size + after.size()) +
           "\r\n\r\n";
  }
};

// Sends the post's head, framing and the first `upTo` bytes of the file.
void SendUpload(TestConnection& connection, const UploadPost& post, uint64_t size, uint64_t upTo) {
  connection.Send(post.head + post.before);
  PatternSource source(upTo);
  for (std::string_view piece = source.Next(); !piece.empty(); piece = source.Next())
    connection.Send(piece);
  if (upTo == size) connection.Send(post.after);
}

// True when the file holds the pattern of that size, read in pieces.
bool HoldsPattern(const fs::path& path, uint64_t size) {
  if (!fs::exists(path) || fs::file_size(path) != size) return false;
  std::ifstream in(path, std::ios::binary);
  PatternSource source(size);
  std::vector<char> buffer(1 << 20);
  for (std::string_view piece = source.Next(); !piece.empty(); piece = source.Next()) {
    in.read(buffer.data(), static_cast<std::streamsize>(piece.size()));
    if (in.gcount() != static_cast<std::streamsize>(piece.size())) return false;
    if (std::string_view(buffer.data(), piece.size()) != piece) return false;
  }
  return true;
}

// A field of /proc/<pid>/status in bytes (VmHWM, VmRSS); 0 when it cannot be read.
uint64_t StatusBytes(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// The process's user and system CPU time so far, from /proc/<pid>/stat.
std::chrono::duration<double> CpuTime(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime, stime
  }
  return std::chrono::duration<double>(ticks / static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

class LargeUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constexpr uint64_t kDiskNeeded = 3 * kGibibyte;
    const uint64_t available = fs::space(fs::temp_directory_path()).available;
    if (available < kDiskNeeded)
      GTEST_SKIP() << "the temporary directory has " << (available >> 20) << " MiB free, "
                   << (kDiskNeeded >> 20) << " MiB are needed";
    root_ = fs::temp_directory_path() / ("quillstead-large-upload-" + std::to_string(getpid()));
    fs::remove_all(root_);
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--access-log", "no", "--storage", Stored().string(),
                                 "--spool-dir", (root_ / "spool").string()});
    port_ = server_->WaitUntilListening();
    ASSERT_NE(port_, 0) << server_->Output();
  }
  void TearDown() override {
    if (server_ && server_->Pid() > 0 && ::kill(server_->Pid(), 0) == 0) {
      EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
      EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
    }
    server_.reset();
    fs::remove_all(root_);
  }

  fs::path Stored() const { return root_ / "stored"; }

  fs::path root_;
  std::unique_ptr<ServerProcess> server_;
  uint16_t port_ = 0;
};

TEST_F(LargeUploadTest, AGibibyteIsStoredWholeWhileTheServerStaysFlat) {
  constexpr uint64_t kAllowedGrowth = uint64_t{16} << 20;
  // A small post first, so that what the first request sets up does not count.
  {
    TestConnection warmUp(port_);
    SendUpload(warmUp, UploadPost(4096, "small.bin"), 4096, 4096);
    EXPECT_EQ(warmUp.Read().status, 200);
  }
  ASSERT_TRUE(HoldsPattern(Stored() / "small.bin", 4096));
  const int pid = server_->Pid();
  const uint64_t before = StatusBytes(pid, "VmHWM");
  ASSERT_GT(before, 0u);
  const auto cpuBefore = CpuTime(pid);
  const auto start = std::chrono::steady_clock::now();

  TestConnection connection(port_);
  SendUpload(connection, UploadPost(kGibibyte, "large.bin"), kGibibyte, kGibibyte);
  const TestResponse page = connection.Read();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const uint64_t after = StatusBytes(pid, "VmHWM");

  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find(">large.bin</nobr>"), std::string::npos) << page.body.substr(0, 2000);
  EXPECT_TRUE(HoldsPattern(Stored() / "large.bin", kGibibyte));
  EXPECT_LE(after - before, kAllowedGrowth)
      << "peak RSS " << (before >> 20) << " MiB before, " << (after >> 20) << " MiB after";
  std::cout << "[ measured ] 1 GiB upload: " << wall.count() << " s, server CPU "
            << (CpuTime(pid) - cpuBefore).count() << " s, peak RSS " << (before >> 20)
            << " MiB before, " << (after >> 20) << " MiB after\n";
}

TEST_F(LargeUploadTest, AServerKilledDuringAnUploadLeavesNothingInTheStorage) {
  TestConnection connection(port_);
  SendUpload(connection, UploadPost(kGibibyte, "killed.bin"), kGibibyte, 256 << 20);
  // All but what the sockets hold has reached the server's unnamed file by now.
  EXPECT_EQ(server_->Stop(SIGKILL), 128 + SIGKILL);
  EXPECT_TRUE(fs::is_empty(Stored())) << fs::directory_iterator(Stored())->path();
  EXPECT_TRUE(fs::is_empty(root_ / "spool"));
}

}  // namespace
}  // namespace qs::test
