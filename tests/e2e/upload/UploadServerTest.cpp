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

// One server and one storage directory serve the whole suite, so files stored by one test are
// still there for the next. The process id in root_ keeps parallel runs apart. Only "files", for
// the files to post, is created here; "drive_c" is left to the server.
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
    // The server goes before its directory does, so nothing is removed under a running process.
    delete server_;
    fs::remove_all(root_);
  }
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  static std::string URL() { return "http://127.0.0.1:" + std::to_string(port_) + "/quillstead/"; }
  // A local file to post, with that name and content.
  static std::string Local(const std::string& name, const std::string& data) {
    // A name used again overwrites the earlier file, which is fine because each curl run has ended
    // before the next file is written.
    fs::path path = root_ / "files" / name;
    WriteFile(path, data);
    return path.string();
  }
  // A file that was not stored fails the test in ReadFile, so a missing file does not pass for an
  // empty one.
  static std::string Stored(const std::string& name) { return ReadFile(root_ / "drive_c" / name); }
  // The complete markup of a label, so position in the page is free but width and text must match
  // exactly. The text has to be passed HTML-encoded, with &nbsp; for spaces. The tests expect
  // width 262 for the first label and 243 for the second.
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
  // The explicit length keeps what follows the embedded NUL: 12 bytes, the 11 written out and the
  // literal's closing NUL. The CRLF with two dashes resembles the start of a multipart boundary,
  // and the file must not be cut there.
  std::string data("one\0\xff\r\n--\r\n", 12);
  // "@/dev/null;filename=" sends the field with an empty file name, as a browser does for a file
  // field left empty. It must produce neither a file nor a second label.
  std::string page = Curl({"-F", "FileUpload=@" + Local("first one.txt", data), "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "first&nbsp;one.txt")), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel2"), std::string::npos) << page;
  EXPECT_EQ(Stored("first one.txt"), data);
}

TEST_F(UploadServerTest, TwoFilesAreStoredAndShown) {
  std::string big(300000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
  // is 1792 + 1 = 1793, which is 1 in its low eight bits. A block stored twice or out of place
  // would therefore show.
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
  // sent goes into curl's filename=, stored is the name looked up on disk and shown is the label's
  // encoded text. A semicolon in sent would end the name in curl's -F syntax.
  struct Case {
    std::string sent, stored, shown;
    std::string data;
  };
  for (const Case& c :
       {Case{"name with spaces.txt", "name with spaces.txt", "name&nbsp;with&nbsp;spaces.txt",
             "spaces"},
        Case{"x<y>&.txt", "x<y>&.txt", "x&lt;y&gt;&amp;.txt", "markup"},
        Case{"C:\\Documents and Settings\\me\\report.doc", "report.doc", "report.doc", "windows"},
        Case{"dir/sub/slash.txt", "slash.txt", "dir/sub/slash.txt", "slashes"},
        Case{"empty.dat", "empty.dat", "empty.dat", ""}}) {
    // The local file is called "posted" in each case, so the names checked can only come from
    // filename=. The last case has a name but no content, and unlike a field without a name it is
    // stored and gets a label.
    std::string page = Curl({"-F", "FileUpload=@" + Local("posted", c.data) + ";filename=" + c.sent,
                             "-F", "FileUpload2=@/dev/null;filename=", URL() + "It"});
    EXPECT_NE(page.find(Label("cxWebLabel1", 262, c.shown)), std::string::npos) << c.sent;
    EXPECT_EQ(Stored(c.stored), c.data) << c.sent;
  }
}

// Both uploads get their label although one file remains: the second field is saved after the
// first and replaces it.
TEST_F(UploadServerTest, TheSameNameTwiceKeepsTheSecondFile) {
  std::string page =
      Curl({"-F", "FileUpload=@" + Local("one", "first") + ";filename=twice.txt", "-F",
            "FileUpload2=@" + Local("two", "second") + ";filename=twice.txt", URL() + "It"});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "twice.txt")), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "twice.txt")), std::string::npos) << page;
  EXPECT_EQ(Stored("twice.txt"), "second");
}

TEST_F(UploadServerTest, APostWithoutFilesStoresNothingAndShowsNoLabel) {
  // Earlier tests may have left files in the shared storage, so the number of entries is compared
  // with the one before the post instead of with zero.
  std::vector<fs::path> before;
  for (const auto& entry : fs::directory_iterator(root_ / "drive_c")) before.push_back(entry);
  std::string page = Curl({"-F", "FileUpload=@/dev/null;filename=", "-F",
                           "FileUpload2=@/dev/null;filename=", URL() + "It"});
  EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel"), std::string::npos) << page;
  size_t after = std::distance(fs::directory_iterator(root_ / "drive_c"), {});
  EXPECT_EQ(after, before.size());
}

