// Server-side text measurement on the screen device, so that controls size themselves as the
// browser will draw them.
//
//   int width = GetTextWidth("Upload", DefaultWebFont());
//   int rows = (height - border) / GetFontLineHeight(font);
#pragma once

#include <string_view>

#include "platform/gdi/LogFont.h"

namespace qs {

class TcxWebFont;
class TcxWebFontSize;

// The screen's vertical resolution in dots per inch.
int ScreenPixelsPerInch();
// The size of the system's check-box glyph, in pixels.
int CheckBoxWidth();
int CheckBoxHeight();
// The pixels a check-box or radio glyph takes around itself on its line.
inline constexpr int kCheckBoxGlyphMargin = 10;
// The height of a line that starts with a check-box or radio glyph: the glyph with its margin,
// or the text beside it when that is higher.
int GlyphLineHeight(int textHeight);

// The size in points: points, em, ex and percentages give the value itself.
int GetFontSizeInPoints(const TcxWebFontSize& size);
// The platform font for the font: height minus its size in pixels (rounded through points),
// the exact pixel size the browser draws it at (measurements use this one), bold or normal
// weight, italic, underline and strike-out as the font has them, face Name.
TLogFont CreatePlatformFont(const TcxWebFont& font);
// The width and height of the text on one line in the font, in pixels, as a browser lays the
// text out: a run of line breaks (CR, LF, CR LF), tabs or form feeds is one space, and none at
// either end of the text; spaces are measured as written, since labels write them unbroken.
int GetTextWidth(std::string_view text, const TcxWebFont& font);
int GetTextHeight(std::string_view text, const TcxWebFont& font);
// The height of one line of an edit: the font's height plus twice the border height.
int GetFontLineHeight(const TcxWebFont& font);
// The font's average character width, in pixels.
int GetAverageCharWidth(const TcxWebFont& font);

}  // namespace qs
