/*
 * Resolves a request to a page name and lets the page module of that name produce the answer, with
 * application events around the steps. HandleRequest takes the name from the path or falls back to
 * the default page; DispatchPage and RedirectToPage differ only in their events and in the page
 * method they call, and share the lookup in Dispatch. An exception raised in Dispatch passes
 * straight through both, so their closing event does not run then.
 */
#include "framework/services/WebPageDispatchService.h"

#include "framework/intf/AppServices.h"
#include "framework/intf/WebPageContent.h"
#include "framework/services/Messages.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Object.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebRequest.h"

namespace qs {

template <class Serve>
bool TcxWebPageDispatchService::Dispatch(const std::string& pageName, bool handled, Serve serve) {
  // Tested before the empty name, so a before-event handler can answer a request that has no page
  // name at all.
  if (handled) return true;
  if (pageName.empty()) throw EWebBrokerException(msg::services::kNoDefaultPage);
  TWebContext* context = WebContext();
  if (context != nullptr) context->SetRequestedPageName(pageName);
  // Without a web context no page can be found, and the request goes on to OnPageNotFound.
  TComponent* page = context != nullptr ? context->FindPage(pageName, true, false) : nullptr;
  if (page != nullptr) {
    auto* content = As<IcxWebPageContent>(page);
    if (content == nullptr)
      throw EWebBrokerException(Format(msg::services::kPageHasNoContent, {pageName}));
    return serve(*content);
  }
  // handled is false here, and a handler that sets it turns the missing page into a normal return
  // of true.
  if (onPageNotFound_) onPageNotFound_(homeModule_, pageName, handled);
  if (!handled) throw EWebBrokerException(Format(msg::services::kPageNotFound, {pageName}));
  return handled;
}

bool TcxWebPageDispatchService::DispatchPage(const std::string& pageName, TWebResponse& response) {
  bool handled = false;
  if (onBeforeDispatchPage_) onBeforeDispatchPage_(homeModule_, pageName, handled);
  handled = Dispatch(pageName, handled, [&](IcxWebPageContent& page) {
    return page.DispatchPage(pageName, response);
  });
  if (onAfterDispatchPage_) onAfterDispatchPage_(homeModule_, pageName);
  return handled;
}

bool TcxWebPageDispatchService::RedirectToPage(const std::string& pageName,
                                               const std::string& params, TWebResponse& response) {
  bool handled = false;
  if (onBeforeRedirectToPage_) onBeforeRedirectToPage_(homeModule_, pageName, params, handled);
  handled = Dispatch(pageName, handled, [&](IcxWebPageContent& page) {
    return page.RedirectToPage(pageName, params, response);
  });
  if (onAfterRedirectToPage_) onAfterRedirectToPage_(homeModule_, pageName);
  return handled;
}

std::string TcxWebPageDispatchService::GetDefaultPageName() {
  if (!defaultPage_.empty()) return defaultPage_;
  if (TWebContext* context = WebContext()) {
    for (int i = 0; i < context->PageCount(); ++i) {
      std::string name = context->Pages(i)->GetPageName();
      if (!name.empty()) return name;
    }
  }
  return {};
}

std::string TcxWebPageDispatchService::GetPageNameOfRequest(TWebRequest& request) {
  std::string name = appServices_.GetPagePathInfo(request);
  // For "/foo/It/?x=1" the steps give "/foo/It/", "foo/It/", "foo/It" and then "It"; a lone "/" is
  // emptied by the first erase, hence the second empty check.
  name = name.substr(0, name.find('?'));
  if (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (!name.empty() && name.back() == '/') name.pop_back();
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool TcxWebPageDispatchService::CanViewPage(const std::string& pageName) {
  bool canView = true;
  // An empty name is viewable without asking the handler.
  if (!pageName.empty() && onCanViewPage_) {
    bool handled = false;
    onCanViewPage_(homeModule_, pageName, canView, handled);
  }
  return canView;
}

bool TcxWebPageDispatchService::IsPageLoginRequired(const std::string& pageName) {
  bool required = false;
  TWebContext* context = WebContext();
  if (!pageName.empty() && context != nullptr)
    required = context->FindPageInfo(pageName, false, true) != nullptr;
  // Runs even for an empty name or without a context, and may overturn what the page information
  // said.
  if (onPageLoginRequired_) onPageLoginRequired_(homeModule_, pageName, required);
  return required;
}

bool TcxWebPageDispatchService::HandleRequest(TWebRequest& request, TWebResponse& response) {
  std::string pageName = GetPageNameOfRequest(request);
  if (pageName.empty()) pageName = GetDefaultPageName();
  return DispatchPage(pageName, response);
}

}  // namespace qs
