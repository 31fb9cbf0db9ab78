// The handler that serves every request under the script name through an ISAPI extension:
// one HttpExtensionProc call per request, on the server thread that got it.
//
//   IsapiExtension extension(path);
//   IsapiHandler handler(extension, {documentRoot, "isapi-httpd/1.0.7"});
//   HttpServer server(settings, handler);
//   ...
//   server.Stop();
//   extension.Terminate();
//   handler.ReleasePending();
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/httpd/HttpHandler.h"
#include "platform/httpd/HttpSettings.h"
#include "platform/httpd/IsapiCall.h"
#include "platform/httpd/IsapiExtension.h"

namespace qs {

// The largest body a control block can describe (cbTotalBytes; 0xFFFFFFFF means "unknown").
inline constexpr uint64_t kIsapiMaxBodyBytes = 0xFFFFFFFEu;

class IsapiHandler final : public HttpHandler {
 public:
  // Calls the extension, which must outlive the handler, for the site.
  IsapiHandler(IsapiExtension& extension, IsapiSite site);
  // Lets go of sessions still pending.
  ~IsapiHandler() override;

  // Runs HttpExtensionProc for the request; an exception from the extension counts as
  // HSE_STATUS_ERROR.
  void Handle(std::shared_ptr<HttpExchange> exchange) override;
  // Ends every session the extension left pending (see IsapiCall::Abandon); for shutdown, after
  // TerminateExtension.
  void ReleasePending();

 private:
  IsapiExtension& extension_;
  const IsapiSite site_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<IsapiCall>> pending_;
};

// Raises EHttpOptionError for settings an extension cannot be served with: a body limit beyond
// what a control block can describe.
void ValidateIsapiSettings(const HttpSettings& settings);

}  // namespace qs
