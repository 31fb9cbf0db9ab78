/*
 * Serves each request with a module list borrowed from a pool. HandleRequest takes a list, lets it
 * create its modules, finds who supplies the application services and leads those through begin,
 * handle and end. An exception that escapes handling is held until the services have ended and
 * then rethrown to the caller. The pool's counters, limits and waiting lists are shared by the
 * calling threads and accessed under the lock, while the request itself runs outside it.
 */
#include "platform/web/WebRequestHandler.h"

#include "platform/rtl/Object.h"
#include "platform/web/Messages.h"
#include "platform/web/WebAppServices.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {
namespace {

// Serves an application without application services: the modules, or the components they
// own, that handle requests themselves are asked in list order.
class TDefaultWebAppServices : public IWebAppServices {
 public:
  void BeginRequest(TAbstractWebModuleList& modules, TWebRequest& request,
                    TWebResponse& response) override {
    // HandleRequest and Offer dereference these pointers unchecked, so BeginRequest has to come
    // first.
    modules_ = &modules;
    request_ = &request;
    response_ = &response;
  }
  bool HandleRequest() override {
    for (int i = 0; i < modules_->ItemCount(); ++i) {
      TComponent* module = modules_->Items(i);
      // The first true ends the search. With modules A (components a1, a2) and B, the order is A,
      // a1, a2, B.
      if (Offer(module)) return true;
      for (int j = 0; j < module->ComponentCount(); ++j)
        if (Offer(module->Components(j))) return true;
    }
    return false;
  }
  void EndRequest() override {}
  IWebExceptionHandler* GetExceptionHandler() override { return nullptr; }

 private:
  bool Offer(TComponent* component) {
    auto* handler = As<IWebRequestHandler>(component);
    return handler != nullptr && handler->HandleRequest(*request_, *response_);
  }

  TAbstractWebModuleList* modules_ = nullptr;
  TWebRequest* request_ = nullptr;
  TWebResponse* response_ = nullptr;
};

IWebAppServices* FindAppServices(TAbstractWebModuleList& modules) {
  // A provider that returns nullptr does not end the search; the next module is asked.
  for (int i = 0; i < modules.ItemCount(); ++i)
    if (auto* provider = As<IGetWebAppServices>(modules.Items(i)))
      if (IWebAppServices* services = provider->GetWebAppServices()) return services;
  return nullptr;
}

// Runs HandleRequest; an exception goes to the services' exception handler. Returns whether
// the request was handled; an exception the handler leaves unhandled comes back in `escaped`.
bool ServeRequest(IWebAppServices& services, std::exception_ptr& escaped) {
  auto offer = [&services](const Exception& e) {
    bool handled = false;
    // Without an exception handler `handled` stays false, so the exception counts as unhandled.
    if (IWebExceptionHandler* handler = services.GetExceptionHandler())
      handler->HandleException(e, handled);
    return handled;
  };
  try {
    return services.HandleRequest();
  } catch (const Exception& e) {
    if (!offer(e)) escaped = std::current_exception();
  } catch (const std::exception& e) {
    // The handler sees an Exception built from the text, but current_exception keeps the original
    // object, so the caller gets the original type back.
    if (!offer(Exception(e.what()))) escaped = std::current_exception();
  } catch (...) {
    escaped = std::current_exception();
  }
  // Reached after every catch: even an exception the handler dealt with reports false, so
  // HandleRequest does not send the response on its account.
  return false;
}

}  // namespace

TWebRequestHandler::~TWebRequestHandler() = default;

void TWebRequestHandler::AddWebModuleFactory(std::unique_ptr<TAbstractWebModuleFactory> factory) {
  factories_.Add(std::move(factory));
}

bool TWebRequestHandler::HandleRequest(TWebRequest& request, TWebResponse& response) {
  // Taken before the guard below exists: if this throws, no list was counted as active and there
  // is none to give back.
  std::unique_ptr<TWebModuleList> modules = TakeModuleList();
  // Gives the list back on every path, after the request's caDestroy modules are freed.
  struct Return {
    TWebRequestHandler& handler;
    std::unique_ptr<TWebModuleList>& modules;
    ~Return() {
      // Must precede GiveBack: once the list is in the pool, another thread may take it.
      modules->EndRequest();
      handler.GiveBack(std::move(modules));
    }
  } giveBack{*this, modules};

  modules->BeginRequest(request);
  modules->AutoCreateModules();
  TDefaultWebAppServices fallback;
  IWebAppServices* services = FindAppServices(*modules);
  if (services == nullptr) services = &fallback;

  services->BeginRequest(*modules, request, response);
  std::exception_ptr escaped;
  bool handled = ServeRequest(*services, escaped);
  services->EndRequest();
  if (escaped) std::rethrow_exception(escaped);
  // The guard has not run yet, so the modules are still alive while the response goes out.
  if (handled && !response.Sent()) response.SendResponse();
  return handled;
}

std::unique_ptr<TWebModuleList> TWebRequestHandler::TakeModuleList() {
  std::lock_guard guard(lock_);
  if (factories_.Count() == 0) throw EWebBrokerException(msg::web::kNoDataModulesRegistered);
  if (active_ >= maxConnections_) throw EWebBrokerException(msg::web::kMaxConnections);
  std::unique_ptr<TWebModuleList> list;
  if (!inactive_.empty()) {
    list = std::move(inactive_.back());
    inactive_.pop_back();
  } else {
    list = std::make_unique<TWebModuleList>(factories_);
  }
  // Counted last: if building a list throws, no slot stays occupied.
  ++active_;
  return list;
}

void TWebRequestHandler::GiveBack(std::unique_ptr<TWebModuleList> list) {
  std::unique_lock guard(lock_);
  --active_;
  if (cacheConnections_) {
    inactive_.push_back(std::move(list));
    return;
  }
  // Modules run application code as they go: not under the lock.
  guard.unlock();
  list.reset();
}

int TWebRequestHandler::MaxConnections() const {
  std::lock_guard guard(lock_);
  return maxConnections_;
}

void TWebRequestHandler::SetMaxConnections(int count) {
  std::lock_guard guard(lock_);
  // Lowering the limit interrupts no running request. With 10 active and a new limit of 4,
  // requests are refused until active_ has fallen to 3.
  maxConnections_ = count;
}

bool TWebRequestHandler::CacheConnections() const {
  std::lock_guard guard(lock_);
  return cacheConnections_;
}

void TWebRequestHandler::SetCacheConnections(bool cache) {
  // Declared outside the locked block so that the waiting lists are destroyed after the lock is
  // released. Lists in use are freed by GiveBack, which reads the flag when they return.
  std::vector<std::unique_ptr<TWebModuleList>> dropped;
  {
    std::lock_guard guard(lock_);
    cacheConnections_ = cache;
    if (!cache) dropped.swap(inactive_);
  }
}

int TWebRequestHandler::ActiveCount() const {
  std::lock_guard guard(lock_);
  return active_;
}

int TWebRequestHandler::InactiveCount() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(inactive_.size());
}

}  // namespace qs
