// Modules, factories and page infos for the request handler tests.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/DataModule.h"
#include "platform/web/WebAppServices.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"

namespace qs::test {

// Registers the designs of tests/platform/web/forms (generated).
void RegisterWebTestForms();
// Registers them once per process.
void EnsureWebTestForms();

// A page info with fixed answers.
class TTestPageInfo : public TAbstractWebPageInfo {
 public:
  TTestPageInfo(std::string name, bool published = true, bool loginRequired = false)
      : name_(std::move(name)), published_(published), loginRequired_(loginRequired) {}
  std::string GetPageFile() override { return name_ + ".html"; }
  std::string GetPageHREF() override { return name_; }
  std::string GetPageName() override { return name_; }
  std::string GetPageDescription() override { return {}; }
  std::string GetPageTitle() override { return {}; }
  bool GetIsPublished() override { return published_; }
  bool GetIsLoginRequired() override { return loginRequired_; }
  std::string GetViewAccess() override { return {}; }

 private:
  std::string name_;
  bool published_;
  bool loginRequired_;
};

// How a test factory makes its modules, filled in steps:
//   Module(TPlainModule::StaticClass(), "PlainModule").Always().Destroy()
struct TestFactoryOptions {
  TestFactoryOptions(const TClassInfo& moduleClass, std::string name)
      : cls(&moduleClass), moduleName(std::move(name)) {}
  TestFactoryOptions&& Always() && { return createMode = crAlways, std::move(*this); }
  TestFactoryOptions&& Destroy() && { return cacheMode = caDestroy, std::move(*this); }
  TestFactoryOptions&& App() && { return appModule = true, std::move(*this); }
  // Modules keep an empty component name instead of the module name.
  TestFactoryOptions&& Unnamed() && { return nameModules = false, std::move(*this); }
  TestFactoryOptions&& Page(std::unique_ptr<TAbstractWebPageInfo> info) && {
    return page = std::move(info), std::move(*this);
  }

  const TClassInfo* cls;
  std::string moduleName;
  TWebModuleCreateMode createMode = crOnDemand;
  TWebModuleCacheMode cacheMode = caCache;
  bool appModule = false;
  bool nameModules = true;
  std::unique_ptr<TAbstractWebPageInfo> page;
};
inline TestFactoryOptions Module(const TClassInfo& cls, std::string name) {
  return TestFactoryOptions(cls, std::move(name));
}

class TTestFactory : public TAbstractWebPageModuleFactory {
 public:
  explicit TTestFactory(TestFactoryOptions options);
  std::string GetModuleName() override { return options_.moduleName; }
  bool GetIsAppModule() override { return options_.appModule; }
  TWebModuleCreateMode GetCreateMode() override { return options_.createMode; }
  TWebModuleCacheMode GetCacheMode() override { return options_.cacheMode; }
  const TClassInfo* GetComponentClass() override { return options_.cls; }
  TComponentPtr<TComponent> GetModule() override;
  void PreventDestruction() override { options_.cacheMode = caCache; }
  // How many modules this factory made.
  int Made() const { return made_; }

 private:
  TestFactoryOptions options_;
  std::atomic<int> made_ = 0;
};

// A module that counts its live instances.
class TPlainModule : public TComponent {
  QS_CLASS(TPlainModule)
 public:
  explicit TPlainModule(TComponent* owner) : TComponent(owner) { ++live; }
  ~TPlainModule() override { --live; }
  static inline std::atomic<int> live = 0;
};

// A module that the request's query decides about: "new" asks for a new module before the
// request, "dirty" says after it that it is no longer as constructed, "throw" cannot tell.
class TReusableModule : public TComponent, public IReusableWebModule {
  QS_CLASS(TReusableModule)
 public:
  explicit TReusableModule(TComponent* owner) : TComponent(owner) { ++live; }
  ~TReusableModule() override { --live; }
  bool CanServeRequest(TWebRequest& request) override;
  bool RequestEnded() override;
  static inline std::atomic<int> live = 0;

 private:
  std::string query_;
};

class TOtherModule : public TComponent {
  QS_CLASS(TOtherModule)
 public:
  using TComponent::TComponent;
};

// A designed module (forms/Catalog.form) to be made on demand inside a request.
class TCatalog : public TDataModule {
  QS_CLASS(TCatalog)
 public:
  using TDataModule::TDataModule;
};

// A module without application services whose dispatcher answers "/hello".
class TDispatchModule : public TComponent {
  QS_CLASS(TDispatchModule)
 public:
  explicit TDispatchModule(TComponent* owner);
};

class TAppModule;

// What the application module does; set by each test, reset by the fixture.
struct AppScript {
  std::function<bool(TAppModule&)> handle;
  std::function<void(const Exception&, bool&)> onException;
  std::mutex lock;
  std::vector<std::string> log;
  void Log(std::string entry) {
    std::lock_guard guard(lock);
    log.push_back(std::move(entry));
  }
};
AppScript& Script();

// The application module: it supplies the services itself and logs the cycle.
class TAppModule : public TComponent,
                   public IGetWebAppServices,
                   public IWebAppServices,
                   public IWebExceptionHandler {
  QS_CLASS(TAppModule)
 public:
  using TComponent::TComponent;

  IWebAppServices* GetWebAppServices() override { return this; }
  void BeginRequest(TAbstractWebModuleList& modules, TWebRequest& request,
                    TWebResponse& response) override;
  bool HandleRequest() override;
  void EndRequest() override;
  IWebExceptionHandler* GetExceptionHandler() override { return this; }
  void HandleException(const Exception& e, bool& handled) override;

  TAbstractWebModuleList* modules = nullptr;
  TWebRequest* request = nullptr;
  TWebResponse* response = nullptr;
};

}  // namespace qs::test
