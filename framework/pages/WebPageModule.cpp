#include "framework/pages/WebPageModule.h"

#include <map>
#include <mutex>
#include <vector>

#include "framework/intf/PostBackFields.h"
#include "framework/intf/WebComponents.h"
#include "framework/pages/Messages.h"
#include "framework/pages/WebFiler.h"
#include "framework/pages/WebModulePageProducer.h"
#include "framework/services/PageTemplate.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"
#include "platform/web/WebSession.h"

namespace qs {
namespace {

// True when the posted __FORMNAME names the page of that class: "T" + the name is the class
// name, in any letter case.
bool PostBelongsTo(TWebRequest* request, const std::string& className) {
  return request != nullptr &&
         SameText("T" + request->ContentFields().Values(kFormNameField), className);
}

// The state a post brings for the page of that class; empty for any other request.
std::string PostedState(TWebRequest* request, const std::string& className) {
  // A matching post without a state field also gives an empty text, so an empty result does not
  // mean a first request; IsFirstRequest tests the form name instead.
  return PostBelongsTo(request, className) ? request->ContentFields().Values(kFormStateField)
                                           : std::string();
}

// The URL text with the characters that could leave an HTML attribute or a script string
// percent-encoded; a URL that has none of them is unchanged.
std::string SafeURL(const std::string& url) {
  std::string safe;
  for (unsigned char c : url) {
    // A double quote becomes %22. The percent sign itself is left alone, so a URL that is already
    // encoded is not encoded twice. The unsigned type matters: bytes above 0x7F pass unchanged,
    // where a signed char could be negative and fall below the space.
    if (c < ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == 0x7F)
      safe += Format("%%%.2x", {static_cast<unsigned>(c)});
    else
      safe += static_cast<char>(c);
  }
  return safe;
}

}  // namespace

const TClassInfo& TcxCustomWebPageModule::StaticClass() {
  static const TClass<TcxCustomWebPageModule> info("TcxCustomWebPageModule", "cxWebModule",
                                                   &TcxCustomWebDataModule::StaticClass());
  return info;
}

const TClassInfo& TcxWebPageModule::StaticClass() {
  using M = TcxWebPageModule;
  // Built once, on the first call. Several of these events are stored in the page helper or its
  // producer, so their getters and setters need a module whose helper has been made.
  static const TClass<M> info(
      "TcxWebPageModule", "cxWebModule", &TcxCustomWebPageModule::StaticClass(),
      [](TPropertyTable<M>& p) {
        p.Object("ComponentPersistent", &M::ComponentPersistent, &M::SetComponentPersistent);
        p.Integer("DesignerID", &M::DesignerID, &M::SetDesignerID);
        p.Enum("EncodingType", &M::EncodingType, &M::SetEncodingType);
        p.Integer("LeftPos", &M::GetLeftPos, &M::SetLeftPos);
        p.Enum("PositioningType", &M::PositioningType, &M::SetPositioningType);
        p.Enum("ServerScript", &M::GetServerScript, &M::SetServerScript);
        p.Integer("TopPos", &M::GetTopPos, &M::SetTopPos);
        p.Object("Values", &M::Values, &M::SetValues);
        p.Event("OnActivate", &M::OnActivate, &M::SetOnActivate);
        p.Event("OnAfterGenerateContent", &M::OnAfterGenerateContent,
                &M::SetOnAfterGenerateContent);
        p.Event("OnAfterGenerateRedirectedContent", &M::OnAfterGenerateRedirectedContent,
                &M::SetOnAfterGenerateRedirectedContent);
        p.Event("OnAfterRender", &M::OnAfterRender, &M::SetOnAfterRender);
        p.Event("OnAfterGetValues", &M::OnAfterGetValues, &M::SetOnAfterGetValues);
        p.Event("OnAfterProcessAction", &M::OnAfterProcessAction, &M::SetOnAfterProcessAction);
        p.Event("OnBeforeGenerateContent", &M::OnBeforeGenerateContent,
                &M::SetOnBeforeGenerateContent);
        p.Event("OnBeforeGenerateRedirectedContent", &M::OnBeforeGenerateRedirectedContent,
                &M::SetOnBeforeGenerateRedirectedContent);
        p.Event("OnBeforeRender", &M::OnBeforeRender, &M::SetOnBeforeRender);
        p.Event("OnBeforeGetValues", &M::OnBeforeGetValues, &M::SetOnBeforeGetValues);
        p.Event("OnBeforeProcessAction", &M::OnBeforeProcessAction, &M::SetOnBeforeProcessAction);
        p.Event("OnDeactivate", &M::OnDeactivate, &M::SetOnDeactivate);
        p.Event("OnHTMLTag", &M::OnHTMLTag, &M::SetOnHTMLTag);
      });
  return info;
}

TcxCustomWebPageModule::TcxCustomWebPageModule(TComponent* owner)
    : TcxCustomWebDataModule(owner),
      containerHelper_(std::make_unique<TcxWebPageModuleContainerHelper>(*this)),
      persistent_(std::make_unique<TcxWebComponentsPersistent>(*this)),
      values_(std::make_unique<TStringList>()) {}

TcxCustomWebPageModule::~TcxCustomWebPageModule() = default;

TcxWebPageModuleHelper& TcxCustomWebPageModule::PageHelper() const {
  // Valid because CreateHelper makes this type; an override of CreateHelper must return a class
  // derived from it.
  return static_cast<TcxWebPageModuleHelper&>(GetHelper());
}

TcxWebModulePageProducer& TcxCustomWebPageModule::PageProducer() const {
  return PageHelper().PageProducer();
}

TcxWebModuleRenderHelper& TcxCustomWebPageModule::GetRenderHelper() {
  // Made on first use, so a page that is never rendered has none.
  if (!renderHelper_) renderHelper_ = std::make_unique<TcxWebModuleRenderHelper>(*this);
  return *renderHelper_;
}

std::unique_ptr<TcxWebModuleHelper> TcxCustomWebPageModule::CreateHelper() {
  return std::make_unique<TcxWebPageModuleHelper>(*this);
}

void TcxCustomWebPageModule::CreateModule() {
  // The data module's part makes the helper; the design is read here instead, with the posted
  // state applied. Before the design is read OnCreate is unassigned, so the data module's part
  // runs no handler either.
  constructing_ = true;
  // While constructing_ is set, HasDesign answers false, which keeps the inherited part from
  // reading the design. The flag must be cleared before the HasDesign test below.
  TcxCustomWebDataModule::CreateModule();
  constructing_ = false;
  if (!HasDesign() || InState(csDesigning)) return;
  const std::string state = PostedState(CurrentRequest(), ClassName());
  // Remembered for AfterConstruction: a page built from one client's state must not be recorded as
  // a reusable one.
  builtFromPostedState_ = !state.empty();
  // Called with an empty state too, as the design has to be read on a first request as well.
  LoadState(state);
  // Has to follow the load, since the design is what assigns OnCreate.
  DoCreateIfOldOrder();
}

void TcxCustomWebPageModule::AfterConstruction() {
  TcxCustomWebDataModule::AfterConstruction();
  // Leaves constructedImage_ empty, which makes RequestEnded refuse to keep the page and
  // GetFormState save its state anew on each call.
  if (builtFromPostedState_ || InState(csDesigning)) return;
  std::string image = WrittenImage();
  // A construction that took something from the request it ran in (an OnCreate or Loaded that
  // read it) left a page that serves no other request.
  if (WebContext() != nullptr && image != DesignImage(ClassType())) return;
  constructedImage_ = std::move(image);
}

// Gives the image of a page of the class built outside any request, made once per class and then
// served from the map. The class must derive from TcxCustomWebPageModule, because the new
// component is cast to it unchecked.
std::string_view TcxCustomWebPageModule::DesignImage(const TClassInfo& cls) {
  static std::mutex lock;
  static std::map<const TClassInfo*, std::string> images;  // entries stay: views remain valid
  {
    std::lock_guard guard(lock);
    if (auto found = images.find(&cls); found != images.end()) return found->second;
  }
  // Made without the lock: the construction runs the application's code.
  std::string image;
  {
    // Hides the current request from the sample page. Its AfterConstruction then finds no web
    // context and does not call DesignImage again, which would otherwise recurse without end.
    TWebContextSuspension outside;
    TComponentPtr<TComponent> page(cls.CreateComponent(nullptr));
    image = static_cast<TcxCustomWebPageModule&>(*page).WrittenImage();
  }
  std::lock_guard guard(lock);
  // Two threads may both have built an image. The first one stored wins, emplace drops the second,
  // and both callers get a view of the same entry.
  return images.emplace(&cls, std::move(image)).first->second;
}

bool TcxCustomWebPageModule::CanServeRequest(TWebRequest& request) {
  // State is applied while a page is being built, so a post that carries state for this class
  // needs a new page. Posts for other pages, or without state, can be taken by a finished one.
  return PostedState(&request, ClassName()).empty();
}

bool TcxCustomWebPageModule::RequestEnded() {
  ForgetClientData();
  if (readPostedValues_ || constructedImage_.empty() || WrittenImage() != constructedImage_)
    return false;
  // The next request finds the components as a new page has them: still being created until
  // its posted values are read.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* state = As<IcxWebComponentState>(Components(i)))
      state->SetWebState(state->GetWebState().Include(wcsCreating));
  return true;
}

void TcxCustomWebPageModule::Deactivate() {
  struct Forget {
    TcxCustomWebPageModule& page;
    ~Forget() {
      page.ForgetClientData();
      for (int i = 0; i < page.ComponentCount(); ++i)
        if (auto* data = As<IcxWebRequestData>(page.Components(i))) data->ReleaseRequestData();
    }
  } forget{*this};
  TcxCustomWebDataModule::Deactivate();
}

void TcxCustomWebPageModule::ForgetClientData() {
  // Makes GetBrowser look at the next request's user agent instead of answering for the previous
  // client.
  browser_ = nullptr;
  activeControl_ = nullptr;
  clientLeftPos_ = 0;
  clientTopPos_ = 0;
  shiftState_ = 0;
}

void TcxCustomWebPageModule::GetChildren(const std::function<void(TComponent*)>& proc,
                                         TComponent* root) const {
  // The page's own producer is left out by address, so code that walks the children, such as a
  // writer, does not take it for part of the design.
  const TComponent* producer = &PageProducer();
  TcxCustomWebDataModule::GetChildren(
      [&proc, producer](TComponent* child) {
        if (child != producer) proc(child);
      },
      root);
}

// Writes the page with its components as bytes. Equal bytes are the test for an unchanged page
// throughout, so whatever the writer leaves out can differ unnoticed.
std::string TcxCustomWebPageModule::WrittenImage() {
  TMemoryStream image;
  TWriter(image).WriteRootComponent(this);
  // Copied, because the view points into the local stream.
  return std::string(image.View());
}

bool TcxCustomWebPageModule::HasDesign() const {
  // Compares addresses, as each class has a single class information object. The bare
  // TcxWebPageModule has no design, while classes derived from it do.
  return !constructing_ && &ClassType() != &TcxWebPageModule::StaticClass();
}

bool TcxCustomWebPageModule::HandleCreateException(const std::exception_ptr& error) {
  ApplicationHandleException(this, error);
  // True reports the exception as dealt with, so it goes no further than the application's
  // handler.
  return true;
}

TWebRequest* TcxCustomWebPageModule::CurrentRequest() const {
  // The helper's request comes first; the thread's web context is the fallback for calls made
  // before the helper has one, as during construction. The result is nullptr when neither exists.
  if (TWebRequest* request = GetHelper().Request()) return request;
  TWebContext* context = WebContext();
  return context != nullptr ? &context->Request() : nullptr;
}

bool TcxCustomWebPageModule::DispatchPage(const std::string& pageName, TWebResponse& response) {
  TcxWebPageModuleHelper& helper = PageHelper();
  // A response already sent must not be produced again, so values, action and events are all
  // skipped and the page counts as handled.
  if (helper.Response() != nullptr && helper.Response()->Sent()) return true;
  // Runs before anything is rendered, so the page shows the posted values and the effects of the
  // action.
  ProcessRequest();
  bool handled = false;
  // A handler that sets handled has to fill the response itself; the template and the render
  // events are then skipped.
  if (helper.OnBeforeGenerateContent) helper.OnBeforeGenerateContent(this, pageName, handled);
  if (!handled) {
    // Recorded before the template is opened and rendered, so code that runs during rendering
    // already finds this name in the context.
    if (TWebContext* context = WebContext()) context->SetDispatchedPageName(pageName);
    if (THandedStream page = OpenTemplate(pageName)) {
      if (helper.OnBeforeRender) helper.OnBeforeRender(this);
      std::string text = PageProducer().ContentFromStream(*page);
      // Content that a handler or a component put into the response meanwhile wins, and the
      // rendered text is dropped.
      if (response.Content().empty()) response.SetContent(std::move(text));
      if (helper.OnAfterRender) helper.OnAfterRender(this);
    } else {
      // Without a template the producer's own content is used, replacing what the response held,
      // and the render events do not fire.
      response.SetContent(PageProducer().Content());
    }
    handled = true;
  }
  if (helper.OnAfterGenerateContent) helper.OnAfterGenerateContent(this, pageName);
  // True on each normal return: handled was set either by the handler or by the block above.
  return handled;
}

THandedStream TcxCustomWebPageModule::OpenTemplate(const std::string& pageName) {
  TWebContext* context = WebContext();
  TAbstractWebPageInfo* info =
      context != nullptr ? context->FindPageInfo(pageName, false, false) : nullptr;
  // An empty stream tells the callers that there is no web context or no page registered under the
  // name.
  if (info == nullptr) return {};
  return OpenPageTemplate(PageProducer().Dispatcher(), this, info->GetPageFile());
}

// Gives the template after its script tags were processed, without reading the request or firing
// page events. The result is a separate stream that owns its text, so it outlives the opened
// template.
THandedStream TcxCustomWebPageModule::GetContentStream(const std::string& pageName) {
  THandedStream page = OpenTemplate(pageName);
  if (!page) return {};
  return THandedStream::Owned(
      std::make_unique<TStringStream>(PageProducer().ScriptTagContentFromStream(*page)));
}

bool TcxCustomWebPageModule::RedirectToPage(const std::string& pageName, const std::string& params,
                                            TWebResponse& response) {
  TcxWebPageModuleHelper& helper = PageHelper();
  bool handled = false;
  if (helper.OnBeforeGenerateRedirectedContent)
    helper.OnBeforeGenerateRedirectedContent(this, pageName, params, handled);
  if (!handled) {
    std::string url =
        Format(msg::pages::kRedirectPage, {response.HTTPRequest().ScriptName(), pageName});
    if (!params.empty()) url = Format(msg::pages::kRedirectParams, {url, params});
    // Must come before the cookie test, so that a cookie the session adds to the response is
    // counted.
    if (TAbstractWebSession* session = helper.Session()) session->UpdateResponse(response);
    if (response.Cookies().Count() == 0) {
      response.SendRedirect(url);
    } else {
      // A redirect could lose the cookies: the page leads the browser on instead.
      response.SetContent(Format(msg::pages::kDocumentMovedPage, {SafeURL(url)}));
      response.SendResponse();
    }
    handled = true;
  }
  // Fires whether the redirect was made here or by the handler, and after the response has been
  // sent in the first case.
  if (helper.OnAfterGenerateRedirectedContent)
    helper.OnAfterGenerateRedirectedContent(this, pageName);
  return handled;
}

std::string TcxCustomWebPageModule::GetFormState() {
  // No state is written while designing or when the designer renders the page.
  if (InState(csDesigning) || designerRendering_) return {};
  const std::string written = WrittenImage();
  const TcxWebFilerMeta& filer = TcxWebFiler::StaticClass();
  // A changed page needs a fresh state on each call. A page without a recorded image also ends up
  // here, since its written form is never empty.
  if (written != constructedImage_) return filer.SaveWrittenState(*this, written);
  // A page as constructed has the state of its construction: sealed once.
  if (!constructedState_) constructedState_ = filer.SaveWrittenState(*this, written);
  return *constructedState_;
}

std::string TcxCustomWebPageModule::GetEncodingTypeText() const {
  switch (encodingType_) {
    case wetMultipart:
      return "multipart/form-data";
    case wetText:
      return "text/plain";
    case wetApplication:
      // Leaves the switch for the return below, which also serves as the answer for a value
      // outside the enumeration.
      break;
  }
  return "application/x-www-form-urlencoded";
}

TcxWebPositioningType TcxCustomWebPageModule::GetPositioningType() const {
  // Uses the browser only if GetBrowser has already found it for this request; before that the
  // stored type is returned unadjusted.
  return browser_ != nullptr ? browser_->AdjustPositioningType(positioningType_) : positioningType_;
}

void TcxCustomWebPageModule::LoadState(const std::string& state) {
  TcxWebFiler::StaticClass().LoadState(state, *this);
}

// Renders a given text with this page's producer and components, without reading the request or
// firing the page's generate and render events.
std::string TcxCustomWebPageModule::ProduceContent(const std::string& templateText) {
  TStringStream page(templateText);
  return PageProducer().ContentFromStream(page);
}

void TcxCustomWebPageModule::ProcessRequest() {
  TWebRequest* request = GetHelper().Request();
  if (request != nullptr && !IsFirstRequest()) {
    readPostedValues_ = true;
    GetValues(*request);
    ReadClientState(*request);
  }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* state = As<IcxWebComponentState>(Components(i)))
      state->SetWebState(state->GetWebState().Exclude(wcsCreating));
  if (request != nullptr) ProcessAction(*request);
}

