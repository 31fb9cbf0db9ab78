#include "platform/gdi/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace qs::detail {
namespace {

constexpr char32_t kCodePoints = 0x110000;
constexpr char32_t kPageSize = 256;

// Advances are read in pages of 256 code points on first use. A page, once published through
// its atomic pointer, never changes, so measuring reads without a lock; only the first use of
// a page takes the face's lock, which also keeps FreeType's face object to one thread.
class TFreeTypeFace final : public TFontFace {
 public:
  TFreeTypeFace(FT_Face face, std::string family, const TFaceDesign& design)
      : TFontFace(std::move(family), design), face_(face) {
    for (auto& page : pages_) page.store(nullptr, std::memory_order_relaxed);
  }
  ~TFreeTypeFace() override { FT_Done_Face(face_); }

 protected:
  int Advance(char32_t codePoint) const override {
    if (codePoint >= kCodePoints) codePoint = 0xFFFD;
    const Page* page = pages_[codePoint / kPageSize].load(std::memory_order_acquire);
    if (page == nullptr) page = LoadPage(codePoint / kPageSize);
    return (*page)[codePoint % kPageSize];
  }

 private:
  using Page = std::array<int, kPageSize>;

  const Page* LoadPage(char32_t index) const {
    std::lock_guard lock(mutex_);
    const Page* page = pages_[index].load(std::memory_order_acquire);
    if (page != nullptr) return page;
    auto& owned = ownedPages_[index];
    owned = std::make_unique<Page>();
    for (char32_t i = 0; i < kPageSize; ++i) (*owned)[i] = LoadAdvance(index * kPageSize + i);
    pages_[index].store(owned.get(), std::memory_order_release);
    return owned.get();
  }

  // Unhinted advances in font units, as browsers lay text out at fractional positions. A
  // character the face lacks gets the advance of its missing-glyph box.
  int LoadAdvance(char32_t codePoint) const {
    FT_UInt glyph = FT_Get_Char_Index(face_, codePoint);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return Design().AvgCharWidth;
    return static_cast<int>(advance);
  }

  FT_Face face_;
  mutable std::mutex mutex_;
  // Written under the lock; pages_ publishes them to readers.
  mutable std::array<std::unique_ptr<Page>, kCodePoints / kPageSize> ownedPages_;
  mutable std::array<std::atomic<const Page*>, kCodePoints / kPageSize> pages_;
};

// The average width the face declares (its OS/2 table), else the advance of "x".
int AverageCharWidth(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
  FT_Fixed advance = 0;
  FT_Get_Advance(face, FT_Get_Char_Index(face, 'x'), FT_LOAD_NO_SCALE, &advance);
  return static_cast<int>(advance);
}

}  // namespace

std::unique_ptr<TFontFace> OpenFreeTypeFace(FT_LibraryRec_* library, const std::string& file,
                                            int index, std::string family) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  TFaceDesign design;
  design.UnitsPerEm = face->units_per_EM;
  design.Ascender = face->ascender;
  design.Descender = -face->descender;
  design.LineGap = std::max(0, face->height - (design.Ascender + design.Descender));
  design.AvgCharWidth = AverageCharWidth(face);
  design.MaxAdvance = face->max_advance_width;
  return std::make_unique<TFreeTypeFace>(face, std::move(family), design);
}

}  // namespace qs::detail
