// TISAPIApplication: the ISAPI application object of an extension library. It answers the
// server's version question and runs each request of the server, as a TISAPIRequest and
// TISAPIResponse pair, through the platform's request handler on the calling thread. While it
// exists it is the handler of application exceptions: each is a line of the operator's log
// (stderr) with the request's path and the file it is about.
//
//   InitWeb();                                              // the library's load
//   InitISAPI();
//   ISAPIApplication()->GetExtensionVersion(pVer);
//   DWORD status = ISAPIApplication()->HttpExtensionProc(*ecb);   // per request, any thread
//   FinalizeISAPI();                                        // its unload
//   FinalizeWeb();
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/isapi/Isapi.h"

namespace qs {

class TWebRequestHandler;

class TISAPIApplication {
 public:
  // Serves through the request handler, which must outlive the object, and installs the
  // handler of application exceptions.
  explicit TISAPIApplication(TWebRequestHandler& handler);
  // Frees the request handler's pooled module lists with their modules (the handler pools no
  // more lists after that), then removes the handler of application exceptions.
  ~TISAPIApplication();
  TISAPIApplication(const TISAPIApplication&) = delete;
  TISAPIApplication& operator=(const TISAPIApplication&) = delete;

  // The application's title, the extension description; empty unless set.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Fills the structure: HSE_VERSION, and the title (at most 255 characters) with a
  // terminating zero. False when there is no structure to fill.
  bool GetExtensionVersion(HSE_VERSION_INFO* info) const;
  // Serves one request: HSE_STATUS_SUCCESS when the application handled it, HSE_STATUS_ERROR
  // otherwise (also when the internal-error page was sent). Raises what escapes the request
  // handler; the response may then be unsent.
  DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK& ecb);

 private:
  TWebRequestHandler& handler_;
  std::string title_;
};

// Creates the application object for the platform's request handler (InitWeb must have run).
// Calling it again while it exists does nothing.
void InitISAPI();
// Frees the application object.
void FinalizeISAPI();
// The application object, or nullptr outside InitISAPI and FinalizeISAPI.
TISAPIApplication* ISAPIApplication();

}  // namespace qs
