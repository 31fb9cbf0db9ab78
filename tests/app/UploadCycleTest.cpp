// The upload page through the whole in-process request cycle: multipart posts, the files
// stored under drive c (a temporary storage directory) and the labels in the produced page.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/HomeDM.h"
#include "app/UploadPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/render/RenderUnit.h"
#include "framework/services/ServicesUnit.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/DataModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// One part of a multipart body: the field and the file name and data the browser sent.
struct Part {
  std::string field;
  // Written into the header between quotes without escaping, so a name must not contain a double
  // quote. Empty stands for a field left without a file.
  std::string fileName;
  std::string data;
};

// The delimiter lines in the body put two more hyphens in front of this, while the Content-Type
// header carries it exactly as it stands here.
constexpr const char* kBoundary = "----b0undary7MA4YWxk";

// Builds the body in the order of the parts. The line break after the data belongs to the next
// delimiter, not to the file, so data that itself ends in a line break is followed by two. Without
// parts only the closing delimiter remains.
std::string MultipartBody(const std::vector<Part>& parts) {
  std::string body;
  for (const Part& part : parts) {
    body += std::string("--") + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + part.field + "\"; filename=\"" +
            part.fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + part.data +
            "\r\n";
  }
  body += std::string("--") + kBoundary + "--\r\n";
  return body;
}

