// Font names matched to installed faces (internal to platform/gdi): fontconfig picks the file,
// FreeType reads it.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/gdi/FontFace.h"

namespace qs::detail {

class TFontLibrary {
 public:
  // Loads the fontconfig configuration file (the system's configuration when empty) and starts
  // FreeType. Missing fonts are no error: faces then come with fixed metrics.
  explicit TFontLibrary(const std::string& configFile);
  ~TFontLibrary();
  TFontLibrary(const TFontLibrary&) = delete;
  TFontLibrary& operator=(const TFontLibrary&) = delete;

  // The face that fontconfig matches to the family, weight (1 to 1000) and slant. When no font
  // can be loaded it is a fixed-metrics face, and the first such answer says so on stderr.
  // Calls are serialised; the face lives as long as the library.
  const TFontFace& Resolve(std::string_view family, int weight, bool italic);

 private:
  // The file and face index fontconfig chooses, with the family name it reports.
  struct TMatch {
    std::string File;
    int Index = 0;
    std::string Family;
  };
  bool Match(std::string_view family, int weight, bool italic, TMatch& match) const;
  const TFontFace* Load(const TMatch& match);
  const TFontFace& Fixed(bool bold);

  std::mutex mutex_;
  FcConfig* config_ = nullptr;
  FT_Library freetype_ = nullptr;
  bool warned_ = false;
  // By lower-cased family, weight and slant.
  std::map<std::tuple<std::string, int, bool>, const TFontFace*> resolved_;
  // By file and face index, so that several names sharing a face read it once.
  std::map<std::pair<std::string, int>, std::unique_ptr<TFontFace>> faces_;
  std::unique_ptr<TFontFace> fixed_[2];
};

}  // namespace qs::detail
