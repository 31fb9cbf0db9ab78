// The screen device's cache of fonts by face, size and style (internal to platform/gdi).
//
// Controls measure on every request, so a hit must not serialise threads: entries live in 16
// shards, each behind its own reader-writer lock, and a hit takes one shard's lock for
// reading. Only a miss writes, after resolving the face through the font library (whose lock
// is taken on misses alone). Entries are never removed while the cache lives, so references
// to them stay valid.
#pragma once

#include <array>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/LogFont.h"

namespace qs::detail {

class TFontLibrary;

// One font at one size.
struct TFontEntry {
  const TFontFace* Face = nullptr;
  double PixelsPerEm = 0;
  TTextMetric Metric;
};

class TFontCache {
 public:
  TFontCache(TFontLibrary& library, int pixelsPerInch);

  // The entry for the font's face name, size, weight and slant; built on first use.
  const TFontEntry& Find(const TLogFont& font);

 private:
  // The size is the exact pixel size when there is one, else the logical height alone.
  struct KeyView {
    std::string_view FaceName;
    int Height;
    double PixelSize;
    int Weight;
    bool Italic;
  };
  struct Key {
    std::string FaceName;
    int Height;
    double PixelSize;
    int Weight;
    bool Italic;
    KeyView View() const { return {FaceName, Height, PixelSize, Weight, Italic}; }
  };
  // Face names compare without regard to ASCII case, as the platform's do.
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& key) const;
    size_t operator()(const Key& key) const { return (*this)(key.View()); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const;
    bool operator()(const Key& a, const Key& b) const { return (*this)(a.View(), b.View()); }
    bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, b.View()); }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(a.View(), b); }
  };
  struct alignas(64) Shard {
    std::shared_mutex mutex;
    std::unordered_map<Key, std::unique_ptr<TFontEntry>, Hash, Equal> entries;
  };
  static constexpr size_t kShards = 16;

  std::unique_ptr<TFontEntry> Build(const KeyView& key) const;

  TFontLibrary& library_;
  int pixelsPerInch_;
  std::array<Shard, kShards> shards_;
};

}  // namespace qs::detail
