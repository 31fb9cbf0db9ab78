// The vocabulary of the binary component format: value types, filer flags, the signature,
// and the 10-byte extended float.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

// The type byte that starts every value of the binary component format.
enum class TValueType : uint8_t {
  vaNull = 0,  // also the end of a list
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};
inline constexpr uint8_t kLastValueType = 20;

// Deeper nesting of values and components than any design needs; readers refuse it, so that
// damaged input cannot exhaust the stack.
inline constexpr int kMaxValueNesting = 200;

// True for the four integer value types.
inline bool IsIntegerType(TValueType t) {
  return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
         t == TValueType::vaInt64;
}

// How the bytes after a value's type byte are laid out: what readers go by that pass over a
// value without reading it.
enum class TValueLayout : uint8_t {
  vlEmpty,        // nothing follows
  vlFixed,        // `unit` bytes
  vlShortString,  // a length byte, then that many bytes
  vlCounted,      // a 4-byte count, then that many units of `unit` bytes
  vlList,         // values up to an end marker
  vlSet,          // short strings up to an empty one
  vlCollection,   // items (an optional order value and a property list) up to an end marker
};
struct TValueShape {
  TValueLayout layout;
  uint8_t unit = 0;
};
// The shape of values of that type; nothing for a byte that is no value type.
std::optional<TValueShape> ValueShape(TValueType type);

// Flags of a component's optional prefix byte (high four bits set, flags in the low four).
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

inline constexpr std::string_view kFilerSignature = "TPF0";

// Converts between a double and the 10-byte little-endian extended float of the format.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

}  // namespace qs
