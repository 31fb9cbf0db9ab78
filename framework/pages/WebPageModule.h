// The page modules: TcxCustomWebPageModule, a page that reads the posted form into its
// components, raises the posted action and produces its HTML page from its template, and
// TcxWebPageModule, which publishes the page's settings and events. Applications derive their
// pages from TcxWebPageModule and register them with a page-module factory.
//
//   class TIt : public TcxWebPageModule {   // design "object It: TIt ... end"
//     QS_CLASS(TIt)
//    public:
//     using TcxWebPageModule::TcxWebPageModule;
//     void UploadClick(TObject* sender);       // published: OnClick = UploadClick
//   };
//
// Per request: Activate, DispatchPage (ProcessRequest: posted values, client state, action;
// then the template through the page producer), Deactivate. Only page modules hold controls.
//
// A module list may keep a page between requests, but every request is served as by a new
// page: the browser and client data are the request's own, and a page that a request changed,
// or that a post brings its own state for, is made anew (IReusableWebModule).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/controls/WebContainerHelper.h"
#include "framework/intf/WebControls.h"
#include "framework/intf/WebModuleComponentPersistent.h"
#include "framework/intf/WebPageContent.h"
#include "framework/intf/WebPageModule.h"
#include "framework/pages/ComponentsPersistent.h"
#include "framework/pages/WebDataModule.h"
#include "framework/pages/WebPageModuleHelpers.h"
#include "framework/render/Browsers.h"
#include "platform/rtl/StringList.h"
#include "platform/web/PageProducer.h"
#include "platform/web/WebModuleList.h"

