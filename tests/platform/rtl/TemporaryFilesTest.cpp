#include "platform/rtl/TemporaryFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace qs {
namespace {

namespace fs = std::filesystem;

// The names files get on their way to their own are the names a start removes, and only those.
TEST(TemporaryFiles, EveryFileMadeUnderATemporaryNameIsFoundAgainAndRemoved) {
  const fs::path directory =
      fs::temp_directory_path() / ("quillstead-temporary-files-" + std::to_string(::getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  std::ofstream(directory / "kept.txt") << "stored";
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directoryFd, 0);
  std::set<std::string> made;
  for (int i = 0; i < 50; ++i) {
    std::string name;
    const int fd = CreateTemporaryFile(directoryFd, O_WRONLY, 0600, name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    made.insert(name);
  }
  ::close(directoryFd);

  const std::vector<std::string> removed = RemoveLeftoverTemporaryFiles(directory.string());
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), made);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory)) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::set<std::string>{"kept.txt"});
  fs::remove_all(directory);
}

}  // namespace
}  // namespace qs
