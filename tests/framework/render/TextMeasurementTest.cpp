/*
 * Follows a web font from its declared size to measured text: the size becomes whole points, the
 * points become a pixel height for the platform font, and that font yields widths and heights. The
 * conversions are checked against exact numbers for a 96 dpi screen. Text extents are mostly
 * compared with one another, because glyph widths depend on the installed fonts.
 */
#include "framework/render/TextMeasurement.h"

#include <gtest/gtest.h>

#include "framework/render/Fonts.h"
#include "platform/gdi/ScreenDevice.h"

namespace qs {
namespace {

TEST(TextMeasurementTest, ScreenValuesAtTheDefaultResolution) {
  EXPECT_EQ(ScreenPixelsPerInch(), 96);
  EXPECT_EQ(CheckBoxWidth(), 13);
  EXPECT_EQ(CheckBoxHeight(), 13);
}

TEST(TextMeasurementTest, FontSizesInPoints) {
  struct Case {
    int value;
    TcxWebUnit unit;
    int points;
  };
  // With 72 points to the inch, 12 pixels at 96 dpi are 12 * 72 / 96 = 9 points, and 2 centimeters
  // are 56.69, rounded to 57. Percentages, em and ex have no absolute size here, so their number
  // comes back unchanged.
  for (const Case& c : {Case{12, wuPixels, 9}, Case{10, wuMillimeters, 28}, Case{2, wuPicas, 24},
                        Case{2, wuInches, 144}, Case{2, wuCentimeters, 57}, Case{10, wuPoints, 10},
                        Case{150, wuPercentage, 150}, Case{3, wuEm, 3}, Case{4, wuEx, 4}}) {
    TcxWebFontSize size;
    size.SetValue(c.value);
    size.SetUnits(c.unit);
    EXPECT_EQ(GetFontSizeInPoints(size), c.points) << c.value << WebUnitSuffix(c.unit);
  }
}

TEST(TextMeasurementTest, PlatformFontFollowsTheFont) {
  TLogFont plain = CreatePlatformFont(DefaultWebFont());
  EXPECT_EQ(plain.Height, -13);  // 10 points at 96 dpi are 13.3 pixels
  EXPECT_EQ(plain.Weight, FW_NORMAL);
  EXPECT_FALSE(plain.Italic);
  EXPECT_FALSE(plain.Underline);
  EXPECT_FALSE(plain.StrikeOut);
  EXPECT_EQ(plain.CharSet, DEFAULT_CHARSET);
  EXPECT_EQ(plain.FaceName, "MS Sans Serif");

  TcxWebFont font;
  font.SetName("Verdana");
  // The face name asserted below is the first entry of this list, not the single name set before
  // it.
  TStringList names;
  names.Add("Tahoma");
  names.Add("Verdana");
  font.SetNames(&names);
  font.SetWeight(wfw800);
  font.SetStyle(wfsOblique);
  font.SetDecoration({wfdUnderline, wfdLineThrough});
  font.Size()->SetValue(24);
  font.Size()->SetUnits(wuPixels);
  TLogFont styled = CreatePlatformFont(font);
  EXPECT_EQ(styled.Height, -24);  // 24 pixels are 18 points are 24 pixels
  EXPECT_EQ(styled.Weight, FW_BOLD);
  EXPECT_TRUE(styled.Italic);
  EXPECT_TRUE(styled.Underline);
  EXPECT_TRUE(styled.StrikeOut);
  EXPECT_EQ(styled.FaceName, "Tahoma");
  font.SetWeight(wfwLighter);
  EXPECT_EQ(CreatePlatformFont(font).Weight, FW_NORMAL);
}

TEST(TextMeasurementTest, MeasuresInTheFont) {
  const TcxWebFont& normal = DefaultWebFont();
  TcxWebFont large;
  large.Size()->SetValue(20);
  TcxWebFont bold;
  bold.SetBold(true);

  EXPECT_EQ(GetTextWidth("", normal), 0);
  EXPECT_LT(GetTextWidth("Upload", normal), GetTextWidth("Upload a file", normal));
  EXPECT_LT(GetTextWidth("Upload", normal), GetTextWidth("Upload", large));
  // Equality is allowed because a bold face need not be wider than the normal one.
  EXPECT_GE(GetTextWidth("Upload a file", bold), GetTextWidth("Upload a file", normal));
  EXPECT_LT(GetTextHeight("Wg", normal), GetTextHeight("Wg", large));
  EXPECT_GE(GetTextHeight("Wg", normal), 13);

  // A line of an edit is the text height and a border above and below.
  EXPECT_EQ(GetFontLineHeight(normal), GetTextHeight("Wg", normal) + 2);
  EXPECT_GT(GetAverageCharWidth(normal), 0);
  EXPECT_LT(GetAverageCharWidth(normal), GetAverageCharWidth(large));
  EXPECT_LT(GetAverageCharWidth(normal), GetTextWidth("Upload", normal));

  // Any unit that comes to the same points measures the same.
  TcxWebFont pixels;
  pixels.Size()->SetValue(12);
  pixels.Size()->SetUnits(wuPixels);
  // No unit is set here, so the equality also relies on a new size counting in points: 12 * 72 /
  // 96 = 9.
  TcxWebFont points;
  points.Size()->SetValue(9);
  EXPECT_EQ(GetTextWidth("Upload a file", pixels), GetTextWidth("Upload a file", points));
}

}  // namespace
}  // namespace qs
