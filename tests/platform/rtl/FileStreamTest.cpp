/*
 * Exercises file streams against real files: reading, writing, seeking, resizing, the errors of
 * failed opens and the lifetime of the descriptor. Each test works in a temporary directory that
 * is made before it and removed with its contents afterwards. Many streams live in a block of
 * their own, so that the destructor closes the file before the test opens it again or looks at the
 * result. File contents are mostly checked through a separate standard stream, independent of the
 * class under test.
 */
#include "platform/rtl/FileStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

// A fresh directory per test.
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qs-filestream-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the pattern
    // holds the real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Read may deliver fewer bytes than asked for; the string is cut to the returned count, so a
  // short read shows as shorter text and the end of the file as an empty string.
  static std::string ReadAll(TStream& stream, size_t count) {
    std::string data(count, '\0');
    data.resize(stream.Read(data.data(), count));
    return data;
  }

  std::filesystem::path dir_;
};

TEST_F(FileStreamTest, WritesThenReadsWithShortCountsAtTheEnd) {
  std::string path = PathOf("data.bin");
  {
    TFileStream out(path, fmCreate);
    out.WriteBuffer("hello world");
    EXPECT_EQ(out.Size(), 11);
    EXPECT_EQ(out.FileName(), path);
  }
  TFileStream in(path, fmOpenRead);
  EXPECT_EQ(ReadAll(in, 5), "hello");
  EXPECT_EQ(ReadAll(in, 100), " world");
  EXPECT_EQ(ReadAll(in, 100), "");
  // Position 8 of 11 leaves three bytes for a buffer of eight. Read would return a short count
  // here, but ReadBuffer must fill the whole buffer or raise.
  in.SetPosition(8);
  char buffer[8];
  try {
    in.ReadBuffer(buffer, sizeof buffer);
    FAIL() << "ReadBuffer past the end should fail";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  // The file is open for reading only.
  EXPECT_THROW(in.Write("x", 1), EWriteError);
}

TEST_F(FileStreamTest, CreateTruncatesAndOpenWriteKeepsContent) {
  std::string path = PathOf("data.txt");
  { TFileStream(path, fmCreate).WriteBuffer("0123456789"); }
  { TFileStream(path, fmOpenWrite).WriteBuffer("ab"); }
  // Opening for writing starts at position 0 without truncating, so "ab" replaces only the first
  // two of the ten digits.
  EXPECT_EQ(Contents(path), "ab23456789");
  {
    TFileStream stream(path, fmOpenReadWrite);
    // Two back from the end of ten bytes is position 8. Reading "89" leaves the position at the
    // end, which is why the following write appends.
    stream.Seek(-2, TSeekOrigin::soEnd);
    EXPECT_EQ(ReadAll(stream, 10), "89");
    stream.WriteBuffer("!");
  }
  EXPECT_EQ(Contents(path), "ab23456789!");
  { TFileStream stream(path, fmCreate); }
  EXPECT_EQ(Contents(path), "");
}

TEST_F(FileStreamTest, FailuresNameTheFile) {
  std::string missing = PathOf("missing.txt");
  std::string inMissingDir = PathOf("no/such/dir.txt");
  std::string dir = dir_.string();
  struct Case {
    std::string path;
    TFileMode mode;
    std::string className;
    std::string message;
  };
  // Directories are listed for reading as well, because on POSIX systems a read-only open of a
  // directory succeeds by itself and the stream has to refuse it.
  const std::vector<Case> cases = {
      {missing, fmOpenRead, "EFOpenError", "Cannot open file " + missing},
      {missing, fmOpenWrite, "EFOpenError", "Cannot open file " + missing},
      {missing, fmOpenReadWrite, "EFOpenError", "Cannot open file " + missing},
      {dir, fmOpenRead, "EFOpenError", "Cannot open file " + dir},
      {dir, fmOpenReadWrite, "EFOpenError", "Cannot open file " + dir},
      {inMissingDir, fmCreate, "EFCreateError", "Cannot create file " + inMissingDir},
      {dir, fmCreate, "EFCreateError", "Cannot create file " + dir},
  };
  for (const Case& c : cases) {
    try {
      TFileStream stream(c.path, c.mode);
      ADD_FAILURE() << "opened " << c.path << " in mode " << c.mode;
    } catch (const EStreamError& e) {
      // The handler takes the common base class, so the exact class is compared by name.
      EXPECT_STREQ(e.ClassName(), c.className.c_str()) << c.path;
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(HostPathOf(e), c.path);
    }
  }
  // The failed opens for writing must not have created the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FileStreamTest, SetSizeTruncatesAndExtendsWithZeros) {
  std::string path = PathOf("sized.bin");
  TFileStream stream(path, fmCreate);
  stream.WriteBuffer("abcdef");
  stream.SetSize(3);
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.Position(), 3);  // moved back from beyond the new end
  stream.SetPosition(1);
  stream.SetSize(6);
  EXPECT_EQ(stream.Position(), 1);
  // The length 6 is given because the expected text holds NULs. The file is read while the stream
  // is still open, so the new size must already have reached it.
  EXPECT_EQ(Contents(path), std::string("abc\0\0\0", 6));

  EXPECT_EQ(stream.Seek(10, TSeekOrigin::soBeginning), 10);  // beyond the end is allowed
  EXPECT_EQ(ReadAll(stream, 4), "");
  EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
}

TEST_F(FileStreamTest, DescriptorIsCloseOnExecAndClosedWithTheStream) {
  int fd;
  {
    TFileStream stream(PathOf("fd.bin"), fmCreate);
    fd = stream.Handle();
    int flags = fcntl(fd, F_GETFD);
    ASSERT_GE(flags, 0);
    EXPECT_TRUE(flags & FD_CLOEXEC);
  }
  // The descriptor number outlives the stream. It is checked directly after the block, since
  // another open in between could be given the same number.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace qs