// The peak resident memory (VmHWM) of the process, in bytes; 0 when it cannot be read.
uint64_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // substr(6) drops "VmHWM:", and stoull skips the blanks and stops at the unit. The kernel
    // counts in units of 1024 bytes, so "VmHWM: 20480 kB" gives 20971520.
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// Writes a file of that size with a cheap pseudo-random pattern (xorshift words).
void WritePattern(const fs::path& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<uint64_t> words(size_t{1} << 17);  // 1 MiB
  // A fixed start gives the same bytes in each run. It must not be 0, from which xorshift never
  // gets away. The state runs on from one block to the next, so the blocks differ.
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (uint64_t written = 0; written < size;) {
    for (uint64_t& word : words) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      word = state;
    }
    // The last block is cut to what is left: a size of 1.5 MiB is written as 1 MiB and then 512
    // KiB, and written ends exactly at size.
    const uint64_t chunk = std::min<uint64_t>(size - written, words.size() * sizeof(uint64_t));
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(chunk));
    written += chunk;
  }
}

// True when both files hold the same bytes, read in pieces.
bool SameFiles(const fs::path& a, const fs::path& b) {
  if (fs::file_size(a) != fs::file_size(b)) return false;
  std::ifstream inA(a, std::ios::binary);
  std::ifstream inB(b, std::ios::binary);
  std::vector<char> bufferA(size_t{1} << 20);
  std::vector<char> bufferB(bufferA.size());
  // A short read at the end sets eof, and gcount tells how much of the buffer is valid. A file of
  // exactly 1 GiB takes 1024 full reads and one more that gets 0 bytes and ends the loop.
  while (inA && inB) {
    inA.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
    inB.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
    if (inA.gcount() != inB.gcount()) return false;
    if (!std::equal(bufferA.begin(), bufferA.begin() + inA.gcount(), bufferB.begin())) return false;
  }
  // Tells the end of both files from a stream that could not be opened or failed on the way, which
  // also leaves the loop.
  return inA.eof() && inB.eof();
}

// A 1 GiB upload through a server of its own, which must store it without holding it in memory
// (the body is spooled to a mapped file, readers give its pages back behind them, and nothing
// copies it on the way to storage). The file, the spooled body and the stored copy take 3 GiB
// of the temporary directory.
class LargeUploadServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constexpr uint64_t kDiskNeeded = uint64_t{7} << 29;  // 3.5 GiB
    const uint64_t available = fs::space(fs::temp_directory_path()).available;
    // The skip leaves SetUp before server_ is set. GoogleTest still calls TearDown, which
    // therefore returns at once when there is no server.
    if (available < kDiskNeeded)
      GTEST_SKIP() << "the temporary directory has " << (available >> 20) << " MiB free, "
                   << (kDiskNeeded >> 20) << " MiB are needed";
    root_ = fs::temp_directory_path() / ("quillstead-large-upload-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--access-log", "no", "--storage", (root_ / "stored").string()});
    port_ = server_->WaitUntilListening();
    ASSERT_NE(port_, 0) << server_->Output();
  }
  void TearDown() override {
    if (!server_) return;
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    EXPECT_EQ(server_->Output().find("Sanitizer"), std::string::npos) << server_->Output();
    server_.reset();
    fs::remove_all(root_);
  }

  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quillstead/"; }

  fs::path root_;
  std::unique_ptr<ServerProcess> server_;
  uint16_t port_ = 0;
};

// The allowance of 64 MiB is a sixteenth of the file, so a server that kept the body in memory
// would exceed it by far. Pages of mapped files count as resident too, so the check also covers a
// spooled body whose pages are not given back.
TEST_F(LargeUploadServerTest, AGibibyteIsStoredWholeWithoutGrowingTheServer) {
  constexpr uint64_t kSize = uint64_t{1} << 30;
  constexpr uint64_t kAllowedGrowth = uint64_t{64} << 20;
  const fs::path local = root_ / "files" / "large.bin";
  WritePattern(local, kSize);
  // A small post first, so that what the first request sets up does not count.
  const fs::path small = root_ / "files" / "small.txt";
  WriteFile(small, "warm-up");
  Curl({"-F", "FileUpload=@" + small.string(), URL() + "It"});
  ASSERT_EQ(ReadFile(root_ / "stored" / "small.txt"), "warm-up");

  const pid_t pid = server_->Pid();
  ASSERT_GT(pid, 0);
  // The kernel keeps this mark as a maximum, so a short peak during the upload is still seen in
  // the reading taken after it.
  const uint64_t before = PeakResidentBytes(pid);
  ASSERT_GT(before, 0u);
  // A gibibyte may need more than the default 30 seconds, hence the limit of 300.
  const std::string page = Curl({"-F", "FileUpload=@" + local.string(), URL() + "It"}, "300");
  const uint64_t after = PeakResidentBytes(pid);
  EXPECT_NE(page.find(">large.bin</nobr>"), std::string::npos) << page.substr(0, 2000);
  // Compared in pieces, as ReadFile would load both files whole into the test process.
  EXPECT_TRUE(SameFiles(local, root_ / "stored" / "large.bin"));
  // If the server died, after is 0 and the unsigned difference wraps to a huge number, which fails
  // this check as well.
  EXPECT_LT(after - before, kAllowedGrowth)
      << "peak RSS " << (before >> 20) << " MiB before, " << (after >> 20) << " MiB after";
  std::cout << "[ measured ] server peak RSS " << (before >> 20) << " MiB before, " << (after >> 20)
            << " MiB after the upload\n";
}

}  // namespace
}  // namespace qs::test
