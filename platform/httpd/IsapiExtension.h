// An ISAPI extension loaded into the server, from a library or linked in: its entry points and
// its version.
//
//   IsapiExtension extension("./QuillsteadExtension.so");   // raises EIsapiError
//   DWORD status = extension.HttpExtensionProc(&ecb);         // any number of threads
//   extension.Terminate();                                    // TerminateExtension, once
#pragma once

#include <string>

#include "platform/isapi/Isapi.h"

namespace qs {

class IsapiExtension {
 public:
  // Loads the library (RTLD_NOW | RTLD_LOCAL), finds GetExtensionVersion and HttpExtensionProc
  // (TerminateExtension is optional) and calls GetExtensionVersion. Raises EIsapiError when the
  // library cannot be loaded, lacks an entry point or answers FALSE.
  explicit IsapiExtension(const std::string& path);
  // The entry points of an extension linked into the program itself (TerminateExtension may be
  // null); calls GetExtensionVersion and raises EIsapiError when it answers FALSE.
  IsapiExtension(PFN_GETEXTENSIONVERSION getVersion, PFN_HTTPEXTENSIONPROC httpExtensionProc,
                 PFN_TERMINATEEXTENSION terminateExtension);
  // Terminates the extension if that has not happened, and unloads the library.
  ~IsapiExtension();
  IsapiExtension(const IsapiExtension&) = delete;
  IsapiExtension& operator=(const IsapiExtension&) = delete;

  // What GetExtensionVersion filled in.
  const HSE_VERSION_INFO& Version() const { return version_; }
  // The description, cut at its terminating zero or at the field's end.
  std::string Description() const;
  // Serves one request.
  DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* ecb) const { return httpExtensionProc_(ecb); }
  // Calls TerminateExtension(HSE_TERM_MUST_UNLOAD) the first time; no request may run then or
  // later.
  void Terminate();

 private:
  // Calls GetExtensionVersion; false when it answers FALSE or raises.
  bool AcceptsVersion(PFN_GETEXTENSIONVERSION getVersion);

  void* library_ = nullptr;  // null for an extension linked in
  PFN_HTTPEXTENSIONPROC httpExtensionProc_ = nullptr;
  PFN_TERMINATEEXTENSION terminateExtension_ = nullptr;
  HSE_VERSION_INFO version_{};
  bool terminated_ = false;
};

}  // namespace qs
