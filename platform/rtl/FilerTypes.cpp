/*
 * Converts doubles to and from the 10-byte extended floats of the binary component format, and
 * tells how the bytes after a value's type byte are laid out. The two conversions mirror each
 * other and build their bytes by shifting, so the result does not depend on the host's byte order.
 * Nothing here keeps state.
 */
#include "platform/rtl/FilerTypes.h"

#include <cmath>
#include <cstring>

namespace qs {

// An extended float is a sign bit, a 15-bit exponent biased by 16383 and a 64-bit mantissa
// whose top bit is the explicit integer bit.
void DoubleToExtended(double value, uint8_t out[10]) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint16_t sign = static_cast<uint16_t>((bits >> 63) << 15);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mantissa = 0;
  uint16_t biased = 0;
  if (exponent == 0x7FF) {  // infinity or NaN
    biased = 0x7FFF;
    // The fraction moves up 11 bits to sit just below the integer bit, so infinity keeps a zero
    // fraction and a NaN keeps its payload.
    mantissa = (uint64_t{1} << 63) | (fraction << 11);
  } else if (exponent == 0) {
    if (fraction != 0) {  // subnormal double: normalise
      int shift = 0;
      // Shifts until bit 52 is set, which supplies the integer bit a subnormal lacks. A fraction
      // of 1 takes 52 shifts, giving the exponent 1 - 1023 - 52 = -1074. Zero must not get here,
      // as the loop would never end.
      while ((fraction & (uint64_t{1} << 52)) == 0) {
        fraction <<= 1;
        ++shift;
      }
      biased = static_cast<uint16_t>(1 - 1023 - shift + 16383);
      mantissa = fraction << 11;
    }
  } else {
    biased = static_cast<uint16_t>(exponent - 1023 + 16383);
    mantissa = (uint64_t{1} << 63) | (fraction << 11);
  }
  uint16_t top = sign | biased;
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  out[8] = static_cast<uint8_t>(top);
  out[9] = static_cast<uint8_t>(top >> 8);
}

double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= uint64_t{in[i]} << (8 * i);
  uint16_t top = static_cast<uint16_t>(in[8] | (in[9] << 8));
  bool negative = (top & 0x8000) != 0;
  int exponent = top & 0x7FFF;
  double result;
  if (exponent == 0x7FFF) {
    result = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
  } else if (mantissa == 0) {
    result = 0.0;
  } else {
    // The mantissa is taken as a whole number, hence the extra 63: 1.0 is 2^63 scaled by 2^-63.
    // The cast rounds 64 bits to the 53 a double holds.
    result = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  }
  return negative ? -result : result;
}

std::optional<TValueShape> ValueShape(TValueType type) {
  using L = TValueLayout;
  switch (type) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      return TValueShape{L::vlEmpty};
    case TValueType::vaList:
      return TValueShape{L::vlList};
    case TValueType::vaInt8:
      return TValueShape{L::vlFixed, 1};
    case TValueType::vaInt16:
      return TValueShape{L::vlFixed, 2};
    case TValueType::vaInt32:
    case TValueType::vaSingle:
      return TValueShape{L::vlFixed, 4};
    case TValueType::vaExtended:
      return TValueShape{L::vlFixed, 10};
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64:
      return TValueShape{L::vlFixed, 8};
    case TValueType::vaString:
    case TValueType::vaIdent:
      return TValueShape{L::vlShortString};
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      return TValueShape{L::vlCounted, 1};
    case TValueType::vaWString:
      // The count is in two-byte units, so a count of 3 means 6 bytes.
      return TValueShape{L::vlCounted, 2};
    case TValueType::vaSet:
      return TValueShape{L::vlSet};
    case TValueType::vaCollection:
      return TValueShape{L::vlCollection};
  }
  // Reached by a byte that matches no enumerator.
  return std::nullopt;
}

}  // namespace qs
