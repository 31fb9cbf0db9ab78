// Module factories and page information: how the request handler makes the modules of a
// request. An application registers one factory per module class at start-up.
//
//   class TMyPageFactory : public TAbstractWebPageModuleFactory {
//    public:
//     TMyPageFactory(std::unique_ptr<TAbstractWebPageInfo> info) { SetWebPageInfo(std::move(info));
//     }
//     ...
//   };
//   WebRequestHandler()->AddWebModuleFactory(std::make_unique<TMyPageFactory>(...));
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Component.h"

namespace qs {

class TAbstractWebModuleFactory;

// When a factory's module is made: on first use in a request, or for every request.
QS_ENUM(TWebModuleCreateMode, crOnDemand, crAlways);
// What happens to a module after the request: kept in its module list, or freed.
QS_ENUM(TWebModuleCacheMode, caCache, caDestroy);

// What a page-module factory says about its page.
class TAbstractWebPageInfo {
 public:
  virtual ~TAbstractWebPageInfo() = default;
  // The template file name.
  virtual std::string GetPageFile() = 0;
  // A link to the page.
  virtual std::string GetPageHREF() = 0;
  // The name by which requests reach the page.
  virtual std::string GetPageName() = 0;
  // Free texts about the page.
  virtual std::string GetPageDescription() = 0;
  virtual std::string GetPageTitle() = 0;
  // Only published pages are reachable by URL.
  virtual bool GetIsPublished() = 0;
  // Marks pages that ask for a login.
  virtual bool GetIsLoginRequired() = 0;
  // Free text, not interpreted by the platform.
  virtual std::string GetViewAccess() = 0;
  // Called once by the factory that holds the page info; the base keeps the factory.
  virtual void AttachToFactory(TAbstractWebModuleFactory* factory) { factory_ = factory; }

  // The factory the page info belongs to, or nullptr before it is attached.
  TAbstractWebModuleFactory* Factory() const { return factory_; }

 private:
  TAbstractWebModuleFactory* factory_ = nullptr;
};

// Makes the modules of one class.
class TAbstractWebModuleFactory {
 public:
  virtual ~TAbstractWebModuleFactory() = default;
  // The component name of the factory's modules; modules are found by it.
  virtual std::string GetModuleName() = 0;
  // True for the application module's factory (at most one is registered).
  virtual bool GetIsAppModule() = 0;
  // When modules are made and whether they outlive their request.
  virtual TWebModuleCreateMode GetCreateMode() = 0;
  virtual TWebModuleCacheMode GetCacheMode() = 0;
  // The class of the factory's modules.
  virtual const TClassInfo* GetComponentClass() = 0;
  // The page info of a page-module factory; nullptr for other factories.
  virtual TAbstractWebPageInfo* GetWebPageInfo() { return nullptr; }
  // A new module, owned by the caller.
  virtual TComponentPtr<TComponent> GetModule() = 0;
  // Keeps the modules made from now on alive after their request.
  virtual void PreventDestruction() = 0;
};

// A factory of page modules; it owns its page info.
class TAbstractWebPageModuleFactory : public TAbstractWebModuleFactory {
 public:
  TAbstractWebPageInfo* GetWebPageInfo() override { return pageInfo_.get(); }

 protected:
  // Takes the page info and attaches it to this factory. Call it from the constructor of the
  // concrete factory once the factory can answer its questions.
  void SetWebPageInfo(std::unique_ptr<TAbstractWebPageInfo> pageInfo);

 private:
  std::unique_ptr<TAbstractWebPageInfo> pageInfo_;
};

// The registered factories, in registration order, owned.
class TWebModuleFactoryList {
 public:
  TWebModuleFactoryList() = default;
  TWebModuleFactoryList(const TWebModuleFactoryList&) = delete;
  TWebModuleFactoryList& operator=(const TWebModuleFactoryList&) = delete;

  // Appends the factory. Raises EWebBrokerException "Web Module Factory already registered"
  // for a factory object already in the list (which keeps owning it) and "Web App Module
  // Factory already registered." for a second application-module factory (which is freed).
  void Add(std::unique_ptr<TAbstractWebModuleFactory> factory);
  int Count() const { return static_cast<int>(factories_.size()); }
  // Raises EListError for an index out of range.
  TAbstractWebModuleFactory* Items(int index) const;
  // The factory whose module name matches (case-insensitive), or nullptr.
  TAbstractWebModuleFactory* FindByModuleName(std::string_view name) const;
  // The factory of that class, or nullptr.
  TAbstractWebModuleFactory* FindByClass(const TClassInfo& cls) const;
  // The application module's factory, or nullptr.
  TAbstractWebModuleFactory* AppModuleFactory() const;

 private:
  std::vector<std::unique_ptr<TAbstractWebModuleFactory>> factories_;
};

}  // namespace qs
