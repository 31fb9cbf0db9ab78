// The global loading section: while it is open on a thread, component readers on that thread
// collect the components they read instead of calling Loaded on them; NotifyGlobalLoading then
// calls Loaded once on each, after every stream of the section is read.
//
//   BeginGlobalLoading();
//   try { reader.ReadRootComponent(module); NotifyGlobalLoading(); } catch (...) {
//   EndGlobalLoading(); throw; } EndGlobalLoading();
#pragma once

#include <vector>

namespace qs {

class TComponent;

void BeginGlobalLoading();
// Calls Loaded on every component collected so far, in reading order.
void NotifyGlobalLoading();
void EndGlobalLoading();
// Used by readers: collects the components when a section is open and says whether it did.
bool DeferLoaded(const std::vector<TComponent*>& components);

}  // namespace qs
