#include "platform/gdi/FontCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>

#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/MulDiv.h"
#include "platform/rtl/SysUtils.h"

namespace qs::detail {
namespace {

// The size a logical font of height 0 gets.
constexpr int kDefaultPoints = 12;

// Pixel values of any size stay within int, however large the requested font.
int RoundPixels(double value) {
  return static_cast<int>(
      std::clamp(std::round(value), 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// A fractional size is taken as browsers draw it: their font engine (Skia over FreeType) sets
// sizes in 26.6 fixed point, truncated to 1/64 pixel, which makes 13.33 pixels 13.328125. A
// size too large for that stops where logical heights do.
double PixelsPerEm(int height, double pixelSize, const TFaceDesign& design, int pixelsPerInch) {
  if (pixelSize > 0) {
    constexpr double kLargest = -static_cast<double>(std::numeric_limits<int>::min());
    return std::floor(std::min(pixelSize, kLargest) * 64) / 64;
  }
  if (height < 0) return -static_cast<double>(height);
  if (height == 0) return MulDiv(kDefaultPoints, pixelsPerInch, 72);
  int cell = std::max(1, design.Ascender + design.Descender);
  return static_cast<double>(height) * design.UnitsPerEm / cell;
}

// Ascent and descent are rounded on their own, as browsers do for line boxes.
TTextMetric ScaleMetrics(const TFaceDesign& design, double pixelsPerEm) {
  double scale = pixelsPerEm / design.UnitsPerEm;
  TTextMetric m;
  m.Ascent = RoundPixels(design.Ascender * scale);
  m.Descent = RoundPixels(design.Descender * scale);
  // Each part may reach the int maximum, so they are added in 64 bits before clamping.
  int64_t cell = static_cast<int64_t>(m.Ascent) + m.Descent;
  m.Height = static_cast<int>(std::clamp<int64_t>(cell, 1, std::numeric_limits<int>::max()));
  m.InternalLeading = std::max(0, m.Height - RoundPixels(pixelsPerEm));
  m.ExternalLeading = RoundPixels(design.LineGap * scale);
  m.AveCharWidth = std::max(1, RoundPixels(design.AvgCharWidth * scale));
  m.MaxCharWidth = std::max(1, RoundPixels(design.MaxAdvance * scale));
  return m;
}

}  // namespace

size_t TFontCache::Hash::operator()(const KeyView& key) const {
  size_t h = CaseInsensitiveHash{}(key.FaceName);
  for (size_t part : {static_cast<size_t>(key.Height), std::hash<double>{}(key.PixelSize),
                      static_cast<size_t>(key.Weight), static_cast<size_t>(key.Italic)})
    h = h * 1000003u ^ part;
  return h;
}

bool TFontCache::Equal::operator()(const KeyView& a, const KeyView& b) const {
  return a.Height == b.Height && a.PixelSize == b.PixelSize && a.Weight == b.Weight &&
         a.Italic == b.Italic && SameText(a.FaceName, b.FaceName);
}

TFontCache::TFontCache(TFontLibrary& library, int pixelsPerInch)
    : library_(library), pixelsPerInch_(pixelsPerInch) {}

const TFontEntry& TFontCache::Find(const TLogFont& font) {
  int weight = font.Weight == 0 ? FW_NORMAL : std::clamp(font.Weight, 1, 1000);
  // Only a positive finite size is exact; NaN is none, so that every key equals itself.
  bool exact = std::isfinite(font.PixelSize) && font.PixelSize > 0;
  KeyView key{font.FaceName, exact ? 0 : font.Height, exact ? font.PixelSize : 0, weight,
              font.Italic};
  Shard& shard = shards_[Hash{}(key) % kShards];
  {
    std::shared_lock read(shard.mutex);
    if (auto it = shard.entries.find(key); it != shard.entries.end()) return *it->second;
  }
  // Built outside the shard's lock: resolving a face may read a font file.
  std::unique_ptr<TFontEntry> entry = Build(key);
  std::unique_lock write(shard.mutex);
  auto it = shard.entries.find(key);
  if (it == shard.entries.end()) {
    it = shard.entries
             .emplace(
                 Key{std::string(key.FaceName), key.Height, key.PixelSize, key.Weight, key.Italic},
                 std::move(entry))
             .first;
  }
  return *it->second;
}

std::unique_ptr<TFontEntry> TFontCache::Build(const KeyView& key) const {
  auto entry = std::make_unique<TFontEntry>();
  entry->Face = &library_.Resolve(key.FaceName, key.Weight, key.Italic);
  entry->PixelsPerEm =
      PixelsPerEm(key.Height, key.PixelSize, entry->Face->Design(), pixelsPerInch_);
  entry->Metric = ScaleMetrics(entry->Face->Design(), entry->PixelsPerEm);
  return entry;
}

}  // namespace qs::detail
