// The units that the upload page needs, started once for a fuzz target, and a request to the
// page in which its module is made, as the request cycle makes it.
//
//   StartUploadPageUnits();                            // first thing in every run; once
//   UploadPageRequest request(kUserAgent, "__FORMNAME=It&__FORMSTATE=...");
//   TComponentPtr<TComponent> page = request.NewPage();   // built from the posted state
#pragma once

#include <string>

#include "platform/rtl/Component.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs::fuzz {

// The web layer, rendering, services and the upload page's unit (its design, classes and page
// factory), started on the first call.
void StartUploadPageUnits();

// A request for the page It, the calling thread's current one while it lives: a GET, or a POST
// of a url-encoded form when there is a body.
class UploadPageRequest {
 public:
  UploadPageRequest(const std::string& userAgent, const std::string& body);

  // A new TIt from its design and the state the request posts, owned by the caller.
  TComponentPtr<TComponent> NewPage() const;

 private:
  TWebModuleList modules_;
  TTestWebRequest request_;
  TTestWebResponse response_;
  TWebContext context_;
};

}  // namespace qs::fuzz
