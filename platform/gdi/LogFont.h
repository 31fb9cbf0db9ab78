// The platform's font description and the measures the screen device answers with.
//
//   TLogFont font;
//   font.Height = -13;            // 13 pixels per em, i.e. 10 points at 96 dots per inch
//   font.PixelSize = 40.0 / 3;    // measured at exactly 10 points, as a browser draws them
//   font.Weight = FW_BOLD;
//   font.FaceName = "MS Sans Serif";
#pragma once

#include <cstdint>
#include <string>

namespace qs {

// Font weights on the platform's 0 to 1000 scale.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
// The character set that lets the face decide.
inline constexpr uint8_t DEFAULT_CHARSET = 1;

// A logical font: what a font should be, matched to an installed face when measured.
struct TLogFont {
  // Below zero: minus the character height (the em size) in pixels; above zero: the cell
  // height (ascent plus descent) in pixels; zero: the default size, 12 points.
  int Height = 0;
  // The em size in pixels with its fraction; when above zero the measures are taken at it and
  // Height is not consulted.
  double PixelSize = 0;
  // FW_NORMAL, FW_BOLD or any weight from 1 to 1000; 0 counts as FW_NORMAL.
  int Weight = FW_NORMAL;
  // Slant and decorations; only the slant changes the measures.
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  // Kept for the platform's sake; faces are chosen by name, weight and slant alone.
  uint8_t CharSet = DEFAULT_CHARSET;
  // The family name; names without an installed face fall back to the configured sans-serif.
  std::string FaceName;
};

// A width and a height in pixels.
struct TSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TSize&) const = default;
};

// The metrics of a font at its size, in pixels.
struct TTextMetric {
  // Ascent plus descent: the height of one line of text.
  int Height = 0;
  // From the baseline up to the top of the cell.
  int Ascent = 0;
  // From the baseline down to the bottom of the cell.
  int Descent = 0;
  // Height minus the em size: room for accents inside the cell.
  int InternalLeading = 0;
  // The space the face asks for between lines, outside the cell.
  int ExternalLeading = 0;
  // The face's average character width (at least 1).
  int AveCharWidth = 0;
  // The widest advance of the face (at least 1).
  int MaxCharWidth = 0;
  bool operator==(const TTextMetric&) const = default;
};

}  // namespace qs
