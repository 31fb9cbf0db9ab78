/*
 * Builds the URLs of script and image files. A file manager from QualifyingFileManager gets the
 * bare file name and decides the whole URL; without one the name is appended to a fixed base path.
 */
#include "framework/render/ClientFileURLs.h"

#include "framework/render/QualifyingFileManager.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// Both bases must end in a slash and carry their space as %20, since Join adds no separator and
// does no escaping.
constexpr std::string_view kScriptBase = "/Loomwork%20Framework/js/";
constexpr std::string_view kImageBase = "/Loomwork%20Framework/Images/";

std::string Join(std::string_view base, std::string_view fileName) {
  std::string url(base);
  url += fileName;
  return url;
}

}  // namespace

std::string GetScriptFileURL(std::string_view fileName) {
  if (auto manager = QualifyingFileManager())
    return manager->QualifyFileName(std::string(fileName));
  return Join(kScriptBase, fileName);
}

std::string GetImageURL(std::string_view fileName) {
  if (auto manager = QualifyingFileManager())
    return manager->QualifyFileName(std::string(fileName));
  return Join(kImageBase, fileName);
}

}  // namespace qs