void TcxCustomWebPageModule::GetValues(TWebRequest& request) {
  TStrings& fields = request.ContentFields();
  if (onBeforeGetValues_) onBeforeGetValues_(this);
  std::vector<std::string> names;
  for (int i = 0; i < values_->Count(); ++i) names.push_back(values_->Names(i));
  for (const std::string& name : names) {
    const int posted = fields.IndexOfName(name);
    if (posted < 0) continue;
    values_->SetValue(name, fields.ValueFromIndex(posted));
    fields.Delete(posted);
  }
  std::vector<IcxWebComponentValues*> read;
  auto readValues = [&](TComponent* component) {
    auto* values = As<IcxWebComponentValues>(component);
    if (values == nullptr || !values->CanReadValues()) return;
    TStrings& list = values->ValueList();
    list.Clear();
    values->RegisterValues();
    for (int i = 0; i < list.Count(); ++i) {
      const std::string name = list.Names(i);
      const int posted = fields.IndexOfName(name);
      if (posted < 0) continue;
      list.Put(i, name + "=" + fields.ValueFromIndex(posted));
      fields.Delete(posted);
    }
    values->ApplyValues();
    read.push_back(values);
  };
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (auto* dependencies = As<IcxWebComponentDependencies>(component)) {
      std::vector<TComponent*> list;
      dependencies->ListDependencies(list);
      for (TComponent* dependency : list)
        if (dependency->Owner() != this) readValues(dependency);
    }
    readValues(component);
  }
  for (IcxWebComponentValues* values : read) values->ValuesChanged();
  if (onAfterGetValues_) onAfterGetValues_(this);
}

