#include "platform/web/FieldNameFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// What the start of a field tells of its name.
struct TNameHash {
  enum { kHash, kNone, kLong } kind;
  uint64_t hash = 0;
};

// The hash of the field's name (the decoded text before its first "="), read from the field's
// first kNameScanBytes only.
TNameHash NameHash(std::string_view field, bool decode) {
  const std::string_view head = field.substr(0, TFieldNameFilter::kNameScanBytes);
  const auto ranOn = [&] {
    return field.size() > head.size() ? TNameHash{TNameHash::kLong} : TNameHash{TNameHash::kNone};
  };
  const void* equals = std::memchr(head.data(), '=', head.size());
  const std::string_view before =
      head.substr(0, equals ? static_cast<const char*>(equals) - head.data() : head.size());
  uint64_t hash = kFnvOffset;
  // Most names need no decoding, and memchr tells quickly.
  if (!decode || (std::memchr(before.data(), '%', before.size()) == nullptr &&
                  std::memchr(before.data(), '+', before.size()) == nullptr)) {
    if (equals == nullptr) return ranOn();
    for (char c : before) hash = HashStep(hash, c);
    return {TNameHash::kHash, hash};
  }
  for (size_t pos = 0; pos < head.size();) {
    const char c = HTTPDecodeNext(field, pos);
    if (c == '=') return {TNameHash::kHash, hash};
    hash = HashStep(hash, c);
  }
  return ranOn();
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
  const TNameHash name = NameHash(field, decode_);
  if (name.kind == TNameHash::kHash) words_[Word(name.hash)] |= Bits(name.hash);
  longNames_ |= name.kind == TNameHash::kLong;
}

bool TFieldNameFilter::MayHold(std::string_view name) const {
  // A name that ran on decodes to at least a third of the bytes read for it.
  if (longNames_ && name.size() >= kNameScanBytes / 3) return true;
  uint64_t hash = kFnvOffset;
  for (char c : name) hash = HashStep(hash, c);
  return (words_[Word(hash)] & Bits(hash)) == Bits(hash);
}

size_t TFieldNameFilter::Word(uint64_t hash) const {
  return static_cast<size_t>(hash >> 32) & (words_.size() - 1);
}

}  // namespace qs
