// IcxWebPageContent: what makes a module a page that requests can be dispatched to.
#pragma once

#include <string>

#include "platform/web/HandedStream.h"

namespace qs {

class TWebResponse;

class IcxWebPageContent {
 public:
  virtual ~IcxWebPageContent() = default;
  // Serves the request as the page of that name; true when handled.
  virtual bool DispatchPage(const std::string& pageName, TWebResponse& response) = 0;
  // The page's template with its platform tags left in place, or no stream (for includes).
  virtual THandedStream GetContentStream(const std::string& pageName) = 0;
  // Sends the browser to the page of that name with the query parameters; true when handled.
  virtual bool RedirectToPage(const std::string& pageName, const std::string& params,
                              TWebResponse& response) = 0;
};

}  // namespace qs
