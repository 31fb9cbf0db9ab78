// MulDiv: the platform's 32-bit multiply-divide, used wherever sizes change units.
//
//   MulDiv(12, 72, 96);   // 9: 12 pixels at 96 dots per inch are 9 points
//   MulDiv(10, 720, 254); // 28: 10 millimetres in points
#pragma once

#include <cstdint>

namespace qs {

// number × numerator / denominator with a 64-bit intermediate, rounded to the nearest integer
// (halves away from zero); -1 when the denominator is zero or the result leaves 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

}  // namespace qs