class UploadCycleTest : public ::testing::Test {
 protected:
  UploadCycleTest() {
    // The test's name is part of the path, so tests of this fixture do not see each other's files.
    // Removing the directory first clears what an interrupted run may have left.
    storage_ =
        fs::temp_directory_path() /
        ("quillstead-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(storage_);
    ConfigureStorageDirectory(storage_.string());
    InitWeb();
    InitializeServices();
    InitializeRender();
    InitializeControls();
    InitializeUploadPage();
    InitializeHomeDM();
  }
  ~UploadCycleTest() override {
    // The modules go before the storage directory does, so nothing of the web layer is still alive
    // when its files are deleted.
    FinalizeWeb();
    FinalizeServices();
    FinalizeRender();
    fs::remove_all(storage_);
  }

  // The page the server answers to a GET (no parts) or a multipart POST of the parts.
  std::string Post(const std::vector<Part>& parts, bool get = false) {
    // The path info names the page module, It. The user agent is the same for each request, so the
    // exact markup expected below is compared with the output for one browser.
    TTestWebRequest request;
    request.SetScriptName("/quillstead");
    request.SetPathInfo("/It");
    request.SetHeader("User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    // A GET ignores the parts altogether: neither a body nor a content type is set.
    if (!get) {
      request.SetMethod("POST");
      request.SetHeader("Content-Type", std::string("multipart/form-data; boundary=") + kBoundary);
      request.SetBody(MultipartBody(parts));
    }
    TTestWebResponse response(request);
    // These are EXPECT checks because ASSERT needs a function returning void; after a failure the
    // caller still gets the content to search.
    EXPECT_TRUE(WebRequestHandler()->HandleRequest(request, response));
    EXPECT_EQ(response.SentStatus(), 200) << response.SentContent();
    return response.SentContent();
  }

  // Reads in binary mode, so line breaks and NUL bytes compare unchanged. A missing file also
  // reads as an empty string; the check on the stream is what tells it from a stored file of no
  // bytes.
  std::string Stored(const std::string& name) const {
    std::ifstream in(storage_ / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name << " not stored";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Throws if the storage directory does not exist. The order of the entries is unspecified, so
  // tests compare the count, or the list only where a single name is expected.
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(storage_))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The text is inserted as it is, so callers pass it already encoded for HTML, with a space as
  // &nbsp;. The width is the design's: 262 for cxWebLabel1 and 243 for cxWebLabel2.
  static std::string Label(const char* id, int width, const std::string& text) {
    return std::string("<div id=\"") + id +
           "\" align=\"left\" style=\"height:17; width:" + std::to_string(width) + "; \"><nobr>" +
           text + "</nobr></div>";
  }
  static constexpr const char* kButton =
      "<input name=\"UploadButton\" type=\"submit\" value=\"Upload File\" tabindex=\"1\" "
      "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
      "style=\"height:25; width:100; \" />";
  static std::string Field(const char* name, int tabIndex) {
    return std::string("<input name=\"") + name + "\" type=\"file\" tabindex=\"" +
           std::to_string(tabIndex) +
           "\" onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
           "style=\"height:22; width:306; \" />";
  }

  fs::path storage_;
};

TEST_F(UploadCycleTest, AGetAndAnEmptyPostShowTheFormWithoutLabels) {
  // The GET comes first, then a POST whose two file fields are both empty; the two must give the
  // same form.
  for (bool get : {true, false}) {
    std::string page = Post({{"FileUpload", "", ""}, {"FileUpload2", "", ""}}, get);
    EXPECT_NE(page.find(kButton), std::string::npos) << page;
    EXPECT_NE(page.find(Field("FileUpload", 2)), std::string::npos) << page;
    EXPECT_NE(page.find(Field("FileUpload2", 3)), std::string::npos) << page;
    EXPECT_NE(page.find("enctype=\"multipart/form-data\""), std::string::npos);
    // The quotes are part of the value itself, so they have to arrive encoded inside the
    // attribute.
    EXPECT_NE(page.find("<input name=\"test\" type=\"hidden\" value=\"&quot;x&quot;\""),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("cxWebLabel"), std::string::npos) << page;
  }
  EXPECT_TRUE(StoredNames().empty());
}

TEST_F(UploadCycleTest, EachPostedFileIsStoredAndShownInItsFieldsLabel) {
  // The explicit length is needed because the data begins with a NUL, which would otherwise end
  // the string at once. The ten bytes also hold a line break followed by two hyphens, which
  // resembles a delimiter, and end in a line break that must not be cut off with the one before
  // the next delimiter.
  std::string binary("\0\x01\xff\r\n--x\r\n", 10);
  std::string page = Post({{"FileUpload", "a.txt", "first"}, {"FileUpload2", "b.bin", binary}});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "a.txt")), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "b.bin")), std::string::npos) << page;
  EXPECT_EQ(Stored("a.txt"), "first");
  EXPECT_EQ(Stored("b.bin"), binary);

  // The cached page shows only what the next post brought.
  page = Post({{"FileUpload", "", ""}, {"FileUpload2", "c.txt", "third"}});
  EXPECT_EQ(page.find("cxWebLabel1"), std::string::npos) << page;
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "c.txt")), std::string::npos) << page;
  EXPECT_EQ(Stored("c.txt"), "third");

  // Here the second field is missing from the body entirely, which must hide its label just as an
  // empty file name does.
  page = Post({{"FileUpload", "d.txt", "fourth"}});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "d.txt")), std::string::npos) << page;
  EXPECT_EQ(page.find("cxWebLabel2"), std::string::npos) << page;
}

// Both labels show the name, but the second field's data replaces the first's, leaving one file.
TEST_F(UploadCycleTest, TwoFilesOfOneNameEndAsTheSecond) {
  std::string page = Post({{"FileUpload", "same.txt", "one"}, {"FileUpload2", "same.txt", "two"}});
  EXPECT_NE(page.find(Label("cxWebLabel1", 262, "same.txt")), std::string::npos);
  EXPECT_NE(page.find(Label("cxWebLabel2", 243, "same.txt")), std::string::npos);
  EXPECT_EQ(Stored("same.txt"), "two");
  EXPECT_EQ(StoredNames().size(), 1u);
}

