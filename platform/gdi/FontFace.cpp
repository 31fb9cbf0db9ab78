#include "platform/gdi/FontFace.h"

#include "platform/rtl/Unicode.h"

namespace qs::detail {
namespace {

// Proportions of a common sans-serif face on a 1000-unit em, so that fixed metrics still
// size controls about as a browser would. Every character advances by the average width.
constexpr TFaceDesign FixedDesign(bool bold) {
  return TFaceDesign{1000, 905, 212, 33, bold ? 600 : 550, 1000};
}

class TFixedFace final : public TFontFace {
 public:
  explicit TFixedFace(bool bold) : TFontFace("", FixedDesign(bold)) {}

  int64_t TextAdvance(std::string_view text) const override {
    int64_t characters = 0;
    for (size_t i = 0; i < text.size(); ++characters) DecodeUtf8(text, i);
    return characters * Design().AvgCharWidth;
  }
};

}  // namespace

std::unique_ptr<TFontFace> MakeFixedFace(bool bold) {
  return std::make_unique<TFixedFace>(bold);
}

}  // namespace qs::detail
