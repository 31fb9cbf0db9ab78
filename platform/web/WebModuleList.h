// Module lists: the modules that serve one request, made by the registered factories. The
// request handler keeps a pool of them; a list and its modules belong to one request at a
// time, so nothing here is locked.
//
//   TComponent* page = modules.FindModuleName("It");   // found, or made by its factory
//
// A list keeps its caCache modules from one request to the next, but a module that offers
// IReusableWebModule only while it can serve the next request as a new one would: the list
// asks it before every request and after it, and frees it when it cannot; its factory then
// makes a new one when a request needs it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/web/WebModuleFactory.h"

namespace qs {

class TWebRequest;

// A module that keeps something of the request it served (values, state, what the request
// brought) and so may serve another request only when it is as new.
class IReusableWebModule {
 public:
  virtual ~IReusableWebModule() = default;
  // Before a request: whether the module, as it is, can serve the request as a new module
  // would.
  virtual bool CanServeRequest(TWebRequest& request) = 0;
  // After a request: lets go of what the request left in the module and answers whether the
  // module is now as its construction left it.
  virtual bool RequestEnded() = 0;
};

// Called with every module a list makes during a request.
using TModuleAddedEvent = std::function<void(TComponent* module)>;

// What the application sees of a request's module list.
class TAbstractWebModuleList {
 public:
  virtual ~TAbstractWebModuleList() = default;
  // The number of modules in the list.
  virtual int ItemCount() const = 0;
  // The module at the index, in the order the list made them; EListError out of range.
  virtual TComponent* Items(int index) const = 0;
  // The module with that component name (case-insensitive); otherwise a new one from the
  // factory with that module name, added and announced; nullptr when neither exists.
  virtual TComponent* FindModuleName(std::string_view name) = 0;
  // The module of that class; otherwise a new one from the factory of that class, added and
  // announced; nullptr when neither exists.
  virtual TComponent* FindModuleClass(const TClassInfo& cls) = 0;
  // The first module made by the application-module factory, or nullptr.
  virtual TComponent* AppModule() const = 0;
  // The registered factories, in registration order.
  virtual int FactoryCount() const = 0;
  virtual TAbstractWebModuleFactory* Factories(int index) const = 0;
  // The callback for modules made from now on (empty: none).
  virtual void SetOnModuleAdded(TModuleAddedEvent handler) = 0;
};

class TWebModuleList : public TAbstractWebModuleList {
 public:
  // A list over the factories, which must outlive it.
  explicit TWebModuleList(const TWebModuleFactoryList& factories);
  // Frees the modules, last first.
  ~TWebModuleList() override;
  TWebModuleList(const TWebModuleList&) = delete;
  TWebModuleList& operator=(const TWebModuleList&) = delete;

  int ItemCount() const override { return static_cast<int>(items_.size()); }
  TComponent* Items(int index) const override;
  // While a factory is making its module, lookups do not ask it again (a module reading its
  // design looks its own name up to keep root names unique).
  TComponent* FindModuleName(std::string_view name) override;
  TComponent* FindModuleClass(const TClassInfo& cls) override;
  TComponent* AppModule() const override;
  int FactoryCount() const override { return factories_.Count(); }
  TAbstractWebModuleFactory* Factories(int index) const override { return factories_.Items(index); }
  void SetOnModuleAdded(TModuleAddedEvent handler) override { onModuleAdded_ = std::move(handler); }

  // Before a request: frees the reusable modules that cannot serve it.
  void BeginRequest(TWebRequest& request);
  // Before a request: a module for every crAlways factory that has none of its class here.
  // Raises EWebBrokerException "No automatically activated data modules" when the list is
  // empty afterwards.
  void AutoCreateModules();
  // After a request: frees the modules whose factory says caDestroy and the reusable modules
  // that are no longer as constructed, and drops the callback.
  void EndRequest();

 private:
  struct Item {
    TComponentPtr<TComponent> module;
    TAbstractWebModuleFactory* factory;
  };

  TComponent* Make(TAbstractWebModuleFactory* factory);
  // Frees, last first, the modules for which the test says so.
  template <class Test>
  void FreeModules(Test mustGo);
  bool IsMaking(const TAbstractWebModuleFactory* factory) const;

  const TWebModuleFactoryList& factories_;
  std::vector<Item> items_;
  std::vector<const TAbstractWebModuleFactory*> making_;
  TModuleAddedEvent onModuleAdded_;
};

}  // namespace qs
