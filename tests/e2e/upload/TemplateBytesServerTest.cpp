// The real extension serving a page template that holds control bytes (NUL and those whose codes
// the template tokenizer uses for its token kinds) inside and outside the framework's tags: the
// page must come back whole, every byte where the template had it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// Every byte from 0 to 31 but the line breaks, as the text around the tags and inside them.
std::string ControlBytes() {
  std::string bytes;
  for (int c = 0; c < 32; ++c) {
    if (c != '\n' && c != '\r') bytes += static_cast<char>(c);
  }
  return bytes;
}

TEST(TemplateBytesServerTest, ControlBytesInTheTemplateComeBackWhereTheyStood) {
  const fs::path root =
      fs::temp_directory_path() / ("quillstead-template-bytes-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "drive_c");
  // The extension reads its page template beside the library.
  const fs::path extension = root / fs::path(QS_TEST_EXTENSION).filename();
  fs::copy_file(QS_TEST_EXTENSION, extension);
  const std::string bytes = ControlBytes();
  const std::string before = "<p>before" + bytes + "</p>\n";
  const std::string after = "<p>after" + bytes + "</p>\n";
  // Tab, NUL, 1, 3 and 6 between a tag's parts, where blanks may stand.
  const std::string between = std::string("\t\0\1\3\6", 5);
  WriteFile(root / "UploadPage.html",
            "<html><body>\n" + before + "<loom:form" + between + "id=\"It\">\n" + "<loom:Label" +
                between + "id=\"cxWebLabel1\">\n" + after +
                "<loom:Button id=\"UploadButton\">\n</loom:form>\n</body></html>\n");

  ServerProcess server({"--access-log", "no"},
                       {"QUILLSTEAD_STORAGE=" + (root / "drive_c").string()}, extension.string());
  const uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  const std::string page =
      Curl({"http://127.0.0.1:" + std::to_string(port) + "/quillstead/"}, "10");

  EXPECT_NE(page.find(before), std::string::npos) << page;
  EXPECT_NE(page.find(after), std::string::npos) << page;
  EXPECT_NE(page.find("<input name=\"UploadButton\" type=\"submit\""), std::string::npos) << page;
  EXPECT_NE(page.find("</body></html>"), std::string::npos) << page;
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  fs::remove_all(root);
}

}  // namespace
}  // namespace qs::test