void TcxCustomWebPageModule::ReadClientState(TWebRequest& request) {
  TStrings& fields = request.ContentFields();
  const std::string active = fields.Values(kActiveControlNameField);
  activeControl_ = active.empty() ? nullptr : As<IcxWebControl>(FindComponent(active));
  // The client scripts post decimal numbers; anything else counts as none.
  auto decimal = [&fields](const char* field) {
    return TryDecimalStrToInt(fields.Values(field)).value_or(0);
  };
  shiftState_ = decimal(kShiftStateField);
  clientLeftPos_ = decimal(kLeftPosField);
  clientTopPos_ = decimal(kTopPosField);
}

void TcxCustomWebPageModule::ProcessAction(TWebRequest& request) {
  TStrings& fields = request.ContentFields();
  if (onBeforeProcessAction_) onBeforeProcessAction_(this);
  const std::string target = fields.Values(kTargetNameField);
  if (!target.empty()) {
    const std::string action = fields.Values(kActionNameField);
    const size_t colon = action.find(':');
    TcxActionParameters params;
    params.ShiftState = shiftState_;
    if (colon != std::string::npos) params.ActionParam = action.substr(colon + 1);
    if (auto* actions = As<IcxWebComponentActions>(FindActionTarget(target))) {
      actions->RegisterActions();
      actions->DoAction(action.substr(0, colon), params);
      actions->ClearActions();
    }
  }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* actions = As<IcxWebComponentActions>(Components(i))) actions->AfterActions();
  if (onAfterProcessAction_) onAfterProcessAction_(this);
}

