// Faces read with FreeType and shaped with HarfBuzz (internal to platform/gdi).
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/FontFace.h"

struct FT_LibraryRec_;

namespace qs::detail {

// Opens the scalable face at the index of the font file; nullptr when FreeType cannot read it
// or the face has no outlines. Opening faces of one library must not overlap (FreeType's
// rule); measuring with an open face is safe from any thread.
std::unique_ptr<TFontFace> OpenFreeTypeFace(FT_LibraryRec_* library, const std::string& file,
                                            int index, std::string family);

}  // namespace qs::detail
