/*
 * Resolves file names against the directory of a module and builds the URLs of client files.
 * Resolving works on the text with backslashes, so most cases use made-up paths; one test takes
 * the running executable and follows a name through to its host path.
 */
#include "framework/render/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/render/ClientFileURLs.h"
#include "platform/rtl/FilePaths.h"

namespace qs {
namespace {

TEST(FileNamesResolve, NamesResolveTextuallyAgainstTheModuleDirectory) {
  const std::string module = "C:\\inetpub\\scripts\\Quillstead.dll";
  struct Case {
    const char* name;
    const char* resolved;
  };
  // A relative name goes behind the module's directory, while one with a drive or a leading double
  // backslash stands alone. Each ".." removes the part before it: "C:\a\.\b\..\c" loses "." and
  // then "b" and becomes "C:\a\c".
  const Case cases[] = {
      {"templates\\..\\page.html", "C:\\inetpub\\scripts\\page.html"},
      {"C:\\a\\..\\b", "C:\\b"},
      {"x\\.\\y", "C:\\inetpub\\scripts\\x\\y"},
      {"", ""},
      {"page.html", "C:\\inetpub\\scripts\\page.html"},
      {"..\\page.html", "C:\\inetpub\\scripts\\..\\page.html"},  // not above the module
      {"a\\..\\..\\b", "C:\\inetpub\\scripts\\b"},
      {"a\\\\b\\", "C:\\inetpub\\scripts\\a\\b"},
      {"a\\..", "C:\\inetpub\\scripts\\"},
      {"a\\.", "C:\\inetpub\\scripts\\a"},
      {"a\\...\\b", "C:\\inetpub\\scripts\\a\\...\\b"},
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"D:\\x\\y\\..", "D:\\x"},
      {"c:", "c:"},
      {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TcxWebFullFileName(c.name, module).Resolve(), c.resolved) << c.name;
  }
}

TEST(FileNamesResolve, LinuxModuleDirectoriesAndNoModule) {
  EXPECT_EQ(TcxWebFullFileName("UploadPage.html", "\\srv\\app\\x.so").Resolve(),
            "\\srv\\app\\UploadPage.html");
  EXPECT_EQ(TcxWebFullFileName("inc\\..\\head.inc", "\\srv\\app\\x.so").Resolve(),
            "\\srv\\app\\head.inc");
  // Without a module the directory is empty, yet the separator is still written.
  EXPECT_EQ(TcxWebFullFileName("page.html", "").Resolve(), "\\page.html");
}

TEST(FileNamesModule, TheModulePathIsTheRunningExecutableAsAPlatformName) {
  // Reads the link that Linux keeps to the running program, so the expected path does not come
  // from the code under test.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  const std::string modulePath = GetModulePath();
  EXPECT_EQ(modulePath, HostPathToFileName(executable.string()));
  // A template beside the module opens beside the executable.
  const std::string fullName = GetFullFileName("templates\\..\\UploadPage.html");
  EXPECT_EQ(fullName, ExtractFilePath(modulePath) + "UploadPage.html");
  EXPECT_EQ(FileNameToHostPath(fullName, fmOpenRead),
            (executable.parent_path() / "UploadPage.html").string());
  EXPECT_EQ(TcxWebFullFileName("x").Resolve(), TcxWebFullFileName("x", modulePath).Resolve());
}

TEST(FileNamesURLs, ClientFilesLieUnderTheFrameworkDirectories) {
  // The name is appended as it is, so an empty one yields the directory with its closing slash;
  // the space in the directory is written as %20.
  EXPECT_EQ(GetImageURL("1x1.gif"), "/Loomwork%20Framework/Images/1x1.gif");
  EXPECT_EQ(GetScriptFileURL("common.js"), "/Loomwork%20Framework/js/common.js");
  EXPECT_EQ(GetScriptFileURL(""), "/Loomwork%20Framework/js/");
}

}  // namespace
}  // namespace qs
