#include "tests/e2e/controls/app/ControlPages.h"

#include <memory>

#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {

// Generated from the page's design.
void RegisterControlPageForms();

const TClassInfo& TControls::StaticClass() {
  static const TClass<TControls> info("TControls", "ControlPages",
                                      &TcxWebPageModule::StaticClass());
  return info;
}

void InitializeControlPages() {
  // Resources live as long as the process: the design is registered only once.
  static const bool designRegistered = (RegisterControlPageForms(), true);
  (void)designRegistered;
  if (TWebRequestHandler* handler = WebRequestHandler())
    handler->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        TControls::StaticClass(),
        std::make_unique<TcxWebPageInfo>("Controls.html", "", "", "", true, false, ""), wcaCache));
}

}  // namespace qs
