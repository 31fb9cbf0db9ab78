/*
 * Publishes, on one home module, the settings and events that its application services keep. The
 * property table maps each name to an accessor pair, and apart from the two activation events
 * these lead to the services object or to its page, file or session service. The services are made
 * before the base class reads the design, since reading can already call those setters. The
 * module's lifetime is counted: Release gives up one reference and destroys the module with the
 * last one.
 */
#include "framework/pages/WebHomeDataModule.h"

#include "platform/rtl/PropertyTable.h"

namespace qs {

namespace {

using THome = TcxWebHomeDataModule;

// An event property stored in one of the home module's services.
template <class Service, class Event>
void ServiceEvent(TPropertyTable<THome>& p, const char* name, Service& (*service)(const THome&),
                  const Event& (Service::*get)() const, void (Service::*set)(Event)) {
  // The lambdas capture the function that finds the service and the two member pointers, not a
  // service. The table is built once for the class, so the service has to be looked up from the
  // given module on each access. For "OnPageNotFound", for example, the getter calls Pages(m) and
  // then OnPageNotFound on the result.
  p.Event(
      name, [service, get](const THome& m) -> const Event& { return (service(m).*get)(); },
      [service, set](THome& m, Event e) { (service(m).*set)(std::move(e)); });
}

// These four functions take a const module yet return a changeable service, so the getter and the
// setter of an event can share one of them. They need the services to exist, which holds from the
// first step of CreateModule on.
TcxWebAppServices& App(const THome& m) {
  return m.AppServices();
}
TcxWebPageDispatchService& Pages(const THome& m) {
  return m.AppServices().PageDispatchService();
}
TcxWebLocateFileService& Files(const THome& m) {
  return m.AppServices().LocateFileService();
}
TcxWebSessionsService& Sessions(const THome& m) {
  return m.AppServices().SessionsService();
}

}  // namespace

const TClassInfo& TcxCustomWebHomeDataModule::StaticClass() {
  static const TClass<TcxCustomWebHomeDataModule> info("TcxCustomWebHomeDataModule", "cxWebModule",
                                                       &TcxCustomWebDataModule::StaticClass());
  return info;
}

void TcxCustomWebHomeDataModule::CreateModule() {
  // The helper is made only in the base call below, so while Create runs the module has services
  // in the making but no helper yet; code called from there must not touch GetHelper or the
  // activation events.
  services_ = TcxWebAppServices::Create(*this);
  TcxCustomWebDataModule::CreateModule();
}

bool TcxCustomWebHomeDataModule::HandleCreateException(const std::exception_ptr& error) {
  // The error is handed over with this module as the sender, and the result is true whatever the
  // error was.
  ApplicationHandleException(this, error);
  return true;
}

bool TcxCustomWebHomeDataModule::FreeDropsLastReference() {
  // fetch_sub returns the count before the subtraction: with two references the first call sees 2
  // and gives false, the second sees 1 and gives true. The acquire-release order makes what other
  // threads wrote before giving up their references visible to the thread that takes the last one.
  return refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

void TcxCustomWebHomeDataModule::Release() {
  // The module may be gone after Destroy, so nothing may use its members after this line.
  if (FreeDropsLastReference()) Destroy();
}

void TcxCustomWebHomeDataModule::Notification(TComponent* component, TOperation operation) {
  TcxCustomWebDataModule::Notification(component, operation);
  // The pointer is null until CreateModule has set it, and a notification that comes earlier
  // reaches the base class alone. Later ones are passed on because the services keep a component
  // of their own, the one set through DispatchActions.
  if (services_ != nullptr) services_->Notification(component, operation);
}

const TClassInfo& TcxWebHomeDataModule::StaticClass() {
  static const TClass<THome> info(
      "TcxWebHomeDataModule", "cxWebModule", &TcxCustomWebHomeDataModule::StaticClass(),
      [](TPropertyTable<THome>& p) {
        p.String("DefaultPage", &THome::DefaultPage, &THome::SetDefaultPage);
        p.Integer("DefaultTimeout", &THome::DefaultTimeout, &THome::SetDefaultTimeout).Default(20);
        p.Component("DispatchActions", &THome::DispatchActions, &THome::SetDispatchActions);
        p.Integer("MaxSessions", &THome::MaxSessions, &THome::SetMaxSessions).Default(-1);
        p.Bool("UseCookie", &THome::UseCookie, &THome::SetUseCookie).Default(true);
        // The activation events live in the module's helper, so this one and OnDeactivate are
        // registered directly and not through ServiceEvent.
        p.Event("OnActivate", &THome::OnActivate, &THome::SetOnActivate);
        // The accessor passed here decides which service stores the handler; it must return the
        // same service type as the member pointers beside it, or the template does not compile.
        ServiceEvent(p, "OnAfterDispatch", &App, &TcxWebAppServices::OnAfterDispatch,
                     &TcxWebAppServices::SetOnAfterDispatch);
        ServiceEvent(p, "OnAfterDispatchPage", &Pages,
                     &TcxWebPageDispatchService::OnAfterDispatchPage,
                     &TcxWebPageDispatchService::SetOnAfterDispatchPage);
        ServiceEvent(p, "OnAfterRedirectToPage", &Pages,
                     &TcxWebPageDispatchService::OnAfterRedirectToPage,
                     &TcxWebPageDispatchService::SetOnAfterRedirectToPage);
        ServiceEvent(p, "OnBeforeDispatch", &App, &TcxWebAppServices::OnBeforeDispatch,
                     &TcxWebAppServices::SetOnBeforeDispatch);
        ServiceEvent(p, "OnBeforeDispatchPage", &Pages,
                     &TcxWebPageDispatchService::OnBeforeDispatchPage,
                     &TcxWebPageDispatchService::SetOnBeforeDispatchPage);
        ServiceEvent(p, "OnBeforeRedirectToPage", &Pages,
                     &TcxWebPageDispatchService::OnBeforeRedirectToPage,
                     &TcxWebPageDispatchService::SetOnBeforeRedirectToPage);
        ServiceEvent(p, "OnCanViewPage", &Pages, &TcxWebPageDispatchService::OnCanViewPage,
                     &TcxWebPageDispatchService::SetOnCanViewPage);
        p.Event("OnDeactivate", &THome::OnDeactivate, &THome::SetOnDeactivate);
        ServiceEvent(p, "OnException", &App, &TcxWebAppServices::OnException,
                     &TcxWebAppServices::SetOnException);
        ServiceEvent(p, "OnGetFileStream", &Files, &TcxWebLocateFileService::OnGetFileStream,
                     &TcxWebLocateFileService::SetOnGetFileStream);
        ServiceEvent(p, "OnLocateFile", &Files, &TcxWebLocateFileService::OnLocateFile,
                     &TcxWebLocateFileService::SetOnLocateFile);
        ServiceEvent(p, "OnPageLoginRequired", &Pages,
                     &TcxWebPageDispatchService::OnPageLoginRequired,
                     &TcxWebPageDispatchService::SetOnPageLoginRequired);
        ServiceEvent(p, "OnPageNotFound", &Pages, &TcxWebPageDispatchService::OnPageNotFound,
                     &TcxWebPageDispatchService::SetOnPageNotFound);
        ServiceEvent(p, "OnSessionEnd", &Sessions, &TcxWebSessionsService::OnSessionEnd,
                     &TcxWebSessionsService::SetOnSessionEnd);
        ServiceEvent(p, "OnSessionStart", &Sessions, &TcxWebSessionsService::OnSessionStart,
                     &TcxWebSessionsService::SetOnSessionStart);
      });
  return info;
}

const std::string& THome::DefaultPage() const {
  // No copy is made here: the caller gets a reference that depends on the page dispatch service,
  // so it should not be kept beyond the life of the services.
  return AppServices().PageDispatchService().DefaultPage();
}

void THome::SetDefaultPage(std::string page) {
  AppServices().PageDispatchService().SetDefaultPage(std::move(page));
}

int THome::DefaultTimeout() const {
  // The module stores no timeout itself, so a value changed directly in the sessions service shows
  // here at once. The same holds for MaxSessions and UseCookie.
  return AppServices().SessionsService().GetDefaultTimeout();
}

void THome::SetDefaultTimeout(int minutes) {
  AppServices().SessionsService().SetDefaultTimeout(minutes);
}

TComponent* THome::DispatchActions() const {
  // Unlike the other settings, this one is held by the services object itself and not by one of
  // its three inner services.
  return AppServices().DispatchActions();
}

void THome::SetDispatchActions(TComponent* dispatchActions) {
  AppServices().SetDispatchActions(dispatchActions);
}

int THome::MaxSessions() const {
  return AppServices().SessionsService().GetMaxSessions();
}

void THome::SetMaxSessions(int maxSessions) {
  AppServices().SessionsService().SetMaxSessions(maxSessions);
}

bool THome::UseCookie() const {
  return AppServices().SessionsService().GetUseCookie();
}

void THome::SetUseCookie(bool useCookie) {
  AppServices().SessionsService().SetUseCookie(useCookie);
}

bool THome::HasDesign() const {
  // False for the bare class, which therefore has no design to read; a descendant has its own
  // class object and gives true.
  return &ClassType() != &THome::StaticClass();
}

}  // namespace qs
