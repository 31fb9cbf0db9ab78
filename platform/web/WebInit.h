// Start-up and shutdown of the web request layer, called by hosts (and tests) after the class
// library's and before the framework's.
#pragma once

namespace qs {

// Creates the request handler, hooks the global component lookup, so that during a request
// the request's modules are found by name (made on demand), and registers TWebDispatcher for
// module designs. Calling it again while initialised does nothing.
void InitWeb();
// Frees the request handler (its module lists, modules and factories), unhooks the lookup and
// unregisters TWebDispatcher.
void FinalizeWeb();

}  // namespace qs
