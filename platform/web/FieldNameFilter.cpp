#include "platform/web/FieldNameFilter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

constexpr size_t kMinBits = size_t{1} << 13;
constexpr size_t kMaxBits = size_t{1} << 26;  // 8 MiB
constexpr size_t kBitsPerField = 8;
constexpr int kProbes = 3;

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325u;
constexpr uint64_t kFnvPrime = 0x100000001B3u;

uint64_t HashStep(uint64_t hash, char c) {
  // Upper case, as CompareText compares.
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return (hash ^ static_cast<unsigned char>(upper)) * kFnvPrime;
}

// The hash of the field's name (the decoded text before its first "="); none when it has none.
std::optional<uint64_t> NameHash(std::string_view field, bool decode) {
  // Most fields of a binary body hold neither byte, and memchr tells quickly.
  if (std::memchr(field.data(), '=', field.size()) == nullptr &&
      (!decode || std::memchr(field.data(), '%', field.size()) == nullptr))
    return std::nullopt;
  uint64_t hash = kFnvOffset;
  for (size_t pos = 0; pos < field.size();) {
    const char c = decode ? HTTPDecodeNext(field, pos) : field[pos++];
    if (c == '=') return hash;
    hash = HashStep(hash, c);
  }
  return std::nullopt;
}

// The probes' bit numbers derive from two halves of the hash.
uint64_t Probe(uint64_t hash, int i) {
  const uint64_t second = (hash >> 32 | hash << 32) * 0x9E3779B97F4A7C15u | 1;
  return hash + static_cast<uint64_t>(i) * second;
}

}  // namespace

TFieldNameFilter::TFieldNameFilter(const THTTPFieldScanner& scanner, size_t fieldCount,
                                   bool decode) {
  const size_t bits =
      std::clamp(std::bit_ceil(std::max<size_t>(fieldCount, 1) * kBitsPerField), kMinBits, kMaxBits);
  bits_.assign(bits / 64, 0);
  mask_ = bits - 1;
  for (size_t pos = 0;;) {
    const std::optional<std::string_view> field = scanner.Next(pos);
    if (!field) break;
    if (const std::optional<uint64_t> hash = NameHash(*field, decode)) Add(*hash);
  }
}

void TFieldNameFilter::Add(uint64_t hash) {
  for (int i = 0; i < kProbes; ++i) {
    const uint64_t bit = Probe(hash, i) & mask_;
    bits_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
}

bool TFieldNameFilter::MayHold(std::string_view name) const {
  uint64_t hash = kFnvOffset;
  for (char c : name) hash = HashStep(hash, c);
  for (int i = 0; i < kProbes; ++i) {
    const uint64_t bit = Probe(hash, i) & mask_;
    if ((bits_[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return false;
  }
  return true;
}

}  // namespace qs
