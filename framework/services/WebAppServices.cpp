/*
 * Carries a request through the application, using one set of fields for the current request,
 * response, modules, session and web context. BeginRequest fills them, HandleRequest offers the
 * request to one handler after another until it is handled, and EndRequest sends the response;
 * ReleaseRequest then clears them, so an instance serves one request at a time. HandleException
 * writes to the same response. The path-info helpers take the session id out of the URL and put it
 * back when sessions do not use cookies.
 */
#include "framework/services/WebAppServices.h"

#include <exception>

#include "framework/intf/WebModuleActivation.h"
#include "framework/services/ErrorPage.h"
#include "framework/services/Messages.h"
#include "framework/services/SessionID.h"
#include "framework/services/WebFileCacheManager.h"
#include "framework/services/WebSession.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {

const TClassInfo& TcxWebAppServices::StaticClass() {
  static const TClass<TcxWebAppServices> info("TcxWebAppServices", "cxWebAppSrv",
                                              &TComponent::StaticClass());
  return info;
}

TComponentPtr<TcxWebAppServices> TcxWebAppServices::Create(TComponent& homeModule) {
  // The pointer owns the object before AfterConstruction runs, so an exception there does not leak
  // it.
  TComponentPtr<TcxWebAppServices> services(new TcxWebAppServices(homeModule));
  services->AfterConstruction();
  return services;
}

// The page dispatch service receives *this while the other two services do not exist yet, so its
// constructor must not call back into this object. The home module is kept by reference and has to
// outlive the services.
TcxWebAppServices::TcxWebAppServices(TComponent& homeModule)
    : TComponent(nullptr),
      homeModule_(homeModule),
      pageDispatchService_(std::make_unique<TcxWebPageDispatchService>(&homeModule, *this)),
      locateFileService_(std::make_unique<TcxWebLocateFileService>()),
      sessionsService_(std::make_unique<TcxWebSessionsService>(&homeModule)) {}

// Defined here because the header only forward-declares TWebContext and TAbstractWebSession, and
// unique_ptr needs the complete types to delete them.
TcxWebAppServices::~TcxWebAppServices() = default;

void TcxWebAppServices::SetDispatchActions(TComponent* dispatchActions) {
  // Checked before anything changes, so a rejected component leaves the previous one in place;
  // nullptr is accepted and clears the property.
  if (dispatchActions != nullptr && As<IWebDispatchActions>(dispatchActions) == nullptr)
    RaiseInvalidPropertyValue();
  if (dispatchActions_ != nullptr) dispatchActions_->RemoveFreeNotification(this);
  dispatchActions_ = dispatchActions;
  // Asks to be told when the component is freed; Notification then clears the pointer, which would
  // otherwise dangle.
  if (dispatchActions_ != nullptr) dispatchActions_->FreeNotification(this);
}

void TcxWebAppServices::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == dispatchActions_) {
    dispatchActions_ = nullptr;
  } else if (operation == opInsert && dispatchActions_ == nullptr &&
             !homeModule_.InState(csLoading) && As<IWebDispatchActions>(component) != nullptr) {
    SetDispatchActions(component);
  }
}

void TcxWebAppServices::BeginRequest(TAbstractWebModuleList& modules, TWebRequest& request,
                                     TWebResponse& response) {
  if (auto* context = As<IWebRequestContext>(dispatchActions_))
    context->StartRequest(request, response);
  request_ = &request;
  response_ = &response;
  modules_ = &modules;
  Assert(WebContext() == nullptr, msg::services::kWebContextInitialized);
  sessionsService_->CheckSessions();
  try {
    session_ = std::make_unique<TcxWebSession>(*sessionsService_, response, request);
  } catch (const std::exception& e) {
    // A session that cannot be made does not end the request here: an error session built from the
    // message takes its place, so later steps can use session_ without a null test.
    session_ = std::make_unique<TcxWebErrorSession>(e.what());
  }
  webContext_ = std::make_unique<TWebContext>(modules, session_.get(), response, request);
  // The handler calls EndRequest only after a BeginRequest that returned: a failure here must
  // not leave the thread with a current web context.
  try {
    // Set before the loop, so that a module added while another is being activated is prepared
    // too. Counting down keeps modules that join at the end meanwhile from being prepared a second
    // time.
    modules.SetOnModuleAdded([this](TComponent* module) { ModuleAdded(module); });
    for (int i = modules.ItemCount() - 1; i >= 0; --i) ModuleAdded(modules.Items(i));
  } catch (...) {
    ReleaseRequest();
    throw;
  }
}

void TcxWebAppServices::ModuleAdded(TComponent* module) {
  // Producers get their dispatcher before Activate, since activation may run code that already
  // needs it.
  for (int i = 0; i < module->ComponentCount(); ++i)
    if (auto* producer = As<ISetAppDispatcher>(module->Components(i)))
      producer->SetAppDispatcher(this);
  if (auto* dataModule = As<IcxWebDataModule>(module)) dataModule->Activate();
  if (auto* context = As<IWebRequestContext>(dispatchActions_)) context->AddModule(module);
}

