#include "app/HomeDM.h"

#include <memory>

#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {

// Generated from HomeDM.form.
void RegisterHomeDMForm();

const TClassInfo& TcxWebHomeDataModule2::StaticClass() {
  static const TClass<TcxWebHomeDataModule2> info("TcxWebHomeDataModule2", "HomeDM",
                                                  &TcxWebHomeDataModule::StaticClass());
  return info;
}

void InitializeHomeDM() {
  // Resources live as long as the process: the design is registered only once.
  static const bool designRegistered = (RegisterHomeDMForm(), true);
  (void)designRegistered;
  if (TWebRequestHandler* handler = WebRequestHandler())
    handler->AddWebModuleFactory(std::make_unique<TcxWebHomeDataModuleFactory>(
        TcxWebHomeDataModule2::StaticClass(), wcaCache));
}

}  // namespace qs