namespace qs {

class TcxWebModulePageProducer;

// The enctype of the page form.
QS_ENUM(TcxWebEncodingType, wetApplication, wetMultipart, wetText);

class TcxCustomWebPageModule : public TcxCustomWebDataModule,
                               public IcxWebPageContent,
                               public IcxWebPageModule,
                               public IcxWebClientData,
                               public IcxWebModuleComponentPersistent,
                               public IcxWebContainerRender,
                               public IReusableWebModule,
                               public TcxWebContainerDelegate {
  QS_CLASS(TcxCustomWebPageModule)
 public:
  // An empty page: container helper, persistence setting (pmSave), empty Values, no browser.
  explicit TcxCustomWebPageModule(TComponent* owner);
  ~TcxCustomWebPageModule() override;

  // The page helper and the page producer.
  TcxWebPageModuleHelper& PageHelper() const;
  TcxWebModulePageProducer& PageProducer() const;
  // The render helper, made on first use.
  TcxWebModuleRenderHelper& GetRenderHelper();

  // IcxWebPageContent.
  // Unless the response went out already (then only true): ProcessRequest,
  // OnBeforeGenerateContent, the template through the page producer between OnBeforeRender
  // and OnAfterRender (content already in the response wins), OnAfterGenerateContent. A page
  // without template gets empty content.
  bool DispatchPage(const std::string& pageName, TWebResponse& response) override;
  // The template with its "<#" tags left as they are, owned by the caller; none without one.
  THandedStream GetContentStream(const std::string& pageName) override;
  // Sends the browser to script name "/" page name ["?" params]: a redirect, or the
  // "Document Moved 301" page when the response carries cookies; between the redirected-content
  // events.
  bool RedirectToPage(const std::string& pageName, const std::string& params,
                      TWebResponse& response) override;

  // IcxWebPageModule.
  // The page state text; "" while designing or designer-rendering.
  std::string GetFormState() override;
  std::string GetEncodingTypeText() const override;
  // PositioningType adjusted for the browser once the browser is known.
  TcxWebPositioningType GetPositioningType() const override;
  // The positioning as designed or set, whatever the browser.
  TcxWebPositioningType PositioningType() const { return positioningType_; }
  TcxServerScript GetServerScript() const override { return serverScript_; }
  // Reads the design with the state text applied.
  void LoadState(const std::string& state) override;
  void SetPositioningType(TcxWebPositioningType value) override { positioningType_ = value; }
  // The template text produced by the page producer.
  std::string ProduceContent(const std::string& templateText) override;
  // Unless IsFirstRequest: the posted values and the client state; then wcsCreating is
  // cleared on every component; then the posted action.
  void ProcessRequest() override;

  // IcxWebClientData.
  IcxWebControl* GetActiveControl() const override { return activeControl_; }
  // Looked up from the request's User-Agent on first use, then kept for the request.
  const TcxWebBrowserMeta* GetBrowser() override;
  // False when "T" + the posted __FORMNAME is the class name (any letter case); always true
  // while designing.
  bool IsFirstRequest() const override;
  int GetLeftPos() const override { return leftPos_; }
  std::string GetFormAction() const override;
  int GetShiftState() const override { return shiftState_; }
  int GetClientLeftPos() const override { return clientLeftPos_; }
  int GetClientTopPos() const override { return clientTopPos_; }
  int GetTopPos() const override { return topPos_; }
  TStrings& GetValueList() override { return *values_; }
  void SetActiveControl(IcxWebControl* control) override { activeControl_ = control; }
  void SetLeftPos(int value) override { leftPos_ = value; }
  void SetShiftState(int value) override { shiftState_ = value; }
  void SetTopPos(int value) override { topPos_ = value; }

  // IcxWebModuleComponentPersistent, by ComponentPersistent.
  bool IsPersistent(const TComponent* component) const override;
  // IcxWebContainerRender: the page form, through the render helper.
  void RenderBegin(TcxHTMLTextBuilder& builder) override;
  void RenderEnd(TcxHTMLTextBuilder& builder) override;

  // IReusableWebModule.
  // False for a post to this page that brings a state: only a new page reads it.
  bool CanServeRequest(TWebRequest& request) override;
  // Forgets the request's browser and client data (for a list that never activated the page);
  // then true when the page, as the component writer sees it, is as its construction from the
  // design left it (never for a page built from a posted state, nor for one that read the
  // values of a post, nor for one whose construction in a request left it different from a
  // page of its class made outside one), and its
  // components are marked as being created again
  // (wcsCreating), as in a new page. The check sees the page's published state, not members
  // a page class keeps of its own: such a class must not keep request data in them.
  bool RequestEnded() override;
  // OnDeactivate and the helper's references, as for every module; then the page forgets the
  // request's browser and client data, and its components drop what they hold of the request.
  void Deactivate() override;

  // Takes the image of the page as constructed, for RequestEnded.
  void AfterConstruction() override;
  // The owned components but the page producer, which is no part of the page's design or
  // state.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

  // While set, GetFormState yields "" (a designer rendering the page).
  void SetDesignerRendering(bool value) { designerRendering_ = value; }
  // The tab list follows the tab orders read.
  void Loaded() override;
  // Forgets a removed component in the persistence setting and as active control.
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // A page helper.
  std::unique_ptr<TcxWebModuleHelper> CreateHelper() override;
  // The helper, then (unless designing) LoadState with the posted state when the post belongs
  // to this page, else with "", then OnCreate in the old creation order.
  void CreateModule() override;
  // True for every class but the bare TcxWebPageModule.
  bool HasDesign() const override;
  // An OnCreate exception goes to the application's exception handler and no further.
  bool HandleCreateException(const std::exception_ptr& error) override;
  TcxCustomWebContainerControlHelper* ContainerHelper() const override {
    return containerHelper_.get();
  }

  // The page's settings and events, published by TcxWebPageModule.
  TcxWebComponentsPersistent* ComponentPersistent() const { return persistent_.get(); }
  void SetComponentPersistent(const TcxWebComponentsPersistent* value);
  int DesignerID() const { return designerID_; }
  void SetDesignerID(int value) { designerID_ = value; }
  TcxWebEncodingType EncodingType() const { return encodingType_; }
  void SetEncodingType(TcxWebEncodingType value) { encodingType_ = value; }
  void SetServerScript(TcxServerScript value) { serverScript_ = value; }
  TStringList* Values() const { return values_.get(); }
  void SetValues(const TStringList* values);
  const TNotifyEvent& OnAfterGetValues() const { return onAfterGetValues_; }
  void SetOnAfterGetValues(TNotifyEvent h) { onAfterGetValues_ = std::move(h); }
  const TNotifyEvent& OnAfterProcessAction() const { return onAfterProcessAction_; }
  void SetOnAfterProcessAction(TNotifyEvent h) { onAfterProcessAction_ = std::move(h); }
  const TNotifyEvent& OnBeforeGetValues() const { return onBeforeGetValues_; }
  void SetOnBeforeGetValues(TNotifyEvent h) { onBeforeGetValues_ = std::move(h); }
  const TNotifyEvent& OnBeforeProcessAction() const { return onBeforeProcessAction_; }
  void SetOnBeforeProcessAction(TNotifyEvent h) { onBeforeProcessAction_ = std::move(h); }
  const TcxWebPageEvent& OnAfterGenerateContent() const;
  void SetOnAfterGenerateContent(TcxWebPageEvent h);
  const TcxWebPageEvent& OnAfterGenerateRedirectedContent() const;
  void SetOnAfterGenerateRedirectedContent(TcxWebPageEvent h);
  const TNotifyEvent& OnAfterRender() const;
  void SetOnAfterRender(TNotifyEvent h);
  const TcxWebPageHandledEvent& OnBeforeGenerateContent() const;
  void SetOnBeforeGenerateContent(TcxWebPageHandledEvent h);
  const TcxWebPageParamsHandledEvent& OnBeforeGenerateRedirectedContent() const;
  void SetOnBeforeGenerateRedirectedContent(TcxWebPageParamsHandledEvent h);
  const TNotifyEvent& OnBeforeRender() const;
  void SetOnBeforeRender(TNotifyEvent h);
  const THTMLTagEvent& OnHTMLTag() const;
  void SetOnHTMLTag(THTMLTagEvent h);

 private:
  // The request the page serves: the active one, else the web context's (construction).
  TWebRequest* CurrentRequest() const;
  // The page's template, or none.
  THandedStream OpenTemplate(const std::string& pageName);
  void GetValues(TWebRequest& request);
  void ReadClientState(TWebRequest& request);
  void ProcessAction(TWebRequest& request);
  // The component named by __TARGETNAME: the page's own, or "Module_Component" of another
  // module of the request.
  TComponent* FindActionTarget(const std::string& name) const;
  // The page as the component writer writes it.
  std::string WrittenImage();
  // The written image of a page of the class made from its design outside any request; made
  // once per class and kept for the process.
  static std::string_view DesignImage(const TClassInfo& cls);
  // Drops the request's browser and client data.
  void ForgetClientData();

  std::unique_ptr<TcxWebPageModuleContainerHelper> containerHelper_;
  std::unique_ptr<TcxWebComponentsPersistent> persistent_;
  std::unique_ptr<TStringList> values_;
  std::unique_ptr<TcxWebModuleRenderHelper> renderHelper_;
  const TcxWebBrowserMeta* browser_ = nullptr;
  IcxWebControl* activeControl_ = nullptr;
  int designerID_ = 0;
  TcxWebPositioningType positioningType_ = cxptGrid;
  TcxWebEncodingType encodingType_ = wetApplication;
  TcxServerScript serverScript_ = JScript;
  int leftPos_ = 0;
  int topPos_ = 0;
  int clientLeftPos_ = 0;
  int clientTopPos_ = 0;
  int shiftState_ = 0;
  bool designerRendering_ = false;
  // Set while the platform's part of the construction runs: LoadState reads the design.
  bool constructing_ = false;
  // Set when the construction read a posted state.
  bool builtFromPostedState_ = false;
  // Set when a request's posted values were read into the page: what they set need not be
  // in its image (a password's text is not), so such a page is never kept.
  bool readPostedValues_ = false;
  // The written image of the page as constructed; empty for a page built from a posted state
  // or left by its construction different from a page of its class made outside a request.
  std::string constructedImage_;
  // The state text of that image, once a page as constructed has been produced.
  std::optional<std::string> constructedState_;
  TNotifyEvent onAfterGetValues_;
  TNotifyEvent onAfterProcessAction_;
  TNotifyEvent onBeforeGetValues_;
  TNotifyEvent onBeforeProcessAction_;
};

// A page module with its settings and events published; the bare class has no design.
class TcxWebPageModule : public TcxCustomWebPageModule {
  QS_CLASS(TcxWebPageModule)
 public:
  using TcxCustomWebPageModule::TcxCustomWebPageModule;

