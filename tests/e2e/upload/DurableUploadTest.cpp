// With durability full, a stored upload's data are on disk before the file has a name, and that
// name is on disk before the answer leaves the server; with none, nothing is synced. The server
// runs with a preloaded library that logs its renames, links, syncs and answers in the order they
// happen (tests/support/SyscallLogShim.cpp).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

struct TEvent {
  unsigned long sequence = 0;
  long thread = 0;
  std::string phase;
  std::string call;
  unsigned long inode = 0;
  bool directory = false;
  std::string name;

  bool IsSync() const { return call == "fsync" || call == "fdatasync" || call == "syncfs"; }
  bool IsPlacement() const { return call.starts_with("rename") || call == "linkat"; }
  bool IsAnswer(std::string_view status) const {
    return phase == "begin" && name.starts_with("HTTP/1.1_" + std::string(status));
  }
};

// The log's events in the order they happened.
std::vector<TEvent> ReadLog(const fs::path& path) {
  std::vector<TEvent> events;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TEvent event;
    std::string inode, directory, name;
    fields >> event.sequence >> event.thread >> event.phase >> event.call >> inode >> directory >>
        name;
    event.inode = std::stoul(inode.substr(4));
    event.directory = directory == "dir=1";
    event.name = name.substr(5);
    events.push_back(event);
  }
  std::sort(events.begin(), events.end(),
            [](const TEvent& a, const TEvent& b) { return a.sequence < b.sequence; });
  return events;
}

// The index of the first event from `from` on that satisfies the test.
template <class Test>
std::optional<size_t> Find(const std::vector<TEvent>& events, size_t from, Test test) {
  for (size_t i = from; i < events.size(); ++i)
    if (test(events[i])) return i;
  return std::nullopt;
}

// Whether a sync that began after `after` and ended before `before` covered the inode (or its
// whole file system, for syncfs).
bool SyncedBetween(const std::vector<TEvent>& events, size_t after, size_t before,
                   unsigned long inode) {
  for (size_t b = after + 1; b < before; ++b) {
    const TEvent& begin = events[b];
    if (begin.phase != "begin" || !begin.IsSync()) continue;
    if (begin.call != "syncfs" && begin.inode != inode) continue;
    const std::optional<size_t> end = Find(events, b + 1, [&](const TEvent& e) {
      return e.phase == "end" && e.thread == begin.thread && e.call == begin.call;
    });
    if (end && *end < before) return true;
  }
  return false;
}

class DurableUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillstead-durable-upload-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    fs::create_directories(root_ / "drive_c");
  }
  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    }
    fs::remove_all(root_);
  }

  void Start(const std::string& durability) {
    server_.emplace(std::vector<std::string>{"--access-log", "no"},
                    std::vector<std::string>{
                        "QUILLSTEAD_STORAGE=" + (root_ / "drive_c").string(),
                        "QUILLSTEAD_DURABILITY=" + durability,
                        "LD_PRELOAD=" QS_SYSCALL_LOG_SHIM,
                        "QS_SYSCALL_LOG=" + Log().string(),
                        // A sanitized server would otherwise refuse a library ahead of its runtime.
                        "ASAN_OPTIONS=verify_asan_link_order=0",
                    },
                    QS_TEST_EXTENSION);
    port_ = server_->WaitUntilListening();
    ASSERT_NE(port_, 0) << server_->Output();
  }

  // Posts the content as the first field's file under that name; the page must show it.
  void Upload(const std::string& name, const std::string& content) {
    const fs::path local = root_ / "files" / "posted";
    WriteFile(local, content);
    const std::string page = Curl({"-F", "FileUpload=@" + local.string() + ";filename=" + name,
                                   "-F", "FileUpload2=@/dev/null;filename=",
                                   "http://127.0.0.1:" + std::to_string(port_) + "/quillstead/It"});
    ASSERT_NE(page.find("<nobr>" + name + "</nobr>"), std::string::npos) << page;
    ASSERT_EQ(ReadFile(root_ / "drive_c" / name), content);
  }

  fs::path Log() const { return root_ / "syscalls.log"; }
  unsigned long StorageInode() const {
    struct stat info {};
    EXPECT_EQ(::stat((root_ / "drive_c").c_str(), &info), 0);
    return info.st_ino;
  }

  fs::path root_;
  std::optional<ServerProcess> server_;
  uint16_t port_ = 0;
};

// Posted one after the other, each upload's placement, syncs and answer follow the previous
// answer; a name posted again is replaced.
TEST_F(DurableUploadTest, FullSyncsTheFileAndItsNameBeforeTheAnswer) {
  Start("full");
  const std::vector<std::string> names = {"first.bin", "second.txt", "first.bin"};
  for (const std::string& name : names) Upload(name, "content of " + name + std::string(3000, 'x'));

  const std::vector<TEvent> events = ReadLog(Log());
  const unsigned long directory = StorageInode();
  size_t cursor = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<size_t> placed = Find(events, cursor, [&](const TEvent& e) {
      return e.phase == "end" && e.IsPlacement() && e.name == name;
    });
    ASSERT_TRUE(placed);
    const std::optional<size_t> answer =
        Find(events, *placed, [](const TEvent& e) { return e.IsAnswer("200"); });
    ASSERT_TRUE(answer);
    // The file's first name, a temporary one when it replaced an older file.
    const unsigned long file = events[*placed].inode;
    const size_t named = *Find(events, cursor, [&](const TEvent& e) {
      return e.phase == "end" && e.IsPlacement() && e.inode == file;
    });
    EXPECT_TRUE(SyncedBetween(events, cursor, named, file))
        << "the file's data were not on disk before the file had a name";
    EXPECT_TRUE(SyncedBetween(events, *placed, *answer, directory))
        << "no sync of the directory began after the file got its name and ended before the "
           "answer";
    cursor = *answer;
  }
}

TEST_F(DurableUploadTest, NoneSyncsNothing) {
  Start("none");
  Upload("quick.bin", std::string(5000, 'q'));
  Upload("quick.bin", "again");

  const std::vector<TEvent> events = ReadLog(Log());
  const std::optional<size_t> placed = Find(events, 0, [](const TEvent& e) {
    return e.phase == "end" && e.IsPlacement() && e.name == "quick.bin";
  });
  ASSERT_TRUE(placed) << "the log shows no placement: the library was not loaded";
  EXPECT_FALSE(Find(events, 0, [](const TEvent& e) { return e.IsSync(); }))
      << "a sync with durability none";
}

}  // namespace
}  // namespace qs::test
