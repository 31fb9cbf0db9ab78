#include "platform/gdi/FontFace.h"

#include "platform/rtl/Unicode.h"

namespace qs::detail {

int64_t TFontFace::TextAdvance(std::string_view text) const {
  int64_t total = 0;
  for (size_t i = 0; i < text.size();) total += Advance(DecodeUtf8(text, i));
  return total;
}

namespace {

// Proportions of a common sans-serif face on a 1000-unit em, so that fixed metrics still
// size controls about as a browser would. Every character advances by the average width.
constexpr TFaceDesign FixedDesign(bool bold) {
  return TFaceDesign{1000, 905, 212, 33, bold ? 600 : 550, 1000};
}

class TFixedFace final : public TFontFace {
 public:
  explicit TFixedFace(bool bold) : TFontFace("", FixedDesign(bold)) {}

 protected:
  int Advance(char32_t) const override { return Design().AvgCharWidth; }
};

}  // namespace

std::unique_ptr<TFontFace> MakeFixedFace(bool bold) {
  return std::make_unique<TFixedFace>(bold);
}

}  // namespace qs::detail
