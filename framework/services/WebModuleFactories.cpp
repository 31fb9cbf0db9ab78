/*
 * Supplies what the framework's page and data module factories report about themselves, and builds
 * page addresses. A page factory hands its information object to the platform base, and attachment
 * completes the page name and template file name from the module class. Addresses are worked out
 * on each call from the current request, with a session id put in when the application's services
 * return one.
 */
#include "framework/services/WebModuleFactories.h"

#include "framework/intf/AppServices.h"
#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Object.h"
#include "platform/web/WebAppServices.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequest.h"

namespace qs {

namespace {

// The session-aware paths of the request's application module, or nullptr.
IcxWebAppServices* AppServicesOf(TWebContext& context) {
  auto* provider = As<IGetWebAppServices>(context.ModuleList().AppModule());
  return provider != nullptr ? As<IcxWebAppServices>(provider->GetWebAppServices()) : nullptr;
}

}  // namespace

TcxWebPageInfo::TcxWebPageInfo(std::string fileName, std::string pageName, std::string title,
                               std::string description, bool published, bool loginRequired,
                               std::string viewAccess)
    : fileName_(std::move(fileName)),
      pageName_(std::move(pageName)),
      title_(std::move(title)),
      description_(std::move(description)),
      published_(published),
      loginRequired_(loginRequired),
      viewAccess_(std::move(viewAccess)) {}

void TcxWebPageInfo::AttachToFactory(TAbstractWebModuleFactory* factory) {
  TAbstractWebPageInfo::AttachToFactory(factory);
  const TClassInfo* moduleClass = factory->GetComponentClass();
  // The class is known only through the factory, so this default has to wait for attachment: class
  // TIt gives page It.
  if (pageName_.empty()) pageName_ = moduleClass->ClassName().substr(1);
  if (fileName_.empty()) return;
  std::string directory = ExtractFilePath(fileName_);
  std::string name = fileName_.substr(directory.size());
  size_t star = name.find('*');
  if (star != std::string::npos) name.replace(star, 1, moduleClass->UnitName());
  fileName_ = directory + name;
}

std::string TcxWebPageInfo::GetPageHREF() {
  TWebContext* context = WebContext();
  if (context == nullptr) return pageName_;
  TWebRequest& request = context->Request();
  IcxWebAppServices* services = AppServicesOf(*context);
  std::string id = services != nullptr ? services->GetURLSessionID(request) : std::string();
  std::string base = request.ScriptName();
  // With script name "/app", id "abc" and page It the result is "/app/abc/It"; with an empty id it
  // is "/app/It".
  if (!id.empty()) base = Format("%s/%s", {base, id});
  return Format("%s/%s", {base, pageName_});
}

TcxWebDataModuleFactory::TcxWebDataModuleFactory(const TClassInfo& componentClass,
                                                 TcxWebModuleCreateMode createMode,
                                                 TcxWebModuleCacheMode cacheMode)
    : TcxWebModuleFactoryPart(componentClass, cacheMode), createMode_(createMode) {}

TWebModuleCreateMode TcxWebDataModuleFactory::GetCreateMode() {
  // Checked here and not in the constructor, where the virtual GetIsAppModule would not yet reach
  // the override in TcxWebHomeDataModuleFactory.
  Assert(!GetIsAppModule() || createMode_ == wcmAlways, msg::services::kInvalidCreateMode);
  // The cast needs both enumerations to give their matching modes the same numbers.
  return static_cast<TWebModuleCreateMode>(createMode_);
}

TcxWebPageModuleFactory::TcxWebPageModuleFactory(const TClassInfo& componentClass,
                                                 std::unique_ptr<TcxWebPageInfo> info,
                                                 TcxWebModuleCacheMode cacheMode)
    : TcxWebModuleFactoryPart(componentClass, cacheMode) {
  SetWebPageInfo(std::move(info));
}

}  // namespace qs
