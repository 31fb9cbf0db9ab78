// Dispatch objects as JavaScript sees them: each one a Proxy whose traps ask the object by name
// (letter case ignored), read a property at once, hand out a method as a function, write with a
// property put and enumerate the collection's items as its keys; calling the proxy calls the
// object's default member. Also the run's globals that reach the site: the named items (asked
// of the site when first used) and `Enumerator`.
//
//   PushDispatch(ctx, object);                  // one proxy per object and run
//   IDispatch* back = DispatchAt(ctx, -1);      // the object again, nullptr for other values
#pragma once

#include "duktape.h"
#include "platform/script/Dispatch.h"

namespace qs::jscript {

// Pushes the proxy of the object, or null for none.
void PushDispatch(duk_context* ctx, const DispatchPtr& object);
// The object of a proxy of this run, or nullptr.
IDispatch* DispatchAt(duk_context* ctx, duk_idx_t idx);
// Defines `Enumerator`, the run's named items and the hook that notes where values are thrown
// on the global object of ctx's fresh environment.
void DefineRunGlobals(duk_context* ctx);

}  // namespace qs::jscript
