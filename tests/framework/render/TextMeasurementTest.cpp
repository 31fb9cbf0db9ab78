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
  EXPECT_DOUBLE_EQ(plain.PixelSize, 40.0 / 3);
  EXPECT_EQ(plain.Weight, FW_NORMAL);
  EXPECT_FALSE(plain.Italic);
  EXPECT_FALSE(plain.Underline);
  EXPECT_FALSE(plain.StrikeOut);
  EXPECT_EQ(plain.CharSet, DEFAULT_CHARSET);
  EXPECT_EQ(plain.FaceName, "MS Sans Serif");

  TcxWebFont font;
  font.SetName("Verdana");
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
  EXPECT_DOUBLE_EQ(styled.PixelSize, 24);
  font.Size()->SetValue(13);
  EXPECT_EQ(CreatePlatformFont(font).Height, -13);  // 13 pixels are 10 points are 13 pixels
  EXPECT_DOUBLE_EQ(CreatePlatformFont(font).PixelSize, 13);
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
  TcxWebFont points;
  points.Size()->SetValue(9);
  EXPECT_EQ(GetTextWidth("Upload a file", pixels), GetTextWidth("Upload a file", points));
  // 13 pixels round to 10 points, but the browser draws them at 13 pixels, not 13.33.
  pixels.Size()->SetValue(13);
  EXPECT_LT(GetTextWidth("Second File Uploaded", pixels),
            GetTextWidth("Second File Uploaded", normal));
}

// The widths Chromium draws for captions in the default web font, which it finds as DejaVu
// Sans through fontconfig, rounded up to whole pixels. Measuring at 13 or 14 pixels instead of
// 13.33 or 14.67, or without kerning, misses them.
TEST(TextMeasurementTest, MeasuresAsTheBrowserDraws) {
  struct Case {
    int points;
    bool bold;
    const char* text;
    int width;
  };
  for (const Case& c : {Case{10, false, "Upload a file", 84},          // drawn 83.64
                        Case{10, false, "AVATAR To", 69},              // 68.38
                        Case{10, true, "Second File Uploaded", 163},   // 162.5
                        Case{10, false, "Second File Uploaded", 144},  // 143.19
                        Case{8, false, "Upload a file", 67},           // 66.88
                        Case{11, false, "Upload a file", 92},          // 91.98
                        Case{11, false, "AVATAR To", 76}}) {           // 75.19
    TcxWebFont font;
    font.Size()->SetValue(c.points);
    font.SetBold(c.bold);
    EXPECT_EQ(GetTextWidth(c.text, font), c.width) << c.points << "pt " << c.text;
  }
}

// Line breaks and tabs in a caption are white space the browser collapses: one space between
// words, none at the ends. Spaces stay, as labels write them as no-break spaces.
TEST(TextMeasurementTest, LineBreaksAndTabsAreMeasuredAsTheBrowserCollapsesThem) {
  const TcxWebFont& font = DefaultWebFont();
  const int oneSpace = GetTextWidth("First line Second line", font);
  for (const char* text : {"First line\r\nSecond line", "First line\nSecond line",
                           "First line\rSecond line", "First line\r\n\r\nSecond line",
                           "First line\t\tSecond line", "\r\nFirst line\fSecond line\r\n"})
    EXPECT_EQ(GetTextWidth(text, font), oneSpace) << text;
  EXPECT_EQ(GetTextWidth("First line \r\nSecond line", font),
            GetTextWidth("First line  Second line", font));
  EXPECT_GT(GetTextWidth("First line  Second line", font), oneSpace);
  EXPECT_EQ(GetTextWidth("\r\n", font), 0);
}

}  // namespace
}  // namespace qs
