/*
 * Checks how page templates are handed over through a temporary file of name and content pairs.
 * The helpers build the type-tagged strings byte by byte, the fixture gives each test its own
 * directory for the file, and constructing TcxWebDebuggerFileManager reads and deletes it. A test
 * therefore writes the file before it constructs or installs a manager. Later tests put the
 * manager into the process-wide hook and look templates up through the framework.
 */
#include "hosts/debug/DebugFileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/render/FileNames.h"
#include "framework/render/QualifyingFileManager.h"
#include "framework/services/PageTemplate.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ModuleFile.h"

namespace qs {
namespace {

// Four bytes, lowest first: 300 is 0x12C and gives 2C 01 00 00.
std::string Length32(size_t count) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
  return bytes;
}

// Values as the development environment streams them.
std::string Short(const std::string& text) {
  // The length is a single byte, so the text may have at most 255 bytes; "abc" becomes 06 03 61 62
  // 63.
  return std::string(1, '\x06') + static_cast<char>(text.size()) + text;
}
std::string Long(const std::string& text) {
  return "\x0C" + Length32(text.size()) + text;
}
// The length counts UTF-16 units, not bytes, and each unit follows low byte first. A character
// beyond U+FFFF takes two units, so "grüß 😀" has length 7 and 14 bytes of data.
std::string Wide(const std::u16string& text) {
  std::string value = "\x12" + Length32(text.size());
  for (char16_t unit : text) {
    value += static_cast<char>(unit & 0xFF);
    value += static_cast<char>(unit >> 8);
  }
  return value;
}
// Here the length counts bytes, not characters: "ü" alone counts as two.
std::string Utf8(const std::string& text) {
  return "\x14" + Length32(text.size()) + text;
}

// The pairs carry full names, while the tests ask with relative ones, so the expected names go
// through the same qualification.
std::string Qualified(const std::string& name) {
  return TcxWebFullFileName(name).Resolve();
}

// Rewinds first, so the result does not depend on where the stream was left.
std::string ReadAll(TStream& stream) {
  stream.SetPosition(0);
  return ReadRemaining(stream);
}

// A temporary directory of its own as $TMPDIR, so that the temporary file is this test's.
class DebugFileManagerTest : public ::testing::Test {
 protected:
  DebugFileManagerTest() {
    char pattern[] = "/tmp/qs-debugfm-XXXXXX";
    directory_ = mkdtemp(pattern);
    // The old value is copied before setenv replaces it, and stays empty if the variable was not
    // set.
    if (const char* old = std::getenv("TMPDIR")) oldTmpDir_ = old;
    setenv("TMPDIR", directory_.c_str(), 1);
  }
  ~DebugFileManagerTest() override {
    // A failed ASSERT leaves a test before it removes the hook; clearing it here keeps that
    // manager out of the next test.
    SetWebFileManager(nullptr);
    if (oldTmpDir_)
      setenv("TMPDIR", oldTmpDir_->c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::filesystem::remove_all(directory_);
  }

  std::filesystem::path SourceFile() const { return directory_ / "htmlsource.loom"; }
  void WriteSourceFile(const std::string& bytes) const {
    std::ofstream(SourceFile(), std::ios::binary) << bytes;
  }

  std::filesystem::path directory_;
  std::optional<std::string> oldTmpDir_;
};

TEST_F(DebugFileManagerTest, TheTemporaryFileIsInTmpDirOrTmp) {
  EXPECT_EQ(DebuggerSourceFilePath(), SourceFile().string());
  // An empty variable counts as an unset one and does not yield a path relative to the root.
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(DebuggerSourceFilePath(), "/tmp/htmlsource.loom");
}

TEST_F(DebugFileManagerTest, ServesTheSecondPairForTheSecondNameInAnyCase) {
  WriteSourceFile(Short(Qualified("first.html")) + Short("one") + Long(Qualified("Second.html")) +
                  Long("two"));
  TcxWebDebuggerFileManager files;

  EXPECT_FALSE(std::filesystem::exists(SourceFile())) << "the temporary file is consumed";
  EXPECT_EQ(files.ReadError(), "");
  ASSERT_EQ(files.Items().size(), 2u);
  // The third spelling collapses to the second name once qualified, whereas
  // "templates\\second.html" below stays a different file and finds nothing.
  for (const std::string name : {"second.html", "SECOND.HTML", "templates\\..\\sEcOnD.html"}) {
    std::unique_ptr<TStream> stream = files.GetFileStream(name);
    ASSERT_NE(stream, nullptr) << name;
    EXPECT_EQ(ReadAll(*stream), "two") << name;
  }
  EXPECT_EQ(ReadAll(*files.GetFileStream("first.html")), "one");
  EXPECT_EQ(files.GetFileStream("third.html"), nullptr);
  EXPECT_EQ(files.GetFileStream("templates\\second.html"), nullptr);
}

TEST_F(DebugFileManagerTest, ReadsEachStringValueType) {
  const std::string umlauts = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";  // "grüß 😀" in UTF-8
  const struct {
    const char* type;
    std::string value;
    std::string text;
  } cases[] = {
      {"short", Short("abc"), "abc"},
      {"short, empty", Short(""), ""},
      {"long", Long(std::string(300, 'x')), std::string(300, 'x')},
      {"wide", Wide(u"gr\u00FC\u00DF \U0001F600"), umlauts},
      {"utf-8", Utf8(umlauts), umlauts},
  };
  for (const auto& c : cases) {
    // The value stands twice, as name and as content, so each type is read in both places and
    // yields one item.
    TStringStream stream(c.value + c.value);
    std::vector<TcxWebDebuggerFileItem> items;
    ReadDebuggerFileItems(stream, items);
    ASSERT_EQ(items.size(), 1u) << c.type;
    EXPECT_EQ(items[0].FileName, c.text) << c.type;
    EXPECT_EQ(items[0].Content, c.text) << c.type;
  }
}

TEST_F(DebugFileManagerTest, AMalformedFileKeepsTheItemsBeforeTheErrorAndIsDeleted) {
  const std::string good = Short(Qualified("a.html")) + Short("A");
  // Some literals are split because a hex escape takes every hex digit that follows: "\x05ab"
  // would be one escape, not a length and two letters.
  const struct {
    const char* fault;
    std::string bytes;
  } cases[] = {
      {"an integer value", "\x02\x05"},
      {"a type byte beyond the string types", "\x15\x01x"},
      {"the end-of-list byte", std::string(1, '\0')},
      {"a name without content", Short("b.html")},
      {"a short string cut short",
       "\x06\x05"
       "ab"},
      {"a length cut short", "\x0C\x01\x00"},
      {"a long length without its bytes",
       "\x0C\xFF\xFF\xFF\x7F"
       "abc"},
      {"a wide length without its units",
       "\x12\xFF\xFF\xFF\x7F"
       "ab"},
      {"a negative length", "\x14\xFF\xFF\xFF\xFF"},
      {"half a UTF-16 unit",
       "\x12\x01\x00\x00\x00"
       "a"},
  };
  for (const auto& c : cases) {
    WriteSourceFile(good + c.bytes);
    TcxWebDebuggerFileManager files;
    EXPECT_NE(files.ReadError(), "") << c.fault;
    EXPECT_FALSE(std::filesystem::exists(SourceFile())) << c.fault;
    // Just the good pair remains; a name whose content is missing or damaged adds no item.
    ASSERT_EQ(files.Items().size(), 1u) << c.fault;
    EXPECT_EQ(ReadAll(*files.GetFileStream("A.HTML")), "A") << c.fault;

    // The same bytes read directly: the reader throws, but the items it had already added stay in
    // the caller's vector. The manager reports such a failure through ReadError instead of
    // throwing.
    TStringStream stream(good + c.bytes);
    std::vector<TcxWebDebuggerFileItem> items;
    EXPECT_THROW(ReadDebuggerFileItems(stream, items), EReadError) << c.fault;
    EXPECT_EQ(items.size(), 1u) << c.fault;
  }
}

TEST_F(DebugFileManagerTest, WithoutATemporaryFileThereAreNoFiles) {
  TcxWebDebuggerFileManager files;
  EXPECT_TRUE(files.Items().empty());
  // A missing file is the normal case without a debugger, not a read error.
  EXPECT_EQ(files.ReadError(), "");
  EXPECT_EQ(files.GetFileStream("a.html"), nullptr);
}

TEST_F(DebugFileManagerTest, ALinkInPlaceOfTheTemporaryFileIsNotFollowed) {
  const std::filesystem::path target = directory_ / "elsewhere.loom";
  // The target holds a valid pair, so an empty item list can only mean that the link was not
  // followed.
  std::ofstream(target, std::ios::binary) << Short(Qualified("a.html")) + Short("A");
  std::filesystem::create_symlink(target, SourceFile());

  TcxWebDebuggerFileManager files;
  EXPECT_TRUE(files.Items().empty());
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(DebugFileManagerTest, APipeInPlaceOfTheTemporaryFileIsLeftAlone) {
  // Opening a pipe for reading normally blocks until a writer comes, so a manager that did so
  // would hang this test.
  ASSERT_EQ(mkfifo(SourceFile().c_str(), 0600), 0);
  TcxWebDebuggerFileManager files;
  EXPECT_TRUE(files.Items().empty());
  EXPECT_TRUE(std::filesystem::exists(SourceFile()));
}

TEST_F(DebugFileManagerTest, InstallsTheHookThatTheFrameworkDoesNotAskForNamesAndRemovesIt) {
  WriteSourceFile(Short(Qualified("a.html")) + Short("A"));
  InstallDebugFileManager();

  // The shared pointer keeps the manager alive while the raw pointer below is in use.
  std::shared_ptr<IWebFileManager> installed = WebFileManager();
  auto* files = dynamic_cast<TcxWebDebuggerFileManager*>(installed.get());
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->Items().size(), 1u);
  EXPECT_EQ(QualifyingFileManager(), nullptr) << "the marker keeps the framework's own names";
  EXPECT_EQ(GetFullFileName("x\\..\\a.html"), Qualified("a.html"));

  RemoveDebugFileManager();
  EXPECT_EQ(WebFileManager(), nullptr);
}

TEST_F(DebugFileManagerTest, APageTemplateComesFromTheFileManagerInsteadOfTheDisk) {
  // The process id keeps test runs that share the module's directory from using each other's file.
  const std::string name = Format("DebugFileManagerTest%d.html", {getpid()});
  const std::filesystem::path onDisk = std::filesystem::path(ModuleFileName()).parent_path() / name;
  std::ofstream(onDisk) << "from disk";
  WriteSourceFile(Utf8(Qualified(name)) + Utf8("handed over"));
  TComponent page{nullptr};

  // Both sources now hold the name with different text, so the text read tells which one was used.
  InstallDebugFileManager();
  EXPECT_EQ(ReadAll(*OpenPageTemplate(nullptr, &page, name)), "handed over");
  RemoveDebugFileManager();
  EXPECT_EQ(ReadAll(*OpenPageTemplate(nullptr, &page, name)), "from disk");
  // This file lies outside the fixture's directory, so the destructor would not remove it.
  std::filesystem::remove(onDisk);
}

// Requests look up templates on several threads at once: one of them qualifying a name must
// not take the file manager away from the others.
TEST_F(DebugFileManagerTest, TheHookStaysInstalledWhileNamesAreQualified) {
  WriteSourceFile(Short(Qualified("a.html")) + Short("A"));
  InstallDebugFileManager();
  std::atomic<bool> done = false;
  std::thread request([&] {
    // Each lookup qualifies the name again, giving the other thread many chances to see the hook
    // missing.
    for (int i = 0; i < 20000; ++i) WebFileManager()->GetFileStream("a.html");
    done = true;
  });
  int missing = 0;
  // Polls until the lookups end; even one null seen in between makes the test fail.
  while (!done)
    if (WebFileManager() == nullptr) ++missing;
  request.join();
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace qs
