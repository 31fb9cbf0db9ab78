// Bodies that once misled the upload page, posted to the real isapi-httpd with
// QuillsteadExtension.so: a file whose data read like a part's header, a boundary with "+",
// and a url-encoded post of 100 MiB in one field.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// The peak resident memory (VmHWM) of the process, in bytes; 0 when it cannot be read.
uint64_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

class MalformedBodyServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillstead-malformed-e2e-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--access-log", "no"},
        std::vector<std::string>{"QUILLSTEAD_STORAGE=" + (root_ / "drive_c").string()});
    port_ = server_->WaitUntilListening();
    ASSERT_NE(port_, 0) << server_->Output();
  }
  void TearDown() override {
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
    server_.reset();
    fs::remove_all(root_);
  }

  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quillstead/It"; }
  std::string Local(const std::string& name, const std::string& data) const {
    const fs::path path = root_ / "files" / name;
    WriteFile(path, data);
    return path.string();
  }
  // The names of the files in the storage directory.
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    if (!fs::exists(root_ / "drive_c")) return names;
    for (const auto& entry : fs::directory_iterator(root_ / "drive_c"))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // Posts the file's bytes as the body with that Content-Type; the page.
  std::string PostBody(const std::string& contentType, const std::string& bodyFile,
                       const std::string& maxSeconds = "30") const {
    return Curl({"-H", "Content-Type: " + contentType, "--data-binary", "@" + bodyFile, URL()},
                maxSeconds);
  }

  fs::path root_;
  std::unique_ptr<ServerProcess> server_;
  uint16_t port_ = 0;
};

TEST_F(MalformedBodyServerTest, AFileHoldingAPartHeaderLineIsOneFile) {
  const std::string data =
      "first line\r\n"
      "Content-Disposition: form-data; name=\"FileUpload2\"; filename=\"x\"\r\n"
      "Content-Type: text/plain\r\n\r\nphantom\r\n";
  const std::string page = Curl({"-F", "FileUpload=@" + Local("a.txt", data), "-F",
                                 "FileUpload2=@/dev/null;filename=", URL()});
  EXPECT_NE(page.find(">a.txt</nobr>"), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel2"), std::string::npos) << page;
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadFile(root_ / "drive_c" / "a.txt"), data);
}

TEST_F(MalformedBodyServerTest, ABoundaryWithAPlusStoresTheFile) {
  const std::string boundary = "----a+b+c";
  const std::string data = "+plus+\r\n--" + boundary.substr(0, 6) + "\r\n";
  const std::string body =
      "--" + boundary +
      "\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"plus.bin\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      data + "\r\n--" + boundary + "--\r\n";
  const std::string page =
      PostBody("multipart/form-data; boundary=" + boundary, Local("body", body));
  EXPECT_NE(page.find(">plus.bin</nobr>"), std::string::npos) << page;
  EXPECT_EQ(ReadFile(root_ / "drive_c" / "plus.bin"), data);
}

// The body is spooled to a mapped file and its content fields are read in place, so serving a
// 100 MiB field must not hold it in memory: 64 MiB of growth covers the pages a reader keeps
// resident between giving them back (4 MiB steps) and the server's own work, and is well below
// one copy of the field. The field is a value ("a=..."), then a field without "=", whose name
// would run to its end.
TEST_F(MalformedBodyServerTest, AHundredMebibyteFieldDoesNotGrowTheServer) {
  constexpr uint64_t kAllowedGrowth = uint64_t{64} << 20;
  PostBody("application/x-www-form-urlencoded", Local("warm", "a=1"));
  const uint64_t before = PeakResidentBytes(server_->Pid());
  ASSERT_GT(before, 0u);
  for (const char* start : {"a=", ""}) {
    const fs::path body = root_ / "files" / "field";
    {
      std::ofstream out(body, std::ios::binary);
      out << start;
      const std::string block(size_t{1} << 20, 'x');
      for (int i = 0; i < 100; ++i) out << block;
    }
    const std::string page = PostBody("application/x-www-form-urlencoded", body.string(), "120");
    const uint64_t after = PeakResidentBytes(server_->Pid());
    EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos)
        << page.substr(0, 2000);
    EXPECT_LT(after - before, kAllowedGrowth)
        << "peak RSS " << (before >> 20) << " MiB before, " << (after >> 20) << " MiB after";
    std::cout << "[ measured ] server peak RSS " << (before >> 20) << " MiB before, "
              << (after >> 20) << " MiB after a 100 MiB url-encoded field starting \"" << start
              << "\"\n";
  }
}

}  // namespace
}  // namespace qs::test
