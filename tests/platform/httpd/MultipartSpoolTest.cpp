// Multipart bodies read as they arrive: file data in unnamed files, the rest in the buffer, and
// the raw body rebuilt from both byte for byte, for random bodies cut into random chunks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>

#include "platform/httpd/RequestBody.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/httpd/RandomMultipart.h"

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::MakeRandomBody;
using test::RandomBody;
using test::Spoil;

// Random or hand-built multipart bodies are fed piecewise to a RequestBody, whose parts and
// rebuilt bytes are then compared with what was sent. Receive does the feeding and finishing,
// Rebuilt reads the raw body back, and FileData reads a part that went to a file of its own. A
// part without a file has its data looked up in the body's Rest. The tests share the fixture's
// directory and its random generator, and Finish has to come before the parts are examined.
class MultipartSpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("quillstead-spool-test-" + std::to_string(getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override {
    // Unnamed files leave no name behind, whatever became of the body.
    EXPECT_TRUE(fs::is_empty(directory_));
    // The check above is an EXPECT, so a failure there still lets this removal run.
    fs::remove_all(directory_);
  }

  // The body fed in random chunks into a multipart body that keeps memoryBytes in memory.
  RequestBody Receive(const std::string& raw, const std::string& boundary, uint64_t memoryBytes,
                      uint64_t memoryFileBytes) {
    RequestBody body(memoryBytes, directory_,
                     {boundary, directory_, random_() % 2 == 0, memoryFileBytes});
    for (size_t at = 0; at < raw.size();) {
      // Chunks run from 1 to 70000 bytes, the last one cut to what is left, so a delimiter or
      // header line may be split at any byte.
      const size_t chunk = std::min<size_t>(raw.size() - at, 1 + random_() % 70000);
      body.Append(std::string_view(raw).substr(at, chunk));
      at += chunk;
    }
    body.Finish();
    return body;
  }

  // The raw body as Read rebuilds it, in random pieces.
  std::string Rebuilt(const RequestBody& body) {
    std::string raw;
    std::string piece;
    // Each read starts where the last one ended, and short reads are fine. The piece holds at
    // least one byte, so a result of 0 can only mean the end of the body.
    for (;;) {
      piece.resize(1 + random_() % 100000);
      const size_t got = body.Read(raw.size(), piece.data(), piece.size());
      if (got == 0) return raw;
      raw.append(piece, 0, got);
    }
  }

  // A single pread at offset 0 must yield the whole part; it leaves the file position alone. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  static std::string FileData(const SpooledPart& part) {
    std::string data(part.size, '\0');
    EXPECT_EQ(::pread(part.file.Handle(), data.data(), data.size(), 0),
              static_cast<ssize_t>(data.size()));
    return data;
  }

  fs::path directory_;
  // The seed is fixed and gtest builds a new fixture for each test, so every test starts from the
  // same sequence and a failing round repeats.
  std::mt19937_64 random_{20261226};
};

TEST_F(MultipartSpoolTest, PartsAreFoundAndTheBodyRebuiltExactly) {
  // The remainders by 3 and by 2 are independent, so 60 rounds meet each of the six pairs of
  // memory bounds ten times.
  for (int round = 0; round < 60; ++round) {
    const RandomBody sent = MakeRandomBody(random_, 3 << 20);
    // Buffers that spool at once, after a while, or never; small files in memory or not.
    const uint64_t memoryBytes = std::array<uint64_t, 3>{0, 1000, 1 << 30}[round % 3];
    const uint64_t memoryFileBytes = round % 2 ? 16 << 10 : 0;
    RequestBody body = Receive(sent.body, sent.boundary, memoryBytes, memoryFileBytes);
    const std::string where = "round " + std::to_string(round);

    ASSERT_EQ(body.Size(), sent.body.size()) << where;
    // View need not be the whole body, only an unbroken beginning of it.
    EXPECT_TRUE(std::string_view(sent.body).starts_with(body.View())) << where;
    EXPECT_EQ(Rebuilt(body), sent.body) << where;

    const MultipartSpool* spool = body.Multipart();
    ASSERT_NE(spool, nullptr);
    EXPECT_TRUE(spool->Complete()) << where;
    // A wrong count must stop the test here, since the loop indexes both lists.
    ASSERT_EQ(spool->Parts().size(), sent.parts.size()) << where;
    for (size_t i = 0; i < sent.parts.size(); ++i) {
      const SpooledPart& got = spool->Parts()[i];
      const test::RandomPart& part = sent.parts[i];
      EXPECT_EQ(got.name, part.name) << where;
      // Both sides are compared as optionals, so a part with an empty file name differs from a
      // field that has none.
      EXPECT_EQ(got.fileName, part.fileName) << where;
      EXPECT_EQ(got.contentType, part.contentType) << where;
      ASSERT_EQ(got.size, part.data.size()) << where;
      // Only file data beyond the memory bound go to files of their own.
      const bool inFile = part.fileName && part.data.size() > memoryFileBytes;
      // The bound is inclusive: with 16 KiB, a file of 16384 bytes stays in memory and one of
      // 16385 gets a file. With a bound of 0, an empty file still gets none.
      ASSERT_EQ(static_cast<bool>(got.file), inFile) << where << " part " << i;
      EXPECT_EQ(inFile ? FileData(got) : std::string(MultipartSpool::Data(got, body.Rest())),
                part.data)
          << where << " part " << i;
    }
  }
}

