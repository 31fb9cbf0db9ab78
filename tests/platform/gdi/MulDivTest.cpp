#include "platform/gdi/MulDiv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qs {
namespace {

struct MulDivCase {
  int32_t number, numerator, denominator, expected;
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsToNearestWithHalvesAwayFromZero) {
  const MulDivCase& c = GetParam();
  EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
      << c.number << " * " << c.numerator << " / " << c.denominator;
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTest,
    ::testing::Values(MulDivCase{12, 72, 96, 9},     // 12 pixels at 96 dpi in points
                      MulDivCase{10, 720, 254, 28},  // 10 mm in points (28.35)
                      MulDivCase{10, 96, 72, 13},    // 10 points in pixels (13.33)
                      MulDivCase{1, 1, 2, 1}, MulDivCase{-1, 1, 2, -1}, MulDivCase{3, 1, 2, 2},
                      MulDivCase{-3, 1, 2, -2}, MulDivCase{5, 1, -2, -3}, MulDivCase{-5, -1, 2, 3},
                      MulDivCase{2, 1, 3, 1}, MulDivCase{1, 1, 3, 0},
                      // A 64-bit intermediate: the product leaves 32 bits, the result does not.
                      MulDivCase{kMax, kMax, kMax, kMax},
                      // Failures answer -1, as on the platform.
                      MulDivCase{7, 1, 0, -1}, MulDivCase{kMax, 2, 1, -1}));

}  // namespace
}  // namespace qs
