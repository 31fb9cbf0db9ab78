#include "platform/rtl/GlobalLoading.h"

#include "platform/rtl/Component.h"

namespace qs {
namespace {

struct LoadingSection {
  int depth = 0;
  std::vector<TComponent*> loaded;
};

thread_local LoadingSection section;

}  // namespace

void BeginGlobalLoading() {
  ++section.depth;
}

void NotifyGlobalLoading() {
  std::vector<TComponent*> loaded = std::move(section.loaded);
  section.loaded.clear();
  for (TComponent* c : loaded) c->Loaded();
}

void EndGlobalLoading() {
  if (section.depth > 0 && --section.depth == 0) section.loaded.clear();
}

bool DeferLoaded(const std::vector<TComponent*>& components) {
  if (section.depth == 0) return false;
  section.loaded.insert(section.loaded.end(), components.begin(), components.end());
  return true;
}

}  // namespace qs
