/*
 * Pins down how a length with a web unit becomes CSS text, whole points and fractional pixels. The
 * point conversion runs as a parameterised test over a table of cases, while the pixel conversion
 * loops over a table of its own. Both tables count 72 points to the inch and convert between
 * pixels and points by the dots per inch given with the case. Em, ex and percentage numbers are
 * taken as points.
 */
#include "framework/render/Units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

TEST(WebUnitTest, SuffixesAreTheCssUnits) {
  std::vector<std::string> suffixes;
  // The order here has to match the expected list below, since the suffixes are compared by
  // position.
  for (TcxWebUnit unit : {wuCentimeters, wuEm, wuEx, wuInches, wuMillimeters, wuPercentage, wuPicas,
                          wuPixels, wuPoints})
    suffixes.push_back(WebUnitSuffix(unit));
  EXPECT_EQ(suffixes,
            (std::vector<std::string>{"cm", "em", "ex", "in", "mm", "%", "pc", "px", "pt"}));
  EXPECT_EQ(EnumTypeInfo(wuPoints).Names[wuPoints], "wuPoints");
}

struct PointsCase {
  int value;
  TcxWebUnit unit;
  int pixelsPerInch;
  // The expected result to the nearest whole point: 13 pixels at 96 dpi are 13 * 72 / 96 = 9.75,
  // so 10.
  int points;
};

class WebUnitToPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(WebUnitToPointsTest, ConvertsWithRoundedDivisions) {
  const PointsCase& c = GetParam();
  EXPECT_EQ(WebUnitToPoints(c.value, c.unit, c.pixelsPerInch), c.points)
      << c.value << WebUnitSuffix(c.unit) << " at " << c.pixelsPerInch << " dpi";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebUnitToPointsTest,
    ::testing::Values(PointsCase{12, wuPixels, 96, 9},        // 12 pixels at 96 dpi
                      PointsCase{13, wuPixels, 96, 10},       // 9.75
                      PointsCase{10, wuPixels, 120, 6},       // 6.0
                      PointsCase{11, wuPixels, 120, 7},       // 6.6
                      PointsCase{10, wuMillimeters, 96, 28},  // 28.35
                      PointsCase{2, wuCentimeters, 96, 57},   // 56.69
                      PointsCase{1, wuCentimeters, 96, 28},   // 28.35
                      PointsCase{2, wuPicas, 96, 24}, PointsCase{3, wuInches, 96, 216},
                      PointsCase{10, wuPoints, 96, 10}, PointsCase{2, wuEm, 96, 2},
                      PointsCase{3, wuEx, 96, 3}, PointsCase{150, wuPercentage, 96, 150},
                      // Beyond 32 bits the platform's multiply-divide answers -1.
                      PointsCase{100000000, wuInches, 96, -1}));

// Font sizes as a browser resolves them: unrounded, so that 10 points are 13.33 pixels.
TEST(WebUnitToPixelsTest, ConvertsWithoutRounding) {
  struct Case {
    int value;
    TcxWebUnit unit;
    int pixelsPerInch;
    double pixels;
  };
  // Points scale by the dpi: 11 points at 120 dpi are 11 * 120 / 72 = 55 / 3 pixels. Pixels stay
  // as they are at either dpi, and 150 percent counts as 150 points, which is 200 pixels at 96
  // dpi.
  for (const Case& c :
       {Case{10, wuPoints, 96, 40.0 / 3}, Case{8, wuPoints, 96, 32.0 / 3},
        Case{11, wuPoints, 120, 55.0 / 3}, Case{13, wuPixels, 96, 13}, Case{13, wuPixels, 120, 13},
        Case{1, wuInches, 96, 96}, Case{1, wuCentimeters, 96, 96 / 2.54},
        Case{10, wuMillimeters, 96, 96 / 2.54}, Case{2, wuPicas, 96, 32}, Case{3, wuEm, 96, 4},
        Case{3, wuEx, 96, 4}, Case{150, wuPercentage, 96, 200}}) {
    EXPECT_DOUBLE_EQ(WebUnitToPixels(c.value, c.unit, c.pixelsPerInch), c.pixels)
        << c.value << WebUnitSuffix(c.unit) << " at " << c.pixelsPerInch << " dpi";
  }
}

}  // namespace
}  // namespace qs