TComponent* TcxCustomWebPageModule::FindActionTarget(const std::string& name) const {
  // The full name is tried on this page first, so an own component with an underscore in its name
  // wins over another module's. Otherwise "Data_Grid_1" is split at the first underscore into
  // module "Data" and component "Grid_1".
  if (TComponent* own = FindComponent(name)) return own;
  const size_t underscore = name.find('_');
  TWebContext* context = WebContext();
  if (underscore == std::string::npos || context == nullptr) return nullptr;
  TComponent* module = context->ModuleList().FindModuleName(name.substr(0, underscore));
  return module != nullptr ? module->FindComponent(name.substr(underscore + 1)) : nullptr;
}

// Looked up once and kept until ForgetClientData. Without a request the answer is nullptr and the
// next call tries again.
const TcxWebBrowserMeta* TcxCustomWebPageModule::GetBrowser() {
  if (browser_ == nullptr)
    if (TWebRequest* request = CurrentRequest())
      browser_ = BrowserFactory().GetBrowserClass(request->UserAgent());
  return browser_;
}

bool TcxCustomWebPageModule::IsFirstRequest() const {
  return InState(csDesigning) || !PostBelongsTo(CurrentRequest(), ClassName());
}

std::string TcxCustomWebPageModule::GetFormAction() const {
  TWebRequest* request = GetHelper().Request();
  // The form posts back to the address it was requested by, without the query string. Outside a
  // request the action is empty.
  return request != nullptr ? request->ScriptName() + request->PathInfo() : std::string();
}

