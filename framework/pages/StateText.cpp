#include "framework/pages/StateText.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/rtl/Streams.h"

namespace qs {
namespace {

constexpr size_t kBlockBytes = 768;
constexpr size_t kBlockChars = 1024;
constexpr std::string_view kLineBreak = "\r\n";
constexpr uint8_t kNoDigit = 64;

// Fills the block as far as the stream allows: a short read must not end a block early, or a
// line break would land in the wrong place.
size_t ReadBlock(TStream& bytes, uint8_t* block) {
  size_t filled = 0;
  while (filled < kBlockBytes) {
    size_t n = bytes.Read(block + filled, kBlockBytes - filled);
    if (n == 0) break;
    filled += n;
  }
  return filled;
}

void EncodeGroup(const uint8_t* group, size_t count, std::string& text) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= uint32_t{group[i]} << (8 * i);
  for (size_t i = 0; i < 4; ++i) {
    text += i <= count ? kStateTextAlphabet[(value >> (6 * i)) & 63] : '=';
  }
}

const std::array<uint8_t, 256>& DigitTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t;
    t.fill(kNoDigit);
    for (size_t i = 0; i < kStateTextAlphabet.size(); ++i)
      t[static_cast<unsigned char>(kStateTextAlphabet[i])] = static_cast<uint8_t>(i);
    return t;
  }();
  return table;
}

void DecodeBlock(std::string_view block, std::string& bytes) {
  const std::array<uint8_t, 256>& digit = DigitTable();
  size_t i = 0;
  while (i < block.size()) {
    // A group is its first character and up to three more, up to a padding character, which
    // then starts a group of its own that yields nothing. The digits are summed: digit 64 of
    // a character outside the alphabet carries into the next place.
    uint32_t value = digit[static_cast<unsigned char>(block[i++])];
    size_t taken = 1;
    for (; taken < 4 && i < block.size() && block[i] != '='; ++taken, ++i)
      value += uint32_t{digit[static_cast<unsigned char>(block[i])]} << (6 * taken);
    for (size_t k = 0; k + 1 < taken; ++k) bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
  }
}

}  // namespace

std::string EncodeStateText(TStream& bytes) {
  std::string text;
  std::array<uint8_t, kBlockBytes> block;
  for (;;) {
    size_t count = ReadBlock(bytes, block.data());
    if (count == 0) break;
    for (size_t i = 0; i < count; i += 3)
      EncodeGroup(&block[i], std::min<size_t>(3, count - i), text);
    if (count < kBlockBytes) break;
    text += kLineBreak;
  }
  return text;
}

void DecodeStateText(std::string_view text, TStream& bytes) {
  std::string decoded;
  decoded.reserve(text.size() / 4 * 3 + 3);
  size_t pos = 0;
  while (pos < text.size()) {
    std::string_view block = text.substr(pos, kBlockChars);
    DecodeBlock(block, decoded);
    pos += block.size();
    if (block.size() == kBlockChars) pos += kLineBreak.size();
  }
  bytes.WriteBuffer(decoded);
}

}  // namespace qs
