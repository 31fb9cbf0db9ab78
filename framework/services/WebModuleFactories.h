// The framework's module factories and page information (TcxWebPageInfo), registered by the
// application at start-up:
//
//   if (TWebRequestHandler* handler = WebRequestHandler()) {
//     handler->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
//         TIt::StaticClass(),
//         std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), wcaCache));
//     handler->AddWebModuleFactory(std::make_unique<TcxWebHomeDataModuleFactory>(
//         THome::StaticClass(), wcaCache));
//   }
//
// A module's class name must be its component name with one character in front (TIt: It):
// module lists find instances by component name and factories by module name.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Object.h"
#include "platform/web/WebModuleFactory.h"

namespace qs {

// When a module is made: on first use in a request, or for every request.
QS_ENUM(TcxWebModuleCreateMode, wcmOnDemand, wcmAlways);
// What happens to a module after its request: kept in its module list, or freed.
QS_ENUM(TcxWebModuleCacheMode, wcaCache, wcaDestroy);

// What the framework knows of a page: one per page-module factory, owned by it.
class TcxWebPageInfo : public TAbstractWebPageInfo {
 public:
  TcxWebPageInfo(std::string fileName, std::string pageName, std::string title,
                 std::string description, bool published, bool loginRequired,
                 std::string viewAccess);

  // The template file name; after attachment its first "*" in the file-name part stands for
  // the unit of the module class ("*.html" for TIt of unit UploadPage: UploadPage.html).
  std::string GetPageFile() override { return fileName_; }
  // In a request: the script name, "/" and the page name, with the URL's session id between
  // them in cookieless mode; outside a request the page name.
  std::string GetPageHREF() override;
  std::string GetPageName() override { return pageName_; }
  std::string GetPageDescription() override { return description_; }
  std::string GetPageTitle() override { return title_; }
  bool GetIsPublished() override { return published_; }
  bool GetIsLoginRequired() override { return loginRequired_; }
  // Free text the framework does not interpret.
  std::string GetViewAccess() override { return viewAccess_; }
  // Keeps the factory, defaults an empty page name to the class name without its first
  // character and puts the unit name in place of the "*" of the file name.
  void AttachToFactory(TAbstractWebModuleFactory* factory) override;

 private:
  std::string fileName_;
  std::string pageName_;
  std::string title_;
  std::string description_;
  bool published_;
  bool loginRequired_;
  std::string viewAccess_;
};

namespace detail {

// What the framework's factories share, over the platform base they derive from.
template <class Base>
class TcxWebModuleFactoryPart : public Base {
 public:
  // The class name without its first character.
  std::string GetModuleName() override { return componentClass_.ClassName().substr(1); }
  TWebModuleCacheMode GetCacheMode() override {
    return static_cast<TWebModuleCacheMode>(cacheMode_);
  }
  const TClassInfo* GetComponentClass() override { return &componentClass_; }
  // A new module of the class, without owner.
  TComponentPtr<TComponent> GetModule() override {
    return TComponentPtr<TComponent>(componentClass_.CreateComponent(nullptr));
  }
  // Makes the cache mode wcaCache.
  void PreventDestruction() override { cacheMode_ = wcaCache; }

 protected:
  TcxWebModuleFactoryPart(const TClassInfo& componentClass, TcxWebModuleCacheMode cacheMode)
      : componentClass_(componentClass), cacheMode_(cacheMode) {}

 private:
  const TClassInfo& componentClass_;
  TcxWebModuleCacheMode cacheMode_;
};

}  // namespace detail

// The factory of a data module.
class TcxWebDataModuleFactory : public detail::TcxWebModuleFactoryPart<TAbstractWebModuleFactory> {
 public:
  TcxWebDataModuleFactory(const TClassInfo& componentClass, TcxWebModuleCreateMode createMode,
                          TcxWebModuleCacheMode cacheMode);

  bool GetIsAppModule() override { return false; }
  // As made; raises EAssertionFailed "Invalid createmode" for an application-module factory
  // whose mode is not wcmAlways.
  TWebModuleCreateMode GetCreateMode() override;

 private:
  TcxWebModuleCreateMode createMode_;
};

// The factory of a page module; it owns the page's information.
class TcxWebPageModuleFactory
    : public detail::TcxWebModuleFactoryPart<TAbstractWebPageModuleFactory> {
 public:
  TcxWebPageModuleFactory(const TClassInfo& componentClass, std::unique_ptr<TcxWebPageInfo> info,
                          TcxWebModuleCacheMode cacheMode);

  bool GetIsAppModule() override { return false; }
  // Always on demand: pages are made when a request names them.
  TWebModuleCreateMode GetCreateMode() override { return crOnDemand; }
};

// The factory of the home module: the application module, made for every request.
class TcxWebHomeDataModuleFactory : public TcxWebDataModuleFactory {
 public:
  TcxWebHomeDataModuleFactory(const TClassInfo& componentClass, TcxWebModuleCacheMode cacheMode)
      : TcxWebDataModuleFactory(componentClass, wcmAlways, cacheMode) {}

  bool GetIsAppModule() override { return true; }
};

}  // namespace qs
