// The upload page of the real QuillsteadExtension.so behind the real isapi-httpd, posted to
// with curl -F as a browser would, the files landing in a temporary storage directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// All tests talk to one server process, started once for the suite, and the files it stores stay
// in drive_c until the suite ends. Tests therefore use stored names of their own, and a check on
// the whole directory has to compare it with what was there before.
class UploadServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time apart; remove_all clears what
    // an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() / ("quillstead-upload-e2e-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    server_ = new ServerProcess({"--access-log", "no"},
                                {"QUILLSTEAD_STORAGE=" + (root_ / "drive_c").string()});
    // A port of 0 means the server did not come up. SetUp then fails each test before its body
    // runs, with the server's output as the message.
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    // Stop comes first: a leak report, for one, is written only when the process exits, and the
    // searches below must see it.
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
    // UndefinedBehaviorSanitizer words its reports as "runtime error" and need not name itself, so
    // the search above could miss them.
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
  // Builds the label's markup byte for byte, so a change in any attribute or blank fails the
  // search. The text goes in as it is: callers pass it already HTML-encoded.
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
  // The length is needed because a plain literal would end at the NUL after "one". Twelve counts
  // the eleven bytes written here and the literal's own closing NUL. The line breaks and dashes
  // resemble a multipart boundary and must still be stored as data.
  std::string data("one\0\xff\r\n--\r\n", 12);
  // An empty filename without content is how a browser submits a file field left blank.
  std::string page = Curl({"-F", "FileUpload=@" + Local("first one.txt", data), "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "first&nbsp;one.txt")), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel2"), std::string::npos) << page;
  EXPECT_EQ(Stored("first one.txt"), data);
}

TEST_F(UploadServerTest, TwoFilesAreStoredAndShown) {
  std::string big(300000, '\0');
  // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern so that a lost or swapped
  // block shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a char.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  std::string page = Curl({"-F", "FileUpload=@" + Local("a.bin", big), "-F",
                           "FileUpload2=@" + Local("b.txt", "second"), URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "a.bin")), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "b.txt")), std::string::npos) << page;
  EXPECT_EQ(Stored("a.bin"), big);
  EXPECT_EQ(Stored("b.txt"), "second");
}

// The client's file name as browsers and curl send it: stored under its last part, shown
// HTML-encoded as the upload names it (without what comes before a backslash or colon).
TEST_F(UploadServerTest, NamesAreStoredBareAndShownEncoded) {
  struct Case {
    std::string sent, stored, shown;
    std::string data;
  };
  // In the invalid name, C0 and FF never occur in UTF-8, AF is a continuation byte without a lead,
  // and ED A0 80 would be a surrogate, so its bytes count singly: six bytes give six U+FFFD.
  for (const Case& c :
       {Case{"name with spaces.txt", "name with spaces.txt", "name&nbsp;with&nbsp;spaces.txt",
             "spaces"},
        Case{"x<y>&.txt", "x<y>&.txt", "x&lt;y&gt;&amp;.txt", "markup"},
        Case{"C:\\Documents and Settings\\me\\report.doc", "report.doc", "report.doc", "windows"},
        Case{"dir/sub/slash.txt", "slash.txt", "dir/sub/slash.txt", "slashes"},
        Case{"empty.dat", "empty.dat", "empty.dat", ""},
        // The page is UTF-8: what is no UTF-8 in a name shows as U+FFFD, one for each maximal
        // invalid part; the stored file keeps the name's bytes.
        Case{"bad\xC0\xAF\xED\xA0\x80\xFF.txt", "bad\xC0\xAF\xED\xA0\x80\xFF.txt",
             "bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.txt",
             "invalid"},
        Case{"caf\xC3\xA9 \xE2\x82\xAC.txt", "caf\xC3\xA9 \xE2\x82\xAC.txt",
             "caf\xC3\xA9&nbsp;\xE2\x82\xAC.txt", "valid"}}) {
    // The name under test travels only in the filename option, so the local file can be called
    // "posted" in every case.
    std::string page = Curl({"-F", "FileUpload=@" + Local("posted", c.data) + ";filename=" + c.sent,
                             "-F", "FileUpload2=@/dev/null;filename=", URL() + "It"});
    EXPECT_NE(page.find(Label("cxWebLabel1", 262, c.shown)), std::string::npos) << c.sent;
    EXPECT_EQ(Stored(c.stored), c.data) << c.sent;
  }
}

TEST_F(UploadServerTest, TheSameNameTwiceKeepsTheSecondFile) {
  std::string page =
      Curl({"-F", "FileUpload=@" + Local("one", "first") + ";filename=twice.txt", "-F",
            "FileUpload2=@" + Local("two", "second") + ";filename=twice.txt", URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "twice.txt")), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "twice.txt")), std::string::npos) << page;
  EXPECT_EQ(Stored("twice.txt"), "second");
}

TEST_F(UploadServerTest, APostWithoutFilesStoresNothingAndShowsNoLabel) {
  std::vector<fs::path> before;
  for (const auto& entry : fs::directory_iterator(root_ / "drive_c")) before.push_back(entry);
  std::string page = Curl({"-F", "FileUpload=@/dev/null;filename=", "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel"), std::string::npos) << page;
  // The braces make a default directory_iterator, which is the end of the range. Counts are
  // compared because earlier tests leave files behind.
  size_t after = std::distance(fs::directory_iterator(root_ / "drive_c"), {});
  EXPECT_EQ(after, before.size());
}

}  // namespace
}  // namespace qs::test
