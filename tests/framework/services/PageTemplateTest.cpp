/*
 * Checks where OpenPageTemplate looks for a page's template, what it raises when no place has it,
 * and when a template read from disk is read again. The fixture supplies the services, a page to
 * act as sender and a real file beside the test program. Tests answer for chosen names through
 * service handlers or a file manager, and a name they leave alone falls through to the next place.
 * The file manager is shared by the whole process, so the fixture's destructor takes it out again.
 */
#include "framework/services/PageTemplate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "framework/services/WebAppServices.h"
#include "framework/services/WebLocateFileService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ModuleFile.h"
#include "platform/web/LocateFile.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// Rewinds before reading, so a stream that was already read in part still gives its whole text.
std::string ReadAll(TStream& stream) {
  std::string text(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(text.data(), text.size());
  return text;
}

// A file beside the test program, the module that holds the framework here.
class ModuleDirFile {
 public:
  ModuleDirFile(std::string name, const std::string& content)
      : name_(std::move(name)),
        path_(std::filesystem::path(ModuleFileName()).parent_path() / name_) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before a test opens the file.
    std::ofstream(path_) << content;
  }
  // Removing a file that is already gone is no error, which matters to the test that deletes it
  // itself.
  ~ModuleDirFile() { std::filesystem::remove(path_); }
  const std::string& Name() const { return name_; }
  std::string Path() const { return path_.string(); }

 private:
  // Declared before path_, whose initializer reads it; members are initialized in the order of
  // their declaration.
  std::string name_;
  std::filesystem::path path_;
};

class FakeFileManager : public IWebFileManager {
 public:
  std::string QualifyFileName(const std::string& fileName) override { return fileName; }
  std::unique_ptr<TStream> GetFileStream(const std::string& fileName) override {
    // Null means not found here and lets the search go on to the module's directory.
    if (fileName != "managed.html") return nullptr;
    return std::make_unique<TStringStream>("from the file manager");
  }
};

class PageTemplateTest : public ::testing::Test {
 protected:
  ~PageTemplateTest() override { SetWebFileManager(nullptr); }

  TComponent home{nullptr};
  TComponent page{nullptr};
  // Made with home, which is declared earlier and therefore outlives it.
  TComponentPtr<TcxWebAppServices> services = TcxWebAppServices::Create(home);
  // The process id in the name keeps test processes that run side by side from sharing a file.
  ModuleDirFile file{Format("PageTemplateTest%d.html", {getpid()}), "from disk"};
};

TEST_F(PageTemplateTest, LooksInTheLocateFileServiceTheFileManagerThenBesideTheModule) {
  TComponent* asked = nullptr;
  services->LocateFileService().SetOnGetFileStream(
      [&](TObject* sender, const std::string& name, THandedStream& stream) {
        asked = dynamic_cast<TComponent*>(sender);
        if (name == "located.html")
          stream = THandedStream::Owned(std::make_unique<TStringStream>("from the service"));
      });
  SetWebFileManager(std::make_shared<FakeFileManager>());

  THandedStream located = OpenPageTemplate(services.get(), &page, "located.html");
  ASSERT_TRUE(located);
  EXPECT_TRUE(located.IsOwned());
  EXPECT_EQ(ReadAll(*located), "from the service");
  EXPECT_EQ(asked, &page) << "the page module is the sender";
  EXPECT_EQ(ReadAll(*OpenPageTemplate(services.get(), &page, "managed.html")),
            "from the file manager");
  EXPECT_EQ(ReadAll(*OpenPageTemplate(services.get(), &page, file.Name())), "from disk");
  // Backslashes count as separators and the path is reduced before the file is opened: "sub" is
  // cancelled by "..", and "." is dropped, so no directory "sub" has to exist. Without services
  // the search starts at the file manager.
  EXPECT_EQ(ReadAll(*OpenPageTemplate(nullptr, &page, "sub\\..\\.\\" + file.Name())), "from disk");
  // An empty name gives an empty handle, unlike a missing file, which raises an error.
  EXPECT_FALSE(OpenPageTemplate(services.get(), &page, ""));
}

