/*
 * Provides rounding, sign, root, random number and radix functions for scripts. Abs, Int, Fix and
 * Round go through KeepingType, which picks a whole-number or floating-point operation by the
 * argument's subtype and wraps the result to match. Rnd and Randomize share one generator state
 * per thread, so the numbers a call gets depend on earlier calls on that thread.
 */
#include <bit>
#include <cmath>
#include <random>

#include "platform/rtl/DateTime.h"
#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;
using Args = std::span<OleVariant>;

// Applies `f` keeping the numeric subtype: integers, Currency, Single and Date stay what they
// are, strings become Double, Empty an Integer 0, Null stays Null.
template <class IntegerFn, class FloatFn>
OleVariant KeepingType(const OleVariant& value, IntegerFn onInteger, FloatFn onFloat) {
  OleVariant v = DefaultValue(value);
  switch (v.Type()) {
    case vtNull:
      return v;
    case vtEmpty:
      return OleVariant::Smallint(0);
    case vtBoolean:
    case vtSmallint:
      return onInteger(v.IntegerPart(), vtSmallint);
    case vtByte:
      return onInteger(v.IntegerPart(), vtByte);
    case vtInteger:
      return onInteger(v.IntegerPart(), vtInteger);
    // Currency is held in ten-thousandths: Int of 2.5 takes 25000 to 2.5, floors it to 2 and
    // stores 20000.
    case vtCurrency:
      return OleVariant::FromCurrency(
          Currency{std::llround(onFloat(v.IntegerPart() / 10000.0) * 10000)});
    case vtSingle:
      return OleVariant::Single(static_cast<float>(onFloat(v.FloatPart())));
    case vtDate:
      return OleVariant::Date(onFloat(v.FloatPart()));
    default:
      return OleVariant(onFloat(ToVBDouble(v)));
  }
}

