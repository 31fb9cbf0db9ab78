/*
 * Builds a platform font from a web font and asks the screen device how large text comes out in
 * it. The font's size passes through the conversions of Units.h at the screen's resolution, and
 * the text measurements share CreatePlatformFont for that step. Width folds white space before
 * measuring, while height takes the text as given. Nothing is cached here, so each call converts
 * the font and queries the device again.
 */
#include "framework/render/TextMeasurement.h"

#include <algorithm>
#include <string>

#include "framework/render/Fonts.h"
#include "framework/render/Units.h"
#include "platform/gdi/MulDiv.h"
#include "platform/gdi/ScreenDevice.h"

namespace qs {
namespace {

constexpr std::string_view kCollapsible = "\r\n\t\f";

bool IsCollapsible(char c) {
  return kCollapsible.find(c) != std::string_view::npos;
}

// The text as the browser draws it on one line: white space other than spaces collapses into
// one space between words and disappears at the ends of the line.
std::string CollapseWhiteSpace(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (IsCollapsible(c)) {
      // A run merely marks a space as owed, and the next ordinary character writes it:
      // "\tA\r\nB\n" becomes "A B". Nothing is owed while the line is empty, and a space still
      // owed at the end is dropped.
      pending = !line.empty();
      continue;
    }
    if (pending) line += ' ';
    pending = false;
    line += c;
  }
  return line;
}

}  // namespace

int ScreenPixelsPerInch() {
  return ScreenDevice().PixelsPerInch();
}

int CheckBoxWidth() {
  // The bitmap is a sheet of glyphs, four across and three down: a sheet of 52 by 39 pixels gives
  // a glyph of 13 by 13.
  return ScreenDevice().CheckBoxBitmapSize().cx / 4;
}

int CheckBoxHeight() {
  return ScreenDevice().CheckBoxBitmapSize().cy / 3;
}

int GlyphLineHeight(int textHeight) {
  return std::max(CheckBoxWidth() + kCheckBoxGlyphMargin, textHeight);
}

int GetFontSizeInPoints(const TcxWebFontSize& size) {
  return WebUnitToPoints(size.Value(), size.Units(), ScreenPixelsPerInch());
}

TLogFont CreatePlatformFont(const TcxWebFont& font) {
  TLogFont result;
  // A negative height asks GDI for the character height without internal leading. Both steps
  // round: 10 px at 96 dpi is 7.5, so 8 points, then 10.67, so a Height of -11, while PixelSize
  // stays 10.
  result.Height = -MulDiv(GetFontSizeInPoints(*font.Size()), ScreenPixelsPerInch(), 72);
  result.PixelSize =
      WebUnitToPixels(font.Size()->Value(), font.Size()->Units(), ScreenPixelsPerInch());
  result.Weight = font.Bold() ? FW_BOLD : FW_NORMAL;
  result.Italic = font.Italic();
  result.Underline = font.Underline();
  result.StrikeOut = font.Strikeout();
  result.CharSet = DEFAULT_CHARSET;
  result.FaceName = font.Name();
  return result;
}

int GetTextWidth(std::string_view text, const TcxWebFont& font) {
  const TLogFont platformFont = CreatePlatformFont(font);
  // Text with nothing to fold is measured as it stands, which spares building a copy.
  if (text.find_first_of(kCollapsible) == std::string_view::npos)
    return ScreenDevice().GetTextExtentPoint(platformFont, text).cx;
  return ScreenDevice().GetTextExtentPoint(platformFont, CollapseWhiteSpace(text)).cx;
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
