/*
 * Turns a family name, weight and slant into a face to measure with, and remembers the answer. A
 * request goes from the earlier answers to fontconfig, which picks a file, and then to the faces
 * already opened; when a stage yields nothing, a fixed-metrics face stands in. One mutex covers
 * that whole path, so the helpers behind it take no lock. A separate process-wide count of live
 * libraries decides when fontconfig's global state is freed.
 */
#include "platform/gdi/FontLibrary.h"

#include <cstdio>
#include <mutex>

#include "platform/gdi/FreeTypeFace.h"
#include "platform/gdi/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs::detail {
namespace {

// From this weight on a fixed-metrics face is measured as bold.
constexpr int kSemiBold = 600;

FcConfig* LoadConfig(const std::string& configFile) {
  if (configFile.empty()) return FcInitLoadConfigAndFonts();
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

bool HasFonts(FcConfig* config) {
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  return fonts != nullptr && fonts->nfont > 0;
}

// Fontconfig keeps tables of its own beside every configuration; they are freed when the last
// library goes, so that unloading the extension library (and fontconfig with it) leaves no
// memory behind.
std::mutex& LibrariesMutex() {
  static std::mutex mutex;
  return mutex;
}
int& LiveLibraries() {
  static int count = 0;
  return count;
}

}  // namespace

TFontLibrary::TFontLibrary(const std::string& configFile) {
  {
    std::lock_guard lock(LibrariesMutex());
    // Counted before the configuration loads, so that another library's destruction cannot run
    // FcFini while this one is loading.
    ++LiveLibraries();
  }
  config_ = LoadConfig(configFile);
  // A configuration without fonts is dropped like a failed load, so a non-null freetype_ later
  // implies a usable config_, and Resolve tests only that.
  if (config_ != nullptr && !HasFonts(config_)) {
    FcConfigDestroy(config_);
    config_ = nullptr;
  }
  if (config_ != nullptr && FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
}

TFontLibrary::~TFontLibrary() {
  faces_.clear();
  if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
  if (config_ != nullptr) FcConfigDestroy(config_);
  std::lock_guard lock(LibrariesMutex());
  if (--LiveLibraries() == 0) FcFini();
}

const TFontFace& TFontLibrary::Resolve(std::string_view family, int weight, bool italic) {
  std::lock_guard lock(mutex_);
  auto key = std::make_tuple(LowerCase(family), weight, italic);
  if (auto it = resolved_.find(key); it != resolved_.end()) return *it->second;
  const TFontFace* face = nullptr;
  TMatch match;
  if (freetype_ != nullptr && Match(family, weight, italic, match)) face = Load(match);
  if (face == nullptr) face = &Fixed(weight >= kSemiBold);
  resolved_.emplace(std::move(key), face);
  return *face;
}

bool TFontLibrary::Match(std::string_view family, int weight, bool italic, TMatch& match) const {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  std::string name = family.empty() ? std::string("sans-serif") : std::string(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions beforehand: the configuration's rules first, then the
  // defaults for what is still unset.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config_, pattern, &result);
  FcPatternDestroy(pattern);
  if (font == nullptr) return false;
  // These strings belong to the font pattern, so they are copied into match before it is
  // destroyed.
  FcChar8* file = nullptr;
  FcChar8* name8 = nullptr;
  int index = 0;
  bool found = FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
  if (found) {
    match.File = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) match.Index = index;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name8) == FcResultMatch)
      match.Family = reinterpret_cast<const char*>(name8);
  }
  FcPatternDestroy(font);
  return found;
}

const TFontFace* TFontLibrary::Load(const TMatch& match) {
  auto key = std::make_pair(match.File, match.Index);
  auto it = faces_.find(key);
  if (it == faces_.end()) {
    // A null from a file that fails to open is stored too, so other names leading to it do not
    // open it again.
    it = faces_.emplace(key, OpenFreeTypeFace(freetype_, match.File, match.Index, match.Family))
             .first;
  }
  return it->second.get();
}

const TFontFace& TFontLibrary::Fixed(bool bold) {
  if (!warned_) {
    std::fprintf(stderr, "%s\n", msg::gdi::kFixedFontMetrics);
    warned_ = true;
  }
  auto& face = fixed_[bold ? 1 : 0];
  if (face == nullptr) face = MakeFixedFace(bold);
  return *face;
}

}  // namespace qs::detail