// Widens a result that no longer fits its subtype: Abs of the Integer -32768 becomes the Long
// 32768, and Abs of the Long -2147483648 becomes a Double. A Byte is not checked, so the value
// must already be within 0 to 255.
OleVariant Integer(int64_t value, TOleVarType type) {
  if (type == vtByte) return OleVariant::Byte(static_cast<uint8_t>(value));
  if (type == vtSmallint && value >= INT16_MIN && value <= INT16_MAX)
    return OleVariant::Smallint(static_cast<int16_t>(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return OleVariant(static_cast<int32_t>(value));
  return OleVariant(static_cast<double>(value));
}

OleVariant Abs(Args a) {
  return KeepingType(
      a[0], [](int64_t n, TOleVarType type) { return Integer(n < 0 ? -n : n, type); },
      [](double x) { return std::fabs(x); });
}

// Whole numbers have nothing to round, so Int, Fix and Round pass them through here.
OleVariant Unchanged(int64_t n, TOleVarType type) {
  return Integer(n, type);
}

// Rounds down, so -2.5 gives -3, where Fix gives -2.
OleVariant Int(Args a) {
  return KeepingType(a[0], Unchanged, [](double x) { return std::floor(x); });
}

OleVariant Fix(Args a) {
  return KeepingType(a[0], Unchanged, [](double x) { return std::trunc(x); });
}

// Halves go to the even neighbour: Round(2.5) is 2 and Round(0.125, 2) is 0.12. When the scale is
// too large for a finite product, the number comes back as it was.
OleVariant Round(Args a) {
  int32_t digits = OptionalLong(a, 1, 0);
  if (digits < 0) RaiseRuntime(m::kInvalidCall);
  double scale = std::pow(10.0, digits);
  return KeepingType(a[0], Unchanged, [scale](double x) {
    double scaled = x * scale;
    return std::isfinite(scaled) ? RoundHalfEven(scaled) / scale : x;
  });
}

OleVariant Sgn(Args a) {
  double x = ToVBDouble(a[0]);
  return OleVariant::Smallint(static_cast<int16_t>((x > 0) - (x < 0)));
}

OleVariant Sqr(Args a) {
  double x = ToVBDouble(a[0]);
  if (x < 0) RaiseRuntime(m::kInvalidCall);
  return OleVariant(std::sqrt(x));
}

// The language's generator: 24 bits of state, one per thread, started from a random seed so
// that no visitor can predict another's numbers.
struct RandomState {
  uint32_t seed = std::random_device{}() & 0xFFFFFF;
  // The product may wrap at 32 bits without harm, because only the low 24 bits are kept.
  uint32_t Next() { return seed = (seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF; }
};

RandomState& Generator() {
  thread_local RandomState state;
  return state;
}

// Divides by 2^24. A 24-bit seed fits a float exactly, so the result stays below 1.
float AsFraction(uint32_t seed) {
  return static_cast<float>(seed) / 16777216.0f;
}

// Zero repeats the last number without a step. A negative argument sets the seed and then steps; a
// positive or missing one just steps.
OleVariant Rnd(Args a) {
  RandomState& g = Generator();
  if (!IsMissing(a, 0)) {
    float n = ToVBSingle(a[0]);
    if (n == 0) return OleVariant::Single(AsFraction(g.seed));
    if (n < 0) {  // the same number for the same argument
      uint32_t bits = std::bit_cast<uint32_t>(n);
      // Folds the sign and exponent bits into the low 24 bits, which would otherwise lose the top
      // byte.
      g.seed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
  }
  return OleVariant::Single(AsFraction(g.Next()));
}

OleVariant Randomize(Args a) {
  RandomState& g = Generator();
  // Without an argument the seed comes from the seconds since midnight.
  double n = IsMissing(a, 0) ? std::fmod(Now(), 1.0) * 86400 : ToVBDouble(a[0]);
  uint64_t bits = std::bit_cast<uint64_t>(n);
  uint32_t mixed = static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
  // Replaces only the upper 16 bits of the state. The low byte survives from before, so the same
  // argument need not restart the same sequence.
  g.seed = (g.seed & 0xFF) | (((mixed ^ (mixed >> 16)) & 0xFFFF) << 8);
  return OleVariant();
}

// Hex and Oct: Integers and Bytes in 16 bits, other numbers as a Long in 32.
OleVariant InRadix(Args a, int bitsPerDigit) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  TOleVarType type = a[0].Type();
  uint32_t bits = static_cast<uint32_t>(ToVBLong(a[0]));
  // Cuts off the sign extension: an Integer -1 prints as FFFF, a Long -1 as FFFFFFFF.
  if (type == vtSmallint || type == vtByte || type == vtBoolean || type == vtEmpty) bits &= 0xFFFF;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // The test comes last so that 0 still yields one digit. Digits come out lowest first and go in
  // at the front: Oct(8) puts down 0, then 1, giving "10".
  do {
    digits.insert(digits.begin(), kDigits[bits & ((1u << bitsPerDigit) - 1)]);
    bits >>= bitsPerDigit;
  } while (bits != 0);
  return OleVariant(digits);
}

OleVariant Hex(Args a) {
  return InRadix(a, 4);
}

OleVariant Oct(Args a) {
  return InRadix(a, 3);
}

constexpr VBBuiltin kBuiltins[] = {
    {"Abs", 1, 1, Abs}, {"Int", 1, 1, Int}, {"Fix", 1, 1, Fix}, {"Round", 1, 2, Round},
    {"Sgn", 1, 1, Sgn}, {"Sqr", 1, 1, Sqr}, {"Rnd", 0, 1, Rnd}, {"Randomize", 0, 1, Randomize},
    {"Hex", 1, 1, Hex}, {"Oct", 1, 1, Oct},
};

}  // namespace

std::span<const VBBuiltin> MathBuiltins() {
  return kBuiltins;
}

}  // namespace qs::vbscript
