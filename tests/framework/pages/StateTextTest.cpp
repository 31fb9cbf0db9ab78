// The state text: the framework's base64 variant in blocks of 768 bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/pages/StateText.h"
#include "framework/pages/WebFiler.h"
#include "platform/rtl/Streams.h"

namespace qs::test {
namespace {

std::string Encode(const std::string& bytes) {
  TStringStream patch(bytes);
  return TcxWebFiler::StaticClass().Encode(patch);
}

std::string Decode(std::string_view text) {
  TStringStream patch;
  TcxWebFiler::StaticClass().Decode(text, patch);
  return patch.DataString();
}

std::string RandomBytes(size_t count, std::mt19937& random) {
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(StateTextTest, EncodesTheExamplesLeastSignificantDigitFirst) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"abc", "hJ2Y"},
      {"ab", "hJG="},
      {"a", "hB=="},
      {"", ""},
      // A patch of one delete record of 9 bytes at design position 300.
      {std::string("\x01\x2C\x01\x00\x00\x09\x00", 7), "BwSAAAQCAA=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.bytes), c.text);
    EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
  }
}

TEST(StateTextTest, EndsEveryFullBlockOf768BytesWithALineBreak) {
  std::mt19937 random(768);
  std::string block = RandomBytes(768, random);

  std::string text = Encode(block);
  ASSERT_EQ(text.size(), 1026u);
  EXPECT_EQ(text.substr(1024), "\r\n");
  EXPECT_EQ(text.substr(0, 1024).find_first_of("=\r\n"), std::string::npos);

  std::string longer = Encode(block + "a");
  ASSERT_EQ(longer.size(), 1030u);
  EXPECT_EQ(longer.substr(0, 1026), text);
  EXPECT_EQ(longer.substr(1026), "hB==");

  EXPECT_EQ(Decode(text), block);
  EXPECT_EQ(Decode(longer), block + "a");
}

TEST(StateTextTest, RoundTripsEveryLengthAcrossSeveralBlocks) {
  std::mt19937 random(7);
  for (size_t size = 0; size <= 2400; size += (size < 10 ? 1 : 97)) {
    std::string bytes = RandomBytes(size, random);
    std::string text = Encode(bytes);
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4 + size / 768 * 2) << size;
    EXPECT_EQ(Decode(text), bytes) << size;
  }
}

TEST(StateTextTest, EncodesFromTheStreamPosition) {
  TStringStream patch("xxabc");
  patch.SetPosition(2);
  EXPECT_EQ(TcxWebFiler::StaticClass().Encode(patch), "hJ2Y");
}

TEST(StateTextTest, CharactersOutsideTheAlphabetAreDigit64) {
  // 'h' is digit 33; digit 64 in the second place adds 64 * 64 = 4096, which leaves the low
  // byte at 33.
  EXPECT_EQ(Decode("h\xC3"), "\x21");
  EXPECT_EQ(Decode("h*"), "\x21");
  // Digits are summed, so digit 64 carries: 64 + 33 * 64 = 0x880.
  EXPECT_EQ(Decode("=h"), "\x80");
  // Three digits 64 after 'A': 64 * (64 + 4096 + 262144) = 0x1041000, low bytes 00 10 04.
  EXPECT_EQ(Decode("A\xFF\x80~"), std::string("\x00\x10\x04", 3));
}

TEST(StateTextTest, DecodesDamagedTextToBytesWithoutError) {
  // Each padding character starts a group of its own that yields nothing, so a group after
  // padding in the middle takes that padding as its first digit; a lone character yields
  // nothing; the two characters after a full block are skipped whatever they are.
  EXPECT_EQ(Decode("hB==hJ2Y"), "a\x80\x98\xD8");
  EXPECT_EQ(Decode("h"), "");
  EXPECT_EQ(Decode("===="), "");
  std::string block(1024, 'A');
  EXPECT_EQ(Decode(block + "hJ2Y"), std::string(768, '\0') + "6");
  EXPECT_EQ(Decode(block + "xyhJ2Y"), std::string(768, '\0') + "abc");
}

}  // namespace
}  // namespace qs::test