bool TcxCustomWebPageModule::IsPersistent(const TComponent* component) const {
  return persistent_->IsPersistent(component);
}

void TcxCustomWebPageModule::RenderBegin(TcxHTMLTextBuilder& builder) {
  // Both render calls go through the same helper object, so what it keeps at the beginning is
  // there at the end.
  GetRenderHelper().RenderBegin(builder);
}

void TcxCustomWebPageModule::RenderEnd(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().RenderEnd(builder);
}

void TcxCustomWebPageModule::Loaded() {
  TcxCustomWebDataModule::Loaded();
  // Sorted after the inherited part, when the design has been read and the tab positions are
  // known.
  containerHelper_->SortTabList();
}

void TcxCustomWebPageModule::Notification(TComponent* component, TOperation operation) {
  TcxCustomWebDataModule::Notification(component, operation);
  if (operation != opRemove) return;
  if (persistent_ != nullptr) persistent_->ComponentRemoved(component);
  if (activeControl_ != nullptr && As<TComponent>(activeControl_) == component)
    activeControl_ = nullptr;
}

void TcxCustomWebPageModule::SetComponentPersistent(const TcxWebComponentsPersistent* value) {
  persistent_->Assign(value);
}

void TcxCustomWebPageModule::SetValues(const TStringList* values) {
  // The page keeps its own list object and takes over the contents, so pointers to the list stay
  // valid.
  values_->Assign(values);
}