TEST_F(PageTemplateTest, AMissingTemplateRaisesTheFileOpenErrorWithTheFullPath) {
  std::string directory = std::filesystem::path(ModuleFileName()).parent_path().string();
  EXPECT_EQ(test::ErrorMessageOf<EFOpenError>(
                [&] { OpenPageTemplate(nullptr, &page, "NoSuchTemplate.html"); }),
            "Cannot open file " + directory + "/NoSuchTemplate.html");
}

TEST_F(PageTemplateTest, AFileBesideTheModuleIsReadOncePerVersion) {
  // The template a stream of the file reads, and its text.
  auto open = [&] {
    THandedStream stream = OpenPageTemplate(nullptr, &page, file.Name());
    auto* read = As<TPageTemplateStream>(stream.Get());
    EXPECT_NE(read, nullptr);
    return std::pair(read != nullptr ? &read->Template() : nullptr, ReadAll(*stream));
  };
  const auto [first, text] = open();
  EXPECT_EQ(text, "from disk");
  EXPECT_EQ(open().first, first) << "not read again";

  // The text grows from 9 to 18 characters, so the versions differ in length whatever the
  // resolution of the file times.
  std::ofstream(file.Path()) << "from disk, changed";
  EXPECT_EQ(open().second, "from disk, changed");

  // The same length, another time.
  const auto changed = open().first;
  std::ofstream(file.Path()) << "from disk, CHANGED";
  // Two quick writes can get the same file time, so the time is moved on by five seconds
  // explicitly.
  std::filesystem::last_write_time(
      file.Path(), std::filesystem::last_write_time(file.Path()) + std::chrono::seconds(5));
  const auto [again, newText] = open();
  EXPECT_NE(again, changed);
  EXPECT_EQ(newText, "from disk, CHANGED");

  // A deleted file ends the reuse: the text read before is not served in its place.
  std::filesystem::remove(file.Path());
  EXPECT_THROW(open(), EFOpenError);
}

TEST(PageTemplateKeepTest, KeepsTheFirstReadOfItsTextAndAnswersOnlyForItsType) {
  const TPageTemplate page("text");
  EXPECT_EQ(page.Kept<std::string>(), nullptr);
  const std::string* kept = page.Keep(std::make_shared<const std::string>("first"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, "first");
  // Keep returns what is held, not what was passed in, so a caller has to go on with the returned
  // pointer. The first object holds the only slot, and that is why keeping an int afterwards gives
  // null.
  EXPECT_EQ(page.Keep(std::make_shared<const std::string>("second")), kept);
  EXPECT_EQ(page.Kept<std::string>(), kept);
  EXPECT_EQ(page.Kept<int>(), nullptr);
  EXPECT_EQ(page.Keep(std::make_shared<const int>(1)), nullptr);
}

TEST_F(PageTemplateTest, LocateFileOpensTheFileItsHandlerFinds) {
  TcxWebLocateFileService& service = services->LocateFileService();
  EXPECT_FALSE(service.LocateFileStream(&page, "x.html")) << "no handlers, no stream";
  services->LocateFileService().SetOnLocateFile(
      [&](TObject*, const std::string& name, std::string& found) {
        if (name == "x.html") found = file.Path();
        if (name == "gone.html") found = file.Path() + ".gone";
      });
  THandedStream stream = service.LocateFileStream(&page, "x.html");
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream.IsOwned());
  EXPECT_EQ(ReadAll(*stream), "from disk");
  EXPECT_FALSE(service.LocateFileStream(&page, "other.html"));
  EXPECT_EQ(
      test::ErrorMessageOf<EFOpenError>([&] { service.LocateFileStream(&page, "gone.html"); }),
      "Cannot open file " + file.Path() + ".gone");

  // Lives on the stack, so the handle must not own it. The OnLocateFile handler is still set and
  // would find "x.html", so getting this very stream proves which handler is asked first.
  TStringStream borrowed("borrowed");
  service.SetOnGetFileStream([&](TObject*, const std::string&, THandedStream& s) {
    s = THandedStream::Borrowed(&borrowed);
  });
  THandedStream first = service.LocateFileStream(&page, "x.html");
  EXPECT_EQ(first.Get(), &borrowed) << "OnGetFileStream goes first";
  EXPECT_FALSE(first.IsOwned());
}

}  // namespace
}  // namespace qs
