#include "platform/web/FieldNameFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/rtl/SysUtils.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

constexpr size_t kMinBits = size_t{1} << 13;
constexpr size_t kMaxBits = size_t{1} << 26;  // 8 MiB
// Fields of a binary body are about 64 bytes long: some 8 bits for each.
constexpr size_t kBytesPerBit = 8;

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325u;
constexpr uint64_t kFnvPrime = 0x100000001B3u;

uint64_t HashStep(uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(UpCase(c))) * kFnvPrime;
}

// The hash of the field's name (the decoded text before its first "="); none when it has none.
std::optional<uint64_t> NameHash(std::string_view field, bool decode) {
  const void* equals = std::memchr(field.data(), '=', field.size());
  const std::string_view before =
      field.substr(0, equals ? static_cast<const char*>(equals) - field.data() : field.size());
  uint64_t hash = kFnvOffset;
  // Most names need no decoding, and memchr tells quickly.
  if (!decode || (std::memchr(before.data(), '%', before.size()) == nullptr &&
                  std::memchr(before.data(), '+', before.size()) == nullptr)) {
    if (equals == nullptr) return std::nullopt;
    for (char c : before) hash = HashStep(hash, c);
    return hash;
  }
  for (size_t pos = 0; pos < field.size();) {
    const char c = HTTPDecodeNext(field, pos);
    if (c == '=') return hash;
    hash = HashStep(hash, c);
  }
  return std::nullopt;
}

// A name sets three bits of one word, so that noting or asking costs one memory access: the
// word from the hash's high half, the bits from its low half mixed.
uint64_t Bits(uint64_t hash) {
  const uint64_t mixed = hash * 0x9E3779B97F4A7C15u;
  return uint64_t{1} << (mixed >> 58) | uint64_t{1} << (mixed >> 52 & 63) |
         uint64_t{1} << (mixed >> 46 & 63);
}

}  // namespace

TFieldNameFilter::TFieldNameFilter(size_t textSize, bool decode) : decode_(decode) {
  const size_t bits =
      std::clamp(std::bit_ceil(std::max<size_t>(textSize / kBytesPerBit, 1)), kMinBits, kMaxBits);
  words_.assign(bits / 64, 0);
}

void TFieldNameFilter::Add(std::string_view field) {
  if (const std::optional<uint64_t> hash = NameHash(field, decode_))
    words_[Word(*hash)] |= Bits(*hash);
}

bool TFieldNameFilter::MayHold(std::string_view name) const {
  uint64_t hash = kFnvOffset;
  for (char c : name) hash = HashStep(hash, c);
  return (words_[Word(hash)] & Bits(hash)) == Bits(hash);
}

size_t TFieldNameFilter::Word(uint64_t hash) const {
  return static_cast<size_t>(hash >> 32) & (words_.size() - 1);
}

}  // namespace qs
