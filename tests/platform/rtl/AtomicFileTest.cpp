#include "platform/rtl/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/HandleStream.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// A stream that fails after handing out some bytes, as a body cut off by the client would.
class TFailingStream : public TStringStream {
 public:
  using TStringStream::TStringStream;
  // The first read gives up to three bytes and moves the position, so the second one raises. A
  // save of "new content" thus fails after "new", when it has already received data.
  size_t Read(void* buffer, size_t count) override {
    if (Position() > 0) throw EReadError("Stream read error");
    return TStringStream::Read(buffer, std::min<size_t>(count, 3));
  }
};

// A stream whose process is killed while it is being saved, after some bytes went out.
class TKilledStream : public TStringStream {
 public:
  using TStringStream::TStringStream;
  size_t Read(void* buffer, size_t count) override {
    if (Position() > 0) ::raise(SIGKILL);
    return TStringStream::Read(buffer, std::min<size_t>(count, 3));
  }
};

// An open file holding the bytes, closed with it: unnamed in the directory, or under a name.
class TOpenFile {
 public:
  TOpenFile(const fs::path& directory, const std::string& data, const char* name = nullptr)
      : fd_(name == nullptr ? ::open(directory.c_str(), O_TMPFILE | O_RDWR, 0644)
                            : ::open((directory / name).c_str(), O_CREAT | O_RDWR, 0644)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::write(fd_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  }
  ~TOpenFile() { ::close(fd_); }
  int Handle() const { return fd_; }
  ino_t Inode() const {
    struct stat info {};
    ::fstat(fd_, &info);
    return info.st_ino;
  }

 private:
  int fd_;
};

// Drive c mapped to a fresh directory per test.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real name.
    std::string pattern = (fs::temp_directory_path() / "qs-atomicfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    drive_ = root_ / "drive_c";
    fs::create_directory(drive_);
    // The mapping is global to the process, so it is kept here and put back in TearDown.
    previous_ = GetDriveDirectory('c');
    SetDriveDirectory('c', drive_.string());
  }
  void TearDown() override {
    SetDriveDirectory('c', previous_.value_or(""));
    // Entries can be removed only from a writable directory, and one test takes that permission
    // away.
    fs::permissions(drive_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  static std::string Contents(const fs::path& path) {
    // Binary mode on both sides keeps the bytes exact.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  // The names in the drive's directory: no temporary file may remain among them.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    // The iterator also gives names that start with a dot, so a hidden temporary file would be
    // seen.
    for (const auto& entry : fs::directory_iterator(drive_))
      names.insert(entry.path().filename().string());
    return names;
  }

  fs::path root_;
  fs::path drive_;
  std::optional<std::string> previous_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWithTheWholeStream) {
  TStringStream first("first content");
  first.SetPosition(first.Size());  // saved from its beginning wherever it stands
  SaveStreamToFile("c:\\a.txt", first);
  EXPECT_EQ(Contents(drive_ / "a.txt"), "first content");

  // The explicit length keeps the null byte, at which a plain C string would end after "x". The
  // capital drive letter below names the same file.
  const std::string binary("x\0\r\n--y", 7);
  TStringStream second(binary);
  SaveStreamToFile("C:\\a.txt", second);
  EXPECT_EQ(Contents(drive_ / "a.txt"), binary);

  TStringStream empty;
  SaveStreamToFile("c:\\a.txt", empty);
  EXPECT_TRUE(fs::is_regular_file(drive_ / "a.txt"));
  // An empty stream leaves an empty file; it neither keeps the old content nor removes the file.
  EXPECT_EQ(fs::file_size(drive_ / "a.txt"), 0u);
  EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, LargeStreamFromMemoryInPlace) {
  // 196625 bytes: three blocks of 64 KB and a rest of 17, so a save that handles whole blocks only
  // would lose the end.
  std::string data(3 * 64 * 1024 + 17, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
  TPointerStream view(data.data(), data.size());
  SaveStreamToFile("c:\\big.bin", view);
  // A plain comparison, so that a failure does not print both contents.
  EXPECT_TRUE(Contents(drive_ / "big.bin") == data);
}

TEST_F(AtomicFileTest, NewFileGetsMode0644LessTheUmask) {
  // The umask belongs to the whole process, so it is put back right after the save. 0644 without
  // the bits of 027 leaves 0640: the group loses nothing it had, and others lose read access.
  const mode_t old = ::umask(027);
  TStringStream data("x");
  SaveStreamToFile("c:\\m.txt", data);
  ::umask(old);
  struct stat info {};
  ASSERT_EQ(::stat((drive_ / "m.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, LinkAtTheTargetIsReplacedNotFollowed) {
  // The file lies outside the drive's directory. Opening the link for writing would follow it and
  // overwrite this file.
  const fs::path victim = root_ / "victim.txt";
  Put(victim, "keep me");
  fs::create_symlink(victim, drive_ / "link.txt");
  TStringStream data("upload");
  SaveStreamToFile("c:\\link.txt", data);
  EXPECT_FALSE(fs::is_symlink(drive_ / "link.txt"));
  EXPECT_EQ(Contents(drive_ / "link.txt"), "upload");
  EXPECT_EQ(Contents(victim), "keep me");
}

TEST_F(AtomicFileTest, FailingStreamLeavesTheOldFile) {
  Put(drive_ / "a.txt", "old");
  TFailingStream data("new content");
  EXPECT_THROW(SaveStreamToFile("c:\\a.txt", data), EReadError);
  EXPECT_EQ(Contents(drive_ / "a.txt"), "old");
  // The unfinished copy must be gone too, not just kept away from the target.
  EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// The message keeps the name the application saved under; the file on disk goes with it, for
// the operator's log.
TEST_F(AtomicFileTest, FailuresRaiseCannotCreateFileWithTheNameAndTheFileOnDisk) {
  // A directory in the place of the target, for the second case below.
  fs::create_directory(drive_ / "dir");
  TStringStream data("x");
  struct Case {
    const char* name;
    const char* message;
    fs::path hostPath;
  };
  // In turn: the parent directory is missing, the target is a directory, and the target is the
  // root of the drive.
  for (const Case& c : {Case{"c:\\missing\\a.txt", "Cannot create file c:\\missing\\a.txt",
                             drive_ / "missing" / "a.txt"},
                        Case{"c:\\dir", "Cannot create file c:\\dir", drive_ / "dir"},
                        Case{"c:\\", "Cannot create file c:\\", drive_}}) {
    try {
      SaveStreamToFile(c.name, data);
      ADD_FAILURE() << c.name << " was saved";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.HostPath(), c.hostPath.string());
    }
  }
  EXPECT_TRUE(fs::is_directory(drive_ / "dir"));
  EXPECT_EQ(Names(), std::set<std::string>{"dir"});
  // For "c:\" the target is the drive's directory itself, so a temporary file beside it would lie
  // in root_, where Names does not look.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
  // Names the file layer refuses keep its message.
  EXPECT_EQ(test::ErrorMessageOf<EFCreateError>([&] { SaveStreamToFile("c:\\..\\x", data); }),
            "Cannot create file c:\\..\\x (the name leads above the root of drive C:)");
}

TEST_F(AtomicFileTest, ReadOnlyDirectoryKeepsTheOldFile) {
  Put(drive_ / "a.txt", "old");
  fs::permissions(drive_, fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not bind the superuser, for whom the save would succeed.
  if (::access(drive_.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write anywhere";
  TStringStream data("new");
  EXPECT_EQ(test::ErrorMessageOf<EFCreateError>([&] { SaveStreamToFile("c:\\a.txt", data); }),
            "Cannot create file c:\\a.txt");
  EXPECT_EQ(Contents(drive_ / "a.txt"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// A process killed in the middle of a save leaves no name behind that holds part of the file.
TEST_F(AtomicFileTest, AKilledSaveLeavesTheOldFileAndNoOther) {
  Put(drive_ / "a.txt", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TKilledStream data("new content");
    SaveStreamToFile("c:\\a.txt", data);
    SaveStreamToFile("c:\\b.txt", data);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(Contents(drive_ / "a.txt"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// An unnamed file that holds exactly the stream's bytes becomes the stored file itself, under
// a new name or over an old file; any other file behind a handle stream is copied.
TEST_F(AtomicFileTest, AWholeUnnamedFileIsLinkedAndAnyOtherCopied) {
  const std::string data = "unnamed upload bytes";
  {
    TOpenFile unnamed(drive_, data);
    THandleStream stream(unnamed.Handle(), data.size());
    SaveStreamToFile("c:\\new.bin", stream);
    EXPECT_EQ(fs::hard_link_count(drive_ / "new.bin"), 1u);
    struct stat info {};
    ASSERT_EQ(::stat((drive_ / "new.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, unnamed.Inode());
  }
  Put(drive_ / "old.bin", "old");
  {
    TOpenFile unnamed(drive_, data);
    THandleStream stream(unnamed.Handle(), data.size());
    SaveStreamToFile("c:\\old.bin", stream);
    struct stat info {};
    ASSERT_EQ(::stat((drive_ / "old.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, unnamed.Inode());
    // Linked once, the file is no longer unnamed: a second save of it is a copy.
    SaveStreamToFile("c:\\again.bin", stream);
    ASSERT_EQ(::stat((drive_ / "again.bin").c_str(), &info), 0);
    EXPECT_NE(info.st_ino, unnamed.Inode());
  }
  {
    TOpenFile longer(drive_, data + " and more");
    THandleStream stream(longer.Handle(), data.size());
    SaveStreamToFile("c:\\part.bin", stream);
  }
  EXPECT_EQ(Contents(drive_ / "new.bin"), data);
  EXPECT_EQ(Contents(drive_ / "old.bin"), data);
  EXPECT_EQ(Contents(drive_ / "again.bin"), data);
  EXPECT_EQ(Contents(drive_ / "part.bin"), data);
  EXPECT_EQ(Names(), (std::set<std::string>{"again.bin", "new.bin", "old.bin", "part.bin"}));
}

// An unnamed file on another file system cannot be linked here: it is copied.
TEST_F(AtomicFileTest, AnUnnamedFileElsewhereIsCopied) {
  struct stat shm {
  }, drive{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(drive_.c_str(), &drive) != 0 ||
      shm.st_dev == drive.st_dev)
    GTEST_SKIP() << "no /dev/shm on a file system of its own";
  const std::string data(100000, 'e');
  TOpenFile unnamed("/dev/shm", data);
  THandleStream stream(unnamed.Handle(), data.size());
  SaveStreamToFile("c:\\copied.bin", stream);
  EXPECT_TRUE(Contents(drive_ / "copied.bin") == data);
}

// A file shorter than its stream is the stream's fault, and nothing is stored.
TEST_F(AtomicFileTest, AHandleStreamOverAShorterFileFailsAsAStream) {
  Put(drive_ / "a.txt", "old");
  for (const char* name : {static_cast<const char*>(nullptr), "source.bin"}) {
    TOpenFile shorter(root_, "short", name);
    THandleStream stream(shorter.Handle(), 100);
    EXPECT_THROW(SaveStreamToFile("c:\\a.txt", stream), EReadError);
  }
  EXPECT_EQ(Contents(drive_ / "a.txt"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, StorageDirectoryIsCreatedAndMappedToDriveC) {
  const fs::path storage = root_ / "deep" / "store";
  // Joining an empty name adds a trailing slash, which must not end up in the mapping. Both
  // missing levels, deep and store, have to be created.
  ConfigureStorageDirectory((storage / "").string());
  EXPECT_TRUE(fs::is_directory(storage));
  EXPECT_TRUE(fs::is_empty(storage));  // the file that proved it writable is gone
  EXPECT_EQ(GetDriveDirectory('c'), storage.string());
  ConfigureStorageDirectory(storage.string());  // an existing one is taken as it is
  TStringStream data("x");
  SaveStreamToFile("c:\\f.txt", data);
  EXPECT_EQ(Contents(storage / "f.txt"), "x");

  // A regular file stands where the directory should be.
  Put(root_ / "plain", "");
  const std::string message = test::ErrorMessageOf<EFCreateError>(
      [&] { ConfigureStorageDirectory((root_ / "plain").string()); });
  // Searching backwards from position 0 can match at the very start only, so this tests a prefix.
  // The text after the bracket is the system's reason and may differ.
  EXPECT_EQ(message.rfind("Unable to create directory " + (root_ / "plain").string() + " (", 0), 0u)
      << message;
}

// A directory that takes no file would fail every upload: it is refused at once, whoever runs
// the process (sysfs takes no new file even from the superuser), and drive c stays as it was.
TEST_F(AtomicFileTest, AStorageDirectoryThatTakesNoFileIsRefused) {
  // The reason is the system's: "Permission denied", or "Read-only file system" where sysfs is
  // mounted read-only.
  const std::string message =
      test::ErrorMessageOf<EFCreateError>([] { ConfigureStorageDirectory("/sys"); });
  EXPECT_EQ(message.rfind("Directory /sys is not writable (", 0), 0u) << message;
  EXPECT_EQ(GetDriveDirectory('c'), drive_.string());
}

TEST_F(AtomicFileTest, RelativeStorageDirectoryIsMappedAbsolute) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root_);
  ConfigureStorageDirectory("./drive_c");
  // Back to the old directory before the check: a mapping that had stayed relative would now lead
  // elsewhere.
  fs::current_path(cwd);
  EXPECT_EQ(GetDriveDirectory('c'), drive_.string());
}

TEST(StorageDirectorySetting, EnvironmentOrDefault) {
  const char* old = std::getenv("QUILLSTEAD_STORAGE");
  // Copied at once, because changing the variable may invalidate the pointer. The optional keeps a
  // variable that was unset apart from one that was empty, so the end can restore either.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::unsetenv("QUILLSTEAD_STORAGE");
  EXPECT_EQ(StorageDirectorySetting(), "./drive_c");
  ::setenv("QUILLSTEAD_STORAGE", "", 1);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(StorageDirectorySetting(), "./drive_c");
  ::setenv("QUILLSTEAD_STORAGE", "/srv/uploads", 1);
  EXPECT_EQ(StorageDirectorySetting(), "/srv/uploads");
  if (saved) {
    ::setenv("QUILLSTEAD_STORAGE", saved->c_str(), 1);
  } else {
    ::unsetenv("QUILLSTEAD_STORAGE");
  }
}

TEST(DurabilitySetting, FullByDefaultNoneOnRequestAnythingElseRefused) {
  const char* old = std::getenv("QUILLSTEAD_DURABILITY");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::unsetenv("QUILLSTEAD_DURABILITY");
  EXPECT_EQ(DurabilitySetting(), TDurability::dmFull);
  for (const char* value : {"", "full"}) {
    ::setenv("QUILLSTEAD_DURABILITY", value, 1);
    EXPECT_EQ(DurabilitySetting(), TDurability::dmFull) << value;
  }
  ::setenv("QUILLSTEAD_DURABILITY", "none", 1);
  EXPECT_EQ(DurabilitySetting(), TDurability::dmNone);
  for (const char* value : {"Full", "off", "none "}) {
    ::setenv("QUILLSTEAD_DURABILITY", value, 1);
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([] { DurabilitySetting(); }),
              std::string("QUILLSTEAD_DURABILITY must be full or none, not ") + value);
  }
  if (saved) {
    ::setenv("QUILLSTEAD_DURABILITY", saved->c_str(), 1);
  } else {
    ::unsetenv("QUILLSTEAD_DURABILITY");
  }
}

}  // namespace
}  // namespace qs
