/*
 * Reads a file through THandleStream, which gets a descriptor and a size and serves that many
 * bytes from the file's start. Fill must run first in each test, since it opens the file and
 * leaves the descriptor's own offset behind the written bytes. The tests then move about in the
 * stream, compare what comes back, and expect exceptions for writes, short files and an invalid
 * descriptor.
 */
#include "platform/rtl/HandleStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// An unnamed file holding the given bytes, closed with the fixture.
class HandleStreamTest : public ::testing::Test {
 protected:
  void Fill(const std::string& data) {
    fd_ = ::open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR, 0600);
    ASSERT_GE(fd_, 0);
    ASSERT_EQ(::write(fd_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  }
  void TearDown() override {
    // Still -1 when a test never called Fill or the open failed, so there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  static std::string Read(TStream& stream, size_t count) {
    std::string data(count, '\0');
    // Cut to the count the stream reports, so a read at the end yields an empty string rather than
    // zero bytes.
    data.resize(stream.Read(data.data(), count));
    return data;
  }

  int fd_ = -1;
};

TEST_F(HandleStreamTest, ReadsItsRangeWithoutMovingTheDescriptorsOffset) {
  Fill("0123456789tail");
  THandleStream stream(fd_, 10);
  EXPECT_EQ(stream.Handle(), fd_);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(Read(stream, 4), "0123");
  EXPECT_EQ(Read(stream, 100), "456789");  // the bytes beyond the stream's size stay unread
  EXPECT_EQ(Read(stream, 100), "");
  // Three before the end of 10 is position 7; reading "78" leaves 9, and five back from there is
  // 4.
  stream.Seek(-3, TSeekOrigin::soEnd);
  EXPECT_EQ(Read(stream, 2), "78");
  stream.Seek(-5, TSeekOrigin::soCurrent);
  EXPECT_EQ(ReadRemaining(stream), "456789");
  // A position past the end is accepted, and reading there yields nothing.
  stream.SetPosition(20);
  EXPECT_EQ(Read(stream, 1), "");
  EXPECT_EQ(::lseek(fd_, 0, SEEK_CUR), 14);  // where the owner's write left it
  EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
}

TEST_F(HandleStreamTest, RefusesWritesAndReportsAFileShorterThanPromised) {
  Fill("abc");
  THandleStream stream(fd_, 5);
  EXPECT_EQ(test::ErrorMessageOf<EWriteError>([&] { stream.Write("x", 1); }), "Stream write error");
  EXPECT_EQ(test::ErrorMessageOf<EWriteError>([&] { stream.WriteBuffer("x"); }),
            "Stream write error");
  char buffer[5];
  // Five bytes fit the promised size, but the file ends after three.
  EXPECT_EQ(test::ErrorMessageOf<EReadError>([&] { stream.ReadBuffer(buffer, 5); }),
            "Stream read error");

  THandleStream closed(-1, 1);
  EXPECT_EQ(test::ErrorMessageOf<EReadError>([&] { closed.Read(buffer, 1); }), "Stream read error");
}

}  // namespace
}  // namespace qs
