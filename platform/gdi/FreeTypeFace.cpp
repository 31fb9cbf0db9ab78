#include "platform/gdi/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qs::detail {
namespace {

struct TBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// Each thread shapes into a buffer of its own, kept for its next measurement.
hb_buffer_t* ThreadBuffer() {
  thread_local std::unique_ptr<hb_buffer_t, TBufferDeleter> buffer(hb_buffer_create());
  return buffer.get();
}

// The advances of the texts a thread shaped last, by face and text: pages measure the same
// captions on every request, and finding one costs a small part of shaping it. At most 1024
// texts of up to 256 bytes are kept per thread. Faces are told apart by a serial number,
// never reused, so that a face opened where a closed one was finds nothing of the old one's.
class TShapedTexts {
 public:
  static TShapedTexts& OfThread() {
    thread_local TShapedTexts texts;
    return texts;
  }

  const int64_t* Find(uint64_t face, std::string_view text) {
    MakeKey(face, text);
    auto it = advances_.find(key_);
    return it == advances_.end() ? nullptr : &it->second;
  }

  // Keeps the advance of the text last passed to Find; a full cache starts again.
  void Keep(int64_t advance) {
    if (key_.size() > sizeof(uint64_t) + kLongest) return;
    if (advances_.size() >= kCapacity) advances_.clear();
    advances_.emplace(key_, advance);
  }

 private:
  static constexpr size_t kCapacity = 1024;
  static constexpr size_t kLongest = 256;

  void MakeKey(uint64_t face, std::string_view text) {
    key_.assign(reinterpret_cast<const char*>(&face), sizeof face);
    key_.append(text);
  }

  std::string key_;
  std::unordered_map<std::string, int64_t> advances_;
};

uint64_t NextFaceSerial() {
  static std::atomic<uint64_t> serial{0};
  return serial.fetch_add(1, std::memory_order_relaxed);
}

// Text is shaped as browsers shape it: HarfBuzz with the face's default features (kerning,
// ligatures, contextual forms) on unhinted advances, since browsers place glyphs at
// fractional positions. The HarfBuzz font is read from the font file on its own and made
// immutable, so that any number of threads shape with it at once and FreeType's face, which
// is not thread-safe, is only read while the face opens.
class TFreeTypeFace final : public TFontFace {
 public:
  TFreeTypeFace(hb_font_t* font, std::string family, const TFaceDesign& design)
      : TFontFace(std::move(family), design), font_(font), serial_(NextFaceSerial()) {}
  ~TFreeTypeFace() override { hb_font_destroy(font_); }

  int64_t TextAdvance(std::string_view text) const override {
    if (text.empty()) return 0;
    TShapedTexts& shaped = TShapedTexts::OfThread();
    if (const int64_t* advance = shaped.Find(serial_, text)) return *advance;
    int64_t advance = Shape(text);
    shaped.Keep(advance);
    return advance;
  }

 private:
  int64_t Shape(std::string_view text) const {
    hb_buffer_t* buffer = ThreadBuffer();
    hb_buffer_clear_contents(buffer);
    int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    hb_buffer_add_utf8(buffer, text.data(), length, 0, length);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    int64_t total = 0;
    for (unsigned int i = 0; i < count; ++i) total += positions[i].x_advance;
    return total;
  }

  hb_font_t* font_;
  uint64_t serial_;
};

// The average width the face declares (its OS/2 table), else the advance of "x".
int AverageCharWidth(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
  FT_Fixed advance = 0;
  FT_Get_Advance(face, FT_Get_Char_Index(face, 'x'), FT_LOAD_NO_SCALE, &advance);
  return static_cast<int>(advance);
}

// The design metrics, or false when the face has no outlines to measure.
bool ReadDesign(FT_LibraryRec_* library, const std::string& file, int index, TFaceDesign& design) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0) return false;
  bool scalable = FT_IS_SCALABLE(face) && face->units_per_EM != 0;
  if (scalable) {
    design.UnitsPerEm = face->units_per_EM;
    design.Ascender = face->ascender;
    design.Descender = -face->descender;
    design.LineGap = std::max(0, face->height - (design.Ascender + design.Descender));
    design.AvgCharWidth = AverageCharWidth(face);
    design.MaxAdvance = face->max_advance_width;
  }
  FT_Done_Face(face);
  return scalable;
}

// A HarfBuzz font in font units (its scale is the em), so that shaped advances are exact.
hb_font_t* OpenShapingFont(const std::string& file, int index, int unitsPerEm) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (blob == nullptr) return nullptr;
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned int>(index));
  hb_blob_destroy(blob);
  hb_font_t* font = hb_font_create(face);
  hb_face_destroy(face);
  hb_font_set_scale(font, unitsPerEm, unitsPerEm);
  hb_font_make_immutable(font);
  return font;
}

}  // namespace

std::unique_ptr<TFontFace> OpenFreeTypeFace(FT_LibraryRec_* library, const std::string& file,
                                            int index, std::string family) {
  TFaceDesign design;
  if (!ReadDesign(library, file, index, design)) return nullptr;
  hb_font_t* font = OpenShapingFont(file, index, design.UnitsPerEm);
  if (font == nullptr) return nullptr;
  return std::make_unique<TFreeTypeFace>(font, std::move(family), design);
}

}  // namespace qs::detail
