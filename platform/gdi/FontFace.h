// Faces behind the screen device's measurements (internal to platform/gdi): the design
// metrics and text advances of one typeface, in font units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qs::detail {

// The vertical and average metrics of a face, in font units.
struct TFaceDesign {
  int UnitsPerEm = 1000;
  // Above the baseline, positive.
  int Ascender = 0;
  // Below the baseline, positive.
  int Descender = 0;
  int LineGap = 0;
  int AvgCharWidth = 0;
  int MaxAdvance = 0;
};

// A typeface. Reading it is safe from any thread.
class TFontFace {
 public:
  // A face of the family with the design metrics.
  TFontFace(std::string family, const TFaceDesign& design)
      : family_(std::move(family)), design_(design) {}
  virtual ~TFontFace() = default;
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  // The installed family name; empty for the fixed metrics.
  const std::string& Family() const { return family_; }
  // The metrics in font units.
  const TFaceDesign& Design() const { return design_; }
  // The advance of the UTF-8 text set on one line, in font units.
  virtual int64_t TextAdvance(std::string_view text) const = 0;

 private:
  std::string family_;
  TFaceDesign design_;
};

// The face measured with when no font can be loaded: every character has the same advance, a
// little wider for bold.
std::unique_ptr<TFontFace> MakeFixedFace(bool bold);

}  // namespace qs::detail
