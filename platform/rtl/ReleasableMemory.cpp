#include "platform/rtl/ReleasableMemory.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace qs {
namespace {

// Few registrations live at once (one per large request in progress), so a list will do. The
// shared lock is held while releasing, so a registration never ends under a release.
struct Registry {
  std::shared_mutex mutex;
  std::vector<const TReleasableMemory*> entries;
};

Registry& TheRegistry() {
  // Registrations live only while requests run, so none is left when statics go.
  static Registry registry;
  return registry;
}

}  // namespace

TReleasableMemory::TReleasableMemory(std::string_view memory, TRelease release)
    : memory_(memory), release_(std::move(release)) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  registry.entries.push_back(this);
}

TReleasableMemory::~TReleasableMemory() {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  std::erase(registry.entries, this);
}

void ReleaseMemory(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::less<const char*> before;
  Registry& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  for (const TReleasableMemory* entry : registry.entries) {
    const std::string_view memory = entry->Memory();
    const char* begin = std::max(bytes.data(), memory.data(), before);
    const char* end = std::min(bytes.data() + bytes.size(), memory.data() + memory.size(), before);
    if (before(begin, end))
      entry->Release(std::string_view(begin, static_cast<size_t>(end - begin)));
  }
}

}  // namespace qs
