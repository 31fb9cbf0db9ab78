#include "platform/rtl/GlobalLoading.h"

#include "platform/rtl/Component.h"

namespace qs {
namespace {

struct LoadingSection {
  int depth = 0;
  std::vector<TComponent*> loaded;
};

// A thread-local object with a destructor would keep the library loaded for as long as the
// thread lives (the C library then ignores dlclose), and servers keep their threads. So the
// thread holds only a pointer, and the section exists while it is open.
thread_local LoadingSection* section = nullptr;

}  // namespace

void BeginGlobalLoading() {
  if (section == nullptr) section = new LoadingSection;
  ++section->depth;
}

void NotifyGlobalLoading() {
  if (section == nullptr) return;
  std::vector<TComponent*> loaded = std::move(section->loaded);
  section->loaded.clear();
  for (TComponent* c : loaded) c->Loaded();
}

void EndGlobalLoading() {
  if (section == nullptr || --section->depth > 0) return;
  delete section;
  section = nullptr;
}

bool DeferLoaded(const std::vector<TComponent*>& components) {
  if (section == nullptr) return false;
  section->loaded.insert(section->loaded.end(), components.begin(), components.end());
  return true;
}

}  // namespace qs
