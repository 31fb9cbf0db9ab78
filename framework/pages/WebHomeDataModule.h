// The home module: TcxCustomWebHomeDataModule owns the application services through which the
// platform's request handler runs every request; TcxWebHomeDataModule publishes the
// application's settings and events, which the services store.
//
//   class THome : public TcxWebHomeDataModule {   // design "object Home: THome ... end"
//     QS_CLASS(THome)
//    public:
//     using TcxWebHomeDataModule::TcxWebHomeDataModule;
//   };
//   handler->AddWebModuleFactory(
//       std::make_unique<TcxWebHomeDataModuleFactory>(THome::StaticClass(), wcaCache));
#pragma once

#include <atomic>
#include <string>

#include "framework/pages/WebDataModule.h"
#include "framework/services/WebAppServices.h"
#include "platform/web/WebAppServices.h"

namespace qs {

class TcxCustomWebHomeDataModule : public TcxCustomWebDataModule, public IGetWebAppServices {
  QS_CLASS(TcxCustomWebHomeDataModule)
 public:
  using TcxCustomWebDataModule::TcxCustomWebDataModule;

  // The module's application services.
  IWebAppServices* GetWebAppServices() override { return services_.get(); }
  TcxWebAppServices& AppServices() const { return *services_; }
  // Also tells the services, which pick up an inserted dispatch-actions component.
  void Notification(TComponent* component, TOperation operation) override;

  // The module is reference counted: it starts with the one reference of its creator, which
  // Free drops; interface holders add and release their own. The last release destroys it.
  void AddRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
  void Release();
  int RefCount() const { return refCount_.load(std::memory_order_acquire); }

 protected:
  bool FreeDropsLastReference() override;
  // Makes the services, then the helper and the design.
  void CreateModule() override;
  // An OnCreate exception goes to the application's exception handler and no further.
  bool HandleCreateException(const std::exception_ptr& error) override;

 private:
  TComponentPtr<TcxWebAppServices> services_;
  std::atomic<int> refCount_{1};
};

// The home module with the application settings and events published (each stored in the
// services); the bare class has no design.
class TcxWebHomeDataModule : public TcxCustomWebHomeDataModule {
  QS_CLASS(TcxWebHomeDataModule)
 public:
  using TcxCustomWebHomeDataModule::TcxCustomWebHomeDataModule;

  using TcxCustomWebDataModule::OnActivate;
  using TcxCustomWebDataModule::OnDeactivate;
  using TcxCustomWebDataModule::SetOnActivate;
  using TcxCustomWebDataModule::SetOnDeactivate;

  // The page of requests that name none; "" (the default): the first registered page.
  const std::string& DefaultPage() const;
  void SetDefaultPage(std::string page);
  // Minutes of inactivity after which a new session expires; 20 by default.
  int DefaultTimeout() const;
  void SetDefaultTimeout(int minutes);
  // The dispatch-actions component asked before the page dispatch, or nullptr.
  TComponent* DispatchActions() const;
  void SetDispatchActions(TComponent* dispatchActions);
  // The limit of active sessions of the process; -1 (the default): none.
  int MaxSessions() const;
  void SetMaxSessions(int maxSessions);
  // True (the default): the session id travels in a cookie, otherwise in the URL path.
  bool UseCookie() const;
  void SetUseCookie(bool useCookie);

 protected:
  bool HasDesign() const override;
};

}  // namespace qs
