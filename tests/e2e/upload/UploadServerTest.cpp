// The upload page of the real QuillsteadExtension.so behind the real isapi-httpd, posted to
// with curl -F as a browser would, the files landing in a temporary storage directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " missing";
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// What curl wrote to stdout, run with the arguments (no shell in between).
std::string Curl(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(QS_CURL), const_cast<char*>("-sS"),
                            const_cast<char*>("--max-time"), const_cast<char*>("30")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "curl failed: " << text;
  return text;
}

class UploadServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("quillstead-upload-e2e-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    server_ = new ServerProcess({"--access-log", "no"},
                                {"QUILLSTEAD_STORAGE=" + (root_ / "drive_c").string()});
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
    EXPECT_EQ(server_->Output().find("runtime error"), std::string::npos) << server_->Output();
    delete server_;
    fs::remove_all(root_);
  }
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  static std::string URL() { return "http://127.0.0.1:" + std::to_string(port_) + "/quillstead/"; }
  // A local file to post, with that name and content.
  static std::string Local(const std::string& name, const std::string& data) {
    fs::path path = root_ / "files" / name;
    WriteFile(path, data);
    return path.string();
  }
  static std::string Stored(const std::string& name) { return ReadFile(root_ / "drive_c" / name); }
  static std::string Label(const char* id, int width, const std::string& text) {
    return std::string("<div id=\"") + id +
           "\" align=\"left\" style=\"height:17; width:" + std::to_string(width) + "; \"><nobr>" +
           text + "</nobr></div>";
  }

  static inline fs::path root_;
  static inline ServerProcess* server_ = nullptr;
  static inline uint16_t port_ = 0;
};

TEST_F(UploadServerTest, TheDefaultPageShowsTheButtonAndBothFieldsButNoLabel) {
  std::string page = Curl({URL()});
  EXPECT_NE(page.find("<input name=\"UploadButton\" type=\"submit\" value=\"Upload File\""),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos) << page;
  EXPECT_NE(page.find("<input name=\"FileUpload2\" type=\"file\""), std::string::npos) << page;
  EXPECT_NE(page.find("enctype=\"multipart/form-data\""), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel"), std::string::npos) << page;
}

TEST_F(UploadServerTest, OneFileIsStoredAndShown) {
  std::string data("one\0\xff\r\n--\r\n", 12);
  std::string page = Curl({"-F", "FileUpload=@" + Local("first one.txt", data), "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "first&nbsp;one.txt")), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel2"), std::string::npos) << page;
  EXPECT_EQ(Stored("first one.txt"), data);
}

TEST_F(UploadServerTest, TwoFilesAreStoredAndShown) {
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  std::string page = Curl({"-F", "FileUpload=@" + Local("a.bin", big), "-F",
                           "FileUpload2=@" + Local("b.txt", "second"), URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "a.bin")), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "b.txt")), std::string::npos) << page;
  EXPECT_EQ(Stored("a.bin"), big);
  EXPECT_EQ(Stored("b.txt"), "second");
}

TEST_F(UploadServerTest, APostWithoutFilesStoresNothingAndShowsNoLabel) {
  std::vector<fs::path> before;
  for (const auto& entry : fs::directory_iterator(root_ / "drive_c")) before.push_back(entry);
  std::string page = Curl({"-F", "FileUpload=@/dev/null;filename=", "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel"), std::string::npos) << page;
  size_t after = std::distance(fs::directory_iterator(root_ / "drive_c"), {});
  EXPECT_EQ(after, before.size());
}

}  // namespace
}  // namespace qs::test