TEST_F(UploadCycleTest, NamesAreStoredBareAndShownEncoded) {
  struct Case {
    std::string posted;
    std::string stored;
    std::string shown;
  };
  // The stored and shown names can differ: a path with backslashes is cut to its last part for
  // both, while one with forward slashes is cut only for storing and shown whole.
  for (const Case& c :
       std::vector<Case>{{"a b.txt", "a b.txt", "a&nbsp;b.txt"},
                         {"x<y>&.txt", "x<y>&.txt", "x&lt;y&gt;&amp;.txt"},
                         {"C:\\Documents and Settings\\me\\report.doc", "report.doc", "report.doc"},
                         {"dir/sub/slash.txt", "slash.txt", "dir/sub/slash.txt"},
                         {"empty.dat", "empty.dat", "empty.dat"}}) {
    // The empty file checks that a name with no data still creates a file.
    std::string data = c.stored == "empty.dat" ? "" : "data of " + c.stored;
    std::string page = Post({{"FileUpload", c.posted, data}});
    EXPECT_NE(page.find(Label("cxWebLabel1", 262, c.shown)), std::string::npos) << c.posted << "\n"
                                                                                << page;
    EXPECT_EQ(Stored(c.stored), data) << c.posted;
  }
  // The cases share one storage directory and their stored names are all different, so five files
  // add up.
  EXPECT_EQ(StoredNames().size(), 5u);
}

TEST_F(UploadCycleTest, NamesThatCannotNameAFileAreNotStored) {
  // After the last slash these leave "..", "." and nothing; the last two contain control
  // characters. The second field's file must be stored in each round regardless.
  for (std::string posted : {"dir/..", "x/.", "dir/", "bad\tname", "bad\x7fname"}) {
    std::string page = Post({{"FileUpload", posted, "data"}, {"FileUpload2", "ok.txt", "ok"}});
    EXPECT_EQ(page.find("cxWebLabel1"), std::string::npos) << posted << "\n" << page;
    EXPECT_NE(page.find(Label("cxWebLabel2", 243, "ok.txt")), std::string::npos) << posted;
  }
  // The same good file was written in each round, so one entry remains, and none of the refused
  // names may have left another.
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"ok.txt"});
}

// A save that fails goes to the application's exception handler; the page says which file was
// not stored, and the other field's file is still stored.
TEST_F(UploadCycleTest, AFileThatCannotBeStoredIsReportedAndTheOtherIsStillStored) {
  std::vector<std::string> handled;
  // The handler receives only an exception pointer, so it rethrows to get at the message. It holds
  // a reference to the local list and therefore must be removed before this test returns.
  SetApplicationExceptionHandler([&handled](TObject*, const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      handled.push_back(e.what());
    }
  });
  // A directory that already has the posted name makes creating the file fail.
  fs::create_directory(storage_ / "taken");
  // The failing field is the first in one round and the second in the other, so a failure is seen
  // both before and after a successful save.
  for (bool firstFails : {true, false}) {
    std::string page = firstFails
                           ? Post({{"FileUpload", "taken", "data"}, {"FileUpload2", "b.txt", "b"}})
                           : Post({{"FileUpload", "a.txt", "a"}, {"FileUpload2", "taken", "x"}});
    const char* failed = firstFails ? "cxWebLabel1" : "cxWebLabel2";
    const int width = firstFails ? 262 : 243;
    EXPECT_NE(page.find(Label(failed, width, "taken&nbsp;was&nbsp;not&nbsp;stored")),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(firstFails ? Label("cxWebLabel2", 243, "b.txt")
                                   : Label("cxWebLabel1", 262, "a.txt")),
              std::string::npos)
        << page;
  }
  // Removed ahead of the ASSERT below, which could leave the test early with the handler still
  // pointing at the destroyed list.
  SetApplicationExceptionHandler(nullptr);
  EXPECT_TRUE(fs::is_directory(storage_ / "taken"));
  EXPECT_EQ(Stored("b.txt"), "b");
  EXPECT_EQ(Stored("a.txt"), "a");
  // One entry for each round's failed save; the count must hold before the first entry is read.
  ASSERT_EQ(handled.size(), 2u);
  // Position 0 means the message begins with this text; what follows it is left open.
  EXPECT_EQ(handled[0].find("Cannot create file"), 0u) << handled[0];
}

}  // namespace
}  // namespace qs::test
