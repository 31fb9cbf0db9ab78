// TcxWebAppServices: the application services of a home module, the object through which the
// platform's request handler runs every request of the application:
//
//   BeginRequest  session opened or started, web context created, modules activated;
//   HandleRequest OnBeforeDispatch and session bookkeeping, dispatch actions, the client file
//                 cache (a query with its marker), page dispatch, OnAfterDispatch; an
//                 exception becomes the internal-error page (HandleException) unless
//                 OnException handles it;
//   EndRequest    modules deactivated, web context freed, session cookie written, response
//                 sent, session freed.
//
// The home module makes its services with Create and owns them; its published settings and
// events are stored in the services and their three services.
#pragma once

#include <memory>
#include <string>

#include "framework/intf/AppServices.h"
#include "framework/services/WebLocateFileService.h"
#include "framework/services/WebPageDispatchService.h"
#include "framework/services/WebSessionsService.h"
#include "platform/rtl/Component.h"
#include "platform/web/LocateFile.h"
#include "platform/web/WebAppServices.h"

namespace qs {

class TWebContext;
class TAbstractWebSession;

class TcxWebAppServices : public TComponent,
                          public IcxWebAppServices,
                          public IWebExceptionHandler,
                          public IGetLocateFileService,
                          public IWebAppServices {
  QS_CLASS(TcxWebAppServices)
 public:
  // The services of the home module, which is the sender of every event.
  static TComponentPtr<TcxWebAppServices> Create(TComponent& homeModule);
  ~TcxWebAppServices() override;

  // IWebAppServices: the request cycle (see above).
  void BeginRequest(TAbstractWebModuleList& modules, TWebRequest& request,
                    TWebResponse& response) override;
  bool HandleRequest() override;
  void EndRequest() override;
  IWebExceptionHandler* GetExceptionHandler() override { return this; }

  // OnException decides; otherwise the current response gets the internal-error page and the
  // operator's log a line that names the exception, the request path and the file.
  void HandleException(const Exception& e, bool& handled) override;

  ILocateFileService* GetLocateFileService() override { return locateFileService_.get(); }

  std::string GetSessionPathInfo(TWebRequest& request, TAbstractWebSession& session) override;
  std::string GetURLSessionID(TWebRequest& request) override;
  std::string GetPagePathInfo(TWebRequest& request) override;

  // The optional dispatch-actions component (it must offer IWebDispatchActions); cleared
  // when that component goes.
  TComponent* DispatchActions() const { return dispatchActions_; }
  void SetDispatchActions(TComponent* dispatchActions);
  // Takes a dispatch-actions component inserted into the home module as DispatchActions
  // when none is set and the module is not loading.
  void Notification(TComponent* component, TOperation operation) override;

  TcxWebPageDispatchService& PageDispatchService() { return *pageDispatchService_; }
  TcxWebLocateFileService& LocateFileService() { return *locateFileService_; }
  TcxWebSessionsService& SessionsService() { return *sessionsService_; }
  // The session of the current request (between BeginRequest and EndRequest), or nullptr.
  TAbstractWebSession* Session() const { return session_.get(); }

  const THTTPMethodEvent& OnAfterDispatch() const { return onAfterDispatch_; }
  void SetOnAfterDispatch(THTTPMethodEvent handler) { onAfterDispatch_ = std::move(handler); }
  const THTTPMethodEvent& OnBeforeDispatch() const { return onBeforeDispatch_; }
  void SetOnBeforeDispatch(THTTPMethodEvent handler) { onBeforeDispatch_ = std::move(handler); }
  const TWebExceptionEvent& OnException() const { return onException_; }
  void SetOnException(TWebExceptionEvent handler) { onException_ = std::move(handler); }

 private:
  explicit TcxWebAppServices(TComponent& homeModule);

  // Prepares a module of the request: its content producers, activation, dispatch actions.
  void ModuleAdded(TComponent* module);
  bool DoBeforeDispatch();
  bool DoAfterDispatch();
  // Frees the web context and the session of the request.
  void ReleaseRequest();

  TComponent& homeModule_;
  TComponent* dispatchActions_ = nullptr;
  std::unique_ptr<TcxWebPageDispatchService> pageDispatchService_;
  std::unique_ptr<TcxWebLocateFileService> locateFileService_;
  std::unique_ptr<TcxWebSessionsService> sessionsService_;
  TWebRequest* request_ = nullptr;
  TWebResponse* response_ = nullptr;
  std::unique_ptr<TAbstractWebSession> session_;
  std::unique_ptr<TWebContext> webContext_;
  TAbstractWebModuleList* modules_ = nullptr;
  THTTPMethodEvent onAfterDispatch_;
  THTTPMethodEvent onBeforeDispatch_;
  TWebExceptionEvent onException_;
};

}  // namespace qs