  // Which components keep their state in the page (pmSave: all but the excepted ones).
  using TcxCustomWebPageModule::ComponentPersistent;
  using TcxCustomWebPageModule::SetComponentPersistent;
  // Used only by a designer.
  using TcxCustomWebPageModule::DesignerID;
  using TcxCustomWebPageModule::SetDesignerID;
  // The enctype of the page form; wetApplication until designed otherwise.
  using TcxCustomWebPageModule::EncodingType;
  using TcxCustomWebPageModule::SetEncodingType;
  // The positioning of the page's controls as designed; cxptGrid until designed otherwise.
  using TcxCustomWebPageModule::PositioningType;
  // The default language of the template's server-side script blocks.
  using TcxCustomWebPageModule::SetServerScript;
  // Name=value lines carried from request to request in hidden fields of the form.
  using TcxCustomWebPageModule::SetValues;
  using TcxCustomWebPageModule::Values;

  using TcxCustomWebDataModule::OnActivate;
  using TcxCustomWebDataModule::OnDeactivate;
  using TcxCustomWebDataModule::SetOnActivate;
  using TcxCustomWebDataModule::SetOnDeactivate;
  using TcxCustomWebPageModule::OnAfterGenerateContent;
  using TcxCustomWebPageModule::OnAfterGenerateRedirectedContent;
  using TcxCustomWebPageModule::OnAfterGetValues;
  using TcxCustomWebPageModule::OnAfterProcessAction;
  using TcxCustomWebPageModule::OnAfterRender;
  using TcxCustomWebPageModule::OnBeforeGenerateContent;
  using TcxCustomWebPageModule::OnBeforeGenerateRedirectedContent;
  using TcxCustomWebPageModule::OnBeforeGetValues;
  using TcxCustomWebPageModule::OnBeforeProcessAction;
  using TcxCustomWebPageModule::OnBeforeRender;
  using TcxCustomWebPageModule::OnHTMLTag;
  using TcxCustomWebPageModule::SetOnAfterGenerateContent;
  using TcxCustomWebPageModule::SetOnAfterGenerateRedirectedContent;
  using TcxCustomWebPageModule::SetOnAfterGetValues;
  using TcxCustomWebPageModule::SetOnAfterProcessAction;
  using TcxCustomWebPageModule::SetOnAfterRender;
  using TcxCustomWebPageModule::SetOnBeforeGenerateContent;
  using TcxCustomWebPageModule::SetOnBeforeGenerateRedirectedContent;
  using TcxCustomWebPageModule::SetOnBeforeGetValues;
  using TcxCustomWebPageModule::SetOnBeforeProcessAction;
  using TcxCustomWebPageModule::SetOnBeforeRender;
  using TcxCustomWebPageModule::SetOnHTMLTag;
};

}  // namespace qs
