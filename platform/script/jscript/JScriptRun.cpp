/*
 * Finds the calling thread's run through a pointer that nested scopes save and restore, and
 * numbers the dispatch objects a run keeps.
 */
#include "platform/script/jscript/JScriptRun.h"

#include "platform/rtl/Exceptions.h"

namespace qs::jscript {
namespace {

thread_local JScriptRun* currentRun = nullptr;

}  // namespace

JScriptRun& JScriptRun::Current() {
  Assert(currentRun != nullptr, "No script run on this thread");
  return *currentRun;
}

JScriptRun::Scope::Scope(JScriptRun& run) : outer_(currentRun) {
  currentRun = &run;
}

JScriptRun::Scope::~Scope() {
  currentRun = outer_;
}

duk_uarridx_t JScriptRun::Keep(const DispatchPtr& object) {
  const auto [found, inserted] =
      indexes_.try_emplace(object.Get(), static_cast<duk_uarridx_t>(objects_.size()));
  if (inserted) objects_.push_back(object);
  return found->second;
}

IDispatch* JScriptRun::Object(double index) const {
  // The negated test also refuses NaN, which fails both comparisons, before the cast to size_t.
  if (!(index >= 0 && index < static_cast<double>(objects_.size()))) return nullptr;
  const auto i = static_cast<size_t>(index);
  // A fraction such as 1.5 truncates to 1, differs from the index and gives nullptr.
  return i == index ? objects_[i].Get() : nullptr;
}

void JScriptRun::ReleaseObjects() {
  indexes_.clear();
  objects_.clear();
}

}  // namespace qs::jscript
