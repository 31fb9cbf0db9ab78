/*
 * Takes an extension's entry points from a library opened with dlopen or from the program itself,
 * and has GetExtensionVersion accept before construction succeeds. Both constructors end in
 * AcceptsVersion, which fills version_, the source of Description. Terminate has effect once,
 * called by hand or from the destructor, and the library is closed only after it.
 */
#include "platform/httpd/IsapiExtension.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"

namespace qs {
namespace {

template <class Function>
Function EntryPoint(void* library, const char* name) {
  return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

IsapiExtension::IsapiExtension(const std::string& path) {
  library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    // dlerror forgets its message once read, so it is called once and the result kept.
    const char* reason = ::dlerror();
    throw EIsapiError(Format(msg::httpd::kIsapiCannotLoad, {path, reason ? reason : "?"}));
  }
  // A constructor that throws gets no destructor call, so the library has to be closed here.
  auto fail = [&](EIsapiError error) {
    ::dlclose(library_);
    library_ = nullptr;
    throw error;
  };
  auto getVersion = EntryPoint<PFN_GETEXTENSIONVERSION>(library_, "GetExtensionVersion");
  httpExtensionProc_ = EntryPoint<PFN_HTTPEXTENSIONPROC>(library_, "HttpExtensionProc");
  terminateExtension_ = EntryPoint<PFN_TERMINATEEXTENSION>(library_, "TerminateExtension");
  if (!getVersion)
    fail(EIsapiError(Format(msg::httpd::kIsapiNoEntryPoint, {path, "GetExtensionVersion"})));
  if (!httpExtensionProc_) {
    fail(EIsapiError(Format(msg::httpd::kIsapiNoEntryPoint, {path, "HttpExtensionProc"})));
  }
  if (!AcceptsVersion(getVersion)) {
    // Refused: it is not terminated, only unloaded, as it never started.
    fail(EIsapiError(Format(msg::httpd::kIsapiVersionRefused, {path})));
  }
}

IsapiExtension::IsapiExtension(PFN_GETEXTENSIONVERSION getVersion,
                               PFN_HTTPEXTENSIONPROC httpExtensionProc,
                               PFN_TERMINATEEXTENSION terminateExtension)
    : httpExtensionProc_(httpExtensionProc), terminateExtension_(terminateExtension) {
  if (!AcceptsVersion(getVersion)) {
    throw EIsapiError(Format(msg::httpd::kIsapiVersionRefused, {"(linked in)"}));
  }
}

bool IsapiExtension::AcceptsVersion(PFN_GETEXTENSIONVERSION getVersion) {
  try {
    return getVersion(&version_) != FALSE;
  } catch (...) {
    // An exception counts as a refusal, so the path constructor still reaches its dlclose.
    return false;
  }
}

IsapiExtension::~IsapiExtension() {
  Terminate();
  if (library_) ::dlclose(library_);
}

std::string IsapiExtension::Description() const {
  const char* text = version_.lpszExtensionDesc;
  // strnlen stops at the field's size, as a text that fills the field has no terminating zero.
  return std::string(text, ::strnlen(text, sizeof version_.lpszExtensionDesc));
}

void IsapiExtension::Terminate() {
  if (terminated_ || !httpExtensionProc_) return;
  // Set before the call, so an exception from the extension cannot lead to a second one.
  terminated_ = true;
  if (!terminateExtension_) return;
  try {
    terminateExtension_(HSE_TERM_MUST_UNLOAD);
  } catch (...) {
    // Unloaded whatever it answers or raises.
  }
}

}  // namespace qs
