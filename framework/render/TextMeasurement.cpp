/*
 * Measures text with the GDI metrics of the screen device. A web font is first turned into a
 * platform font, its size going through whole points, and the device then reports the extents or
 * metrics of that font.
 */
#include "framework/render/TextMeasurement.h"

#include "framework/render/Fonts.h"
#include "framework/render/Units.h"
#include "platform/gdi/MulDiv.h"
#include "platform/gdi/ScreenDevice.h"

namespace qs {

int ScreenPixelsPerInch() {
  return ScreenDevice().PixelsPerInch();
}

int CheckBoxWidth() {
  // The system bitmap is a grid of glyphs, four across and three down: 52 by 39 pixels gives a
  // glyph of 13 by 13.
  return ScreenDevice().CheckBoxBitmapSize().cx / 4;
}

int CheckBoxHeight() {
  return ScreenDevice().CheckBoxBitmapSize().cy / 3;
}

int GetFontSizeInPoints(const TcxWebFontSize& size) {
  return WebUnitToPoints(size.Value(), size.Units(), ScreenPixelsPerInch());
}

TLogFont CreatePlatformFont(const TcxWebFont& font) {
  TLogFont result;
  // A negative height asks GDI for the character height without internal leading: 12 points at 96
  // dots per inch give -16.
  result.Height = -MulDiv(GetFontSizeInPoints(*font.Size()), ScreenPixelsPerInch(), 72);
  result.Weight = font.Bold() ? FW_BOLD : FW_NORMAL;
  result.Italic = font.Italic();
  result.Underline = font.Underline();
  result.StrikeOut = font.Strikeout();
  result.CharSet = DEFAULT_CHARSET;
  result.FaceName = font.Name();
  return result;
}

int GetTextWidth(std::string_view text, const TcxWebFont& font) {
  return ScreenDevice().GetTextExtentPoint(CreatePlatformFont(font), text).cx;
}

int GetTextHeight(std::string_view text, const TcxWebFont& font) {
  return ScreenDevice().GetTextExtentPoint(CreatePlatformFont(font), text).cy;
}

int GetFontLineHeight(const TcxWebFont& font) {
  const TScreenDevice& screen = ScreenDevice();
  return screen.GetTextMetrics(CreatePlatformFont(font)).Height + 2 * screen.BorderHeight();
}

int GetAverageCharWidth(const TcxWebFont& font) {
  return ScreenDevice().GetTextMetrics(CreatePlatformFont(font)).AveCharWidth;
}

}  // namespace qs