TEST_F(MultipartSpoolTest, MalformedBodiesAreKeptByteForByte) {
  for (int round = 0; round < 40; ++round) {
    const RandomBody sent = MakeRandomBody(random_, 1 << 20);
    // The cast relies on Spoil having exactly four values, numbered from 0.
    const auto spoil = static_cast<Spoil>(round % 4);
    const std::string raw = test::SpoilBody(random_, sent, spoil);
    // Odd rounds keep nothing in memory, so bodies without an opening delimiter and junk run with
    // 0, cut ones and those with a huge header with 1 MiB.
    RequestBody body = Receive(raw, sent.boundary, round % 2 ? 0 : 1 << 20, 0);
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(body.Size(), raw.size()) << where;
    EXPECT_EQ(Rebuilt(body), raw) << where;
    EXPECT_FALSE(body.Multipart()->Complete()) << where;
    // Whole parts only, each with its data.
    for (const SpooledPart& part : body.Multipart()->Parts()) {
      const std::string data =
          part.file ? FileData(part) : std::string(MultipartSpool::Data(part, body.Rest()));
      // The parts that were sent no longer describe the spoiled body, so the data are only
      // required to occur somewhere in it.
      EXPECT_NE(raw.find(data), std::string::npos) << where;
    }
  }
}

TEST_F(MultipartSpoolTest, AFileOfManyWriteBackStepsIsWrittenOnce) {
  RandomBody sent;
  sent.boundary = "b+oundary";
  std::string data(3 * UnnamedFile::kWriteBackStep + 12345, '\0');
  // Neighbouring bytes differ by 131 or 132 modulo 256, while CR to LF would take 253, so the data
  // cannot contain a delimiter line. The second term tells distant blocks apart: byte 0 is 0, byte
  // 65536 is 15.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + i / 4099);
  const std::string raw =
      "--b+oundary\r\nContent-Disposition: form-data; name=\"FileUpload\"; "
      "filename=\"big\"\r\n\r\n" +
      data + "\r\n--b+oundary--\r\n";
  RequestBody body(1 << 20, directory_, {sent.boundary, directory_, true, 0});
  for (size_t at = 0; at < raw.size(); at += 65536)
    body.Append(std::string_view(raw).substr(at, 65536));
  body.Finish();
  ASSERT_EQ(body.Multipart()->Parts().size(), 1u);
  const SpooledPart& part = body.Multipart()->Parts()[0];
  EXPECT_EQ(FileData(part), data);
  // Nothing but the framing stayed in memory.
  EXPECT_EQ(body.Rest().size(), raw.size() - data.size());
  // View ends after the blank line, where the data left memory; the closing delimiter is in Rest
  // but not in View.
  EXPECT_EQ(body.View(), std::string_view(raw).substr(0, raw.find("\r\n\r\n") + 4));
  EXPECT_EQ(Rebuilt(body), raw);
}

TEST_F(MultipartSpoolTest, FilesBeyondTheBoundStayWithTheRest) {
  std::string raw;
  for (int i = 0; i < 20; ++i) {
    raw += "--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"" + std::to_string(i) +
           "\"\r\n\r\ndata " + std::to_string(i) + "\r\n";
  }
  raw += "--b--\r\n";
  MultipartSettings settings{"b", directory_, false, 0};
  // With a memory bound of 0, size alone would give all twenty parts a file, so only this limit
  // keeps parts 16 to 19 in the rest.
  settings.maxFiles = 16;
  RequestBody body(1 << 20, directory_, settings);
  body.Append(raw);
  body.Finish();
  const std::vector<SpooledPart>& parts = body.Multipart()->Parts();
  ASSERT_EQ(parts.size(), 20u);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(static_cast<bool>(parts[i].file), i < 16) << i;
    EXPECT_EQ(parts[i].file ? FileData(parts[i])
                            : std::string(MultipartSpool::Data(parts[i], body.Rest())),
              "data " + std::to_string(i));
  }
  EXPECT_EQ(Rebuilt(body), raw);
}

TEST_F(MultipartSpoolTest, AFileThatCannotBeMadeIsAnError) {
  // The body's own directory exists and only the one for part files is missing. The constructor
  // stands outside the EXPECT_THROW, so the error has to come from Append, once file data arrive.
  RequestBody body(1 << 20, directory_, {"x", directory_ / "missing", false, 0});
  EXPECT_THROW(
      body.Append("--x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a\"\r\n\r\ndata"),
      EOSError);
}

}  // namespace
}  // namespace qs
