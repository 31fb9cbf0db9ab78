// The helpers of a page module: the page helper with the per-request references, the page
// producer and the content events; the render helper that writes the page form; and the
// container helper that keeps the page's controls.
#pragma once

#include "framework/controls/WebContainerHelper.h"
#include "framework/intf/WebEvents.h"
#include "framework/pages/WebDataModule.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxCustomWebPageModule;
class TcxWebModulePageProducer;

// The helper of a page module: the per-request references, the page producer and the content
// events the module publishes.
class TcxWebPageModuleHelper : public TcxWebModuleHelper {
 public:
  // Makes the module's page producer, owned by the module.
  explicit TcxWebPageModuleHelper(TComponent& module);

  // The module's page producer.
  TcxWebModulePageProducer& PageProducer() const { return *producer_; }

  // The module's content events (see TcxWebPageModule).
  TcxWebPageEvent OnAfterGenerateContent;
  TcxWebPageEvent OnAfterGenerateRedirectedContent;
  TNotifyEvent OnAfterRender;
  TcxWebPageHandledEvent OnBeforeGenerateContent;
  TcxWebPageParamsHandledEvent OnBeforeGenerateRedirectedContent;
  TNotifyEvent OnBeforeRender;

 private:
  TcxWebModulePageProducer* producer_;
};

// Writes the page form around the page's content.
class TcxWebModuleRenderHelper {
 public:
  // The render helper of the module (not owned).
  explicit TcxWebModuleRenderHelper(TcxCustomWebPageModule& module) : module_(module) {}
  TcxWebModuleRenderHelper(const TcxWebModuleRenderHelper&) = delete;
  TcxWebModuleRenderHelper& operator=(const TcxWebModuleRenderHelper&) = delete;

  // The page module whose form is written.
  TcxCustomWebPageModule& Module() const { return module_; }
  // The form tag (name, action, method "post", enctype) and its hidden fields: __FORMNAME,
  // __FORMSTATE and one per Values line. Attribute values are HTML-encoded.
  void RenderBegin(TcxHTMLTextBuilder& builder);
  // The closing form tag.
  void RenderEnd(TcxHTMLTextBuilder& builder);

 private:
  TcxCustomWebPageModule& module_;
};

// The container helper of a page module: its controls, tab list and layout (the page's
// positioning type).
class TcxWebPageModuleContainerHelper : public TcxCustomWebContainerControlHelper {
 public:
  // The helper of the page module (not owned).
  using TcxCustomWebContainerControlHelper::TcxCustomWebContainerControlHelper;
};

}  // namespace qs
