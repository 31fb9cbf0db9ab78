#include "platform/rtl/ModuleFile.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace qs {

std::string ModuleFileNameOf(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return {};
  }
  std::error_code error;
  if (map->l_name == nullptr || map->l_name[0] == '\0') {
    // The loader names the main program only by its argv[0]; the kernel knows its real path.
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
  }
  // A library opened by a relative name is known by that name; anchor it now.
  std::filesystem::path path = std::filesystem::absolute(map->l_name, error);
  return error ? std::string() : path.lexically_normal().string();
}

std::string ModuleFileName() {
  static const std::string name =
      ModuleFileNameOf(reinterpret_cast<const void*>(&ModuleFileNameOf));
  return name;
}

std::optional<TDateTime> ModuleFileTime() {
  const std::string name = ModuleFileName();
  struct stat status {};
  if (name.empty() || stat(name.c_str(), &status) != 0) return std::nullopt;
  return UnixToDateTime(status.st_mtim.tv_sec);
}

}  // namespace qs