bool TcxWebAppServices::HandleRequest() {
  bool handled = DoBeforeDispatch();
  // A redirect sent by DoBeforeDispatch leaves handled false; this test keeps the handlers below
  // from answering a second time.
  if (!handled) handled = response_->Sent();
  if (!handled)
    if (auto* actions = As<IWebRequestHandler>(dispatchActions_))
      handled = actions->HandleRequest(*request_, *response_);
  if (!handled) handled = HandleFileCacheRequest(*request_, *response_);
  if (!handled) handled = pageDispatchService_->HandleRequest(*request_, *response_);
  // Runs only for a response that is still unsent, and its event can turn handled back to false.
  if (handled && !response_->Sent()) handled = DoAfterDispatch();
  return handled;
}

bool TcxWebAppServices::DoBeforeDispatch() {
  bool handled = false;
  if (onBeforeDispatch_) onBeforeDispatch_(&homeModule_, request_, response_, handled);
  if (sessionsService_->GetUseCookie()) {
    sessionsService_->UpdateSessions();
  } else if (SameText(session_->GetSessionID(), GetURLSessionID(*request_))) {
    // The id in the URL is compared without regard to case. Two empty texts match as well, so a
    // request without a session is not redirected to its own address over and over.
    sessionsService_->UpdateSessions();
  } else {
    // The browser comes back with the id as the first path segment; the query is not kept.
    response_->SendRedirect(request_->ScriptName() + GetSessionPathInfo(*request_, *session_));
  }
  return handled;
}

bool TcxWebAppServices::DoAfterDispatch() {
  sessionsService_->UpdateSessions();
  bool handled = true;
  // handled starts as true, so an event handler that leaves it alone keeps the request handled.
  if (onAfterDispatch_) onAfterDispatch_(&homeModule_, request_, response_, handled);
  return handled;
}

void TcxWebAppServices::EndRequest() {
  // Deactivation runs application code; whatever it raises, the request's context and session
  // go with the request.
  struct Release {
    TcxWebAppServices& services;
    ~Release() { services.ReleaseRequest(); }
  } release{*this};
  if (auto* context = As<IWebRequestContext>(dispatchActions_)) context->FinishRequest();
  // Every module lets go of the request, also when another's OnDeactivate fails; the first
  // failure goes on once all are done.
  std::exception_ptr failure;
  for (int i = modules_->ItemCount() - 1; i >= 0; --i) {
    try {
      if (auto* dataModule = As<IcxWebDataModule>(modules_->Items(i))) dataModule->Deactivate();
    } catch (...) {
      // Only the first failure is kept; the loop goes on to the remaining modules.
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  Assert(webContext_ != nullptr, msg::services::kNullWebContext);
  webContext_.reset();
  // Must come before SendResponse, because a cookie travels in the response headers.
  session_->UpdateResponse(*response_);
  if (!response_->Sent()) response_->SendResponse();
}

void TcxWebAppServices::ReleaseRequest() {
  // The web context goes first: it was given a plain pointer to the session.
  webContext_.reset();
  session_.reset();
  request_ = nullptr;
  response_ = nullptr;
  modules_ = nullptr;
}

void TcxWebAppServices::HandleException(const Exception& e, bool& handled) {
  handled = false;
  if (onException_) {
    // Set before the event, so a handler that merely returns counts as having dealt with the
    // exception; it must set handled to false to get the error page.
    handled = true;
    try {
      onException_(&homeModule_, e, handled);
    } catch (...) {
      // An exception from the event itself falls back to the error page for the original
      // exception.
      handled = false;
    }
  }
  // Outside a request there is no response to fill, and handled stays false for the caller.
  if (!handled && response_ != nullptr) {
    response_->SetContent(InternalErrorPage(ErrorPageMessage(e), request_->PathInfo()));
    handled = true;
    // The page tells the browser; the operator learns of it only from this line.
    WriteLogLine(
        RequestFailureLine({msg::services::kInternalErrorLogged, e.ClassName(), e.Message(),
                            request_->ScriptName() + request_->PathInfo(), HostPathOf(e)}));
  }
}

std::string TcxWebAppServices::GetURLSessionID(TWebRequest& request) {
  if (sessionsService_->GetUseCookie()) return {};
  return SessionIDOfPathInfo(request.PathInfo());
}

std::string TcxWebAppServices::GetPagePathInfo(TWebRequest& request) {
  std::string pathInfo = request.PathInfo();
  std::string id = GetURLSessionID(request);
  // The extra character is the leading slash: "/{...}/It" loses 1 + 38 characters and leaves
  // "/It".
  if (!id.empty()) pathInfo.erase(0, id.size() + 1);
  return pathInfo;
}

std::string TcxWebAppServices::GetSessionPathInfo(TWebRequest& request,
                                                  TAbstractWebSession& session) {
  if (sessionsService_->GetUseCookie()) return request.PathInfo();
  std::string id = session.GetSessionID();
  if (id.empty()) return GetPagePathInfo(request);
  // Any id already in the path is removed first, so it is replaced and not doubled: "/It" and
  // "/{old id}/It" both give "/{session id}/It".
  return Format("/%s%s", {id, GetPagePathInfo(request)});
}

}  // namespace qs
