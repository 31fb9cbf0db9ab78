// TcxWebPageDispatchService: turns the request path into a page name and hands the request to
// the page module registered under that name (IcxWebPageContent).
//
//   /It, /it/ and /foo/It/ all reach the page It; "" and "/" reach the default page.
#pragma once

#include <string>

#include "framework/intf/WebEvents.h"
#include "platform/web/WebAppServices.h"

namespace qs {

class TComponent;
class IcxWebAppServices;

class TcxWebPageDispatchService : public IWebRequestHandler {
 public:
  // The service of the home module (the sender of its events), using the services' paths.
  TcxWebPageDispatchService(TComponent* homeModule, IcxWebAppServices& appServices)
      : homeModule_(homeModule), appServices_(appServices) {}
  virtual ~TcxWebPageDispatchService() = default;

  // OnBeforeDispatchPage, then (unless its handler set Handled) the published page of that
  // name, then OnAfterDispatchPage. Raises EWebBrokerException "Application does not have the
  // default page" for an empty name, "Web Page not found: %s" when no published page has the
  // name and OnPageNotFound leaves Handled false, "Web Page %s does not have content" for a
  // module that is no page.
  virtual bool DispatchPage(const std::string& pageName, TWebResponse& response);
  // As DispatchPage with the redirect events and the page's RedirectToPage; offered to
  // applications.
  virtual bool RedirectToPage(const std::string& pageName, const std::string& params,
                              TWebResponse& response);
  // DefaultPage if set, else the first non-empty page name of the registered pages, else "".
  virtual std::string GetDefaultPageName();
  // The last segment of the page path, without query and trailing "/".
  virtual std::string GetPageNameOfRequest(TWebRequest& request);
  // True unless OnCanViewPage says otherwise.
  virtual bool CanViewPage(const std::string& pageName);
  // The page info's login flag, as OnPageLoginRequired leaves it.
  virtual bool IsPageLoginRequired(const std::string& pageName);
  // Dispatches the request's page, or the default page.
  bool HandleRequest(TWebRequest& request, TWebResponse& response) override;

  const std::string& DefaultPage() const { return defaultPage_; }
  void SetDefaultPage(std::string page) { defaultPage_ = std::move(page); }
  const TcxWebPageEvent& OnAfterDispatchPage() const { return onAfterDispatchPage_; }
  void SetOnAfterDispatchPage(TcxWebPageEvent h) { onAfterDispatchPage_ = std::move(h); }
  const TcxWebPageEvent& OnAfterRedirectToPage() const { return onAfterRedirectToPage_; }
  void SetOnAfterRedirectToPage(TcxWebPageEvent h) { onAfterRedirectToPage_ = std::move(h); }
  const TcxWebPageHandledEvent& OnBeforeDispatchPage() const { return onBeforeDispatchPage_; }
  void SetOnBeforeDispatchPage(TcxWebPageHandledEvent h) { onBeforeDispatchPage_ = std::move(h); }
  const TcxWebPageParamsHandledEvent& OnBeforeRedirectToPage() const {
    return onBeforeRedirectToPage_;
  }
  void SetOnBeforeRedirectToPage(TcxWebPageParamsHandledEvent h) {
    onBeforeRedirectToPage_ = std::move(h);
  }
  const TcxCanViewPageEvent& OnCanViewPage() const { return onCanViewPage_; }
  void SetOnCanViewPage(TcxCanViewPageEvent h) { onCanViewPage_ = std::move(h); }
  const TcxWebLoginRequiredEvent& OnPageLoginRequired() const { return onPageLoginRequired_; }
  void SetOnPageLoginRequired(TcxWebLoginRequiredEvent h) { onPageLoginRequired_ = std::move(h); }
  const TcxWebPageHandledEvent& OnPageNotFound() const { return onPageNotFound_; }
  void SetOnPageNotFound(TcxWebPageHandledEvent h) { onPageNotFound_ = std::move(h); }

 private:
  // The steps DispatchPage and RedirectToPage share; `serve` asks the page module.
  template <class Serve>
  bool Dispatch(const std::string& pageName, bool handled, Serve serve);

  TComponent* homeModule_;
  IcxWebAppServices& appServices_;
  std::string defaultPage_;
  TcxWebPageEvent onAfterDispatchPage_;
  TcxWebPageEvent onAfterRedirectToPage_;
  TcxWebPageHandledEvent onBeforeDispatchPage_;
  TcxWebPageParamsHandledEvent onBeforeRedirectToPage_;
  TcxCanViewPageEvent onCanViewPage_;
  TcxWebLoginRequiredEvent onPageLoginRequired_;
  TcxWebPageHandledEvent onPageNotFound_;
};

}  // namespace qs