// This and the following accessors reach into the page helper, where DispatchPage and
// RedirectToPage read the handlers. They need an existing helper, and a returned reference lasts
// no longer than it.
const TcxWebPageEvent& TcxCustomWebPageModule::OnAfterGenerateContent() const {
  return PageHelper().OnAfterGenerateContent;
}
void TcxCustomWebPageModule::SetOnAfterGenerateContent(TcxWebPageEvent h) {
  PageHelper().OnAfterGenerateContent = std::move(h);
}
const TcxWebPageEvent& TcxCustomWebPageModule::OnAfterGenerateRedirectedContent() const {
  return PageHelper().OnAfterGenerateRedirectedContent;
}
void TcxCustomWebPageModule::SetOnAfterGenerateRedirectedContent(TcxWebPageEvent h) {
  PageHelper().OnAfterGenerateRedirectedContent = std::move(h);
}
const TNotifyEvent& TcxCustomWebPageModule::OnAfterRender() const {
  return PageHelper().OnAfterRender;
}
void TcxCustomWebPageModule::SetOnAfterRender(TNotifyEvent h) {
  PageHelper().OnAfterRender = std::move(h);
}
const TcxWebPageHandledEvent& TcxCustomWebPageModule::OnBeforeGenerateContent() const {
  return PageHelper().OnBeforeGenerateContent;
}
void TcxCustomWebPageModule::SetOnBeforeGenerateContent(TcxWebPageHandledEvent h) {
  PageHelper().OnBeforeGenerateContent = std::move(h);
}
const TcxWebPageParamsHandledEvent& TcxCustomWebPageModule::OnBeforeGenerateRedirectedContent()
    const {
  return PageHelper().OnBeforeGenerateRedirectedContent;
}
// The handler gets the page name and parameters before the URL is built. If it sets handled, it
// must answer the request itself, as no redirect is sent.
void TcxCustomWebPageModule::SetOnBeforeGenerateRedirectedContent(TcxWebPageParamsHandledEvent h) {
  PageHelper().OnBeforeGenerateRedirectedContent = std::move(h);
}
const TNotifyEvent& TcxCustomWebPageModule::OnBeforeRender() const {
  return PageHelper().OnBeforeRender;
}
void TcxCustomWebPageModule::SetOnBeforeRender(TNotifyEvent h) {
  PageHelper().OnBeforeRender = std::move(h);
}
// Unlike the events above, this one is held by the page producer, which deals with the template's
// tags.
const THTMLTagEvent& TcxCustomWebPageModule::OnHTMLTag() const {
  return PageProducer().OnHTMLTag();
}
void TcxCustomWebPageModule::SetOnHTMLTag(THTMLTagEvent h) {
  PageProducer().SetOnHTMLTag(std::move(h));
}

}  // namespace qs
