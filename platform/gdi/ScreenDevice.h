// The screen device: its resolution, text measurement and the system metrics that controls
// size themselves with.
//
//   TLogFont font;
//   font.Height = -MulDiv(10, ScreenDevice().PixelsPerInch(), 72);  // 10 points
//   font.PixelSize = 10.0 * ScreenDevice().PixelsPerInch() / 72;    // exactly, 13.33 pixels
//   font.FaceName = "MS Sans Serif";                                // falls back to sans-serif
//   TSize size = ScreenDevice().GetTextExtentPoint(font, "Upload");
//
// Font names are matched to installed faces through fontconfig, read with FreeType and text is
// shaped with HarfBuzz, as browsers do: kerning and ligatures apply, advances are unhinted
// (browsers place glyphs at fractional positions) at the font's fractional size, and a text's width
// is rounded up to whole pixels at the end. Without any usable font every face has fixed
// proportions; the first such measurement says so on stderr. All operations are safe from any
// thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/LogFont.h"

namespace qs {

namespace detail {
class TFontLibrary;
class TFontCache;
}  // namespace detail

struct TScreenSettings {
  // Dots per inch of the screen, above zero: sizes in points become pixels with it.
  int PixelsPerInch = 96;
  // A fontconfig configuration file to match font names with; empty uses the system's.
  std::string FontConfigFile;
};

class TScreenDevice {
 public:
  // Loads the font configuration; raises EAssertionFailed for a resolution of zero or less.
  explicit TScreenDevice(const TScreenSettings& settings = {});
  ~TScreenDevice();
  TScreenDevice(const TScreenDevice&) = delete;
  TScreenDevice& operator=(const TScreenDevice&) = delete;

  // The vertical resolution in dots per inch.
  int PixelsPerInch() const { return pixelsPerInch_; }
  // The extent of the text on one line in the font: its shaped advance width and the font's
  // height. Every character counts, control characters too (as the face's missing glyph).
  TSize GetTextExtentPoint(const TLogFont& font, std::string_view text) const;
  // The metrics of the font at its size.
  TTextMetric GetTextMetrics(const TLogFont& font) const;
  // The family of the installed face that measures the font; empty with fixed metrics.
  std::string GetTextFace(const TLogFont& font) const;
  // The height of a window border, in pixels.
  int BorderHeight() const { return 1; }
  // The size of the combined check-box image: 4 columns and 3 rows of check-box glyphs.
  TSize CheckBoxBitmapSize() const;

 private:
  int pixelsPerInch_;
  std::unique_ptr<detail::TFontLibrary> library_;
  std::unique_ptr<detail::TFontCache> cache_;
};

// The process-wide screen device, created on first use with the settings given to
// InitializeScreenDevice, or with the defaults.
TScreenDevice& ScreenDevice();
// Creates the process-wide screen device with these settings; raises EInvalidOperation
// "The screen device is already in use" once it exists.
void InitializeScreenDevice(const TScreenSettings& settings);

}  // namespace qs
