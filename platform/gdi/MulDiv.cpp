#include "platform/gdi/MulDiv.h"

#include <limits>

namespace qs {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
  // Halves round away from zero: move the product away from zero by half the divisor, then
  // let the division truncate towards zero.
  int64_t quotient = (product + (product < 0 ? -half : half)) / denominator;
  if (quotient > std::numeric_limits<int32_t>::max() ||
      quotient < std::numeric_limits<int32_t>::min())
    return -1;
  return static_cast<int32_t>(quotient);
}

}  // namespace qs
