/*
 * Describes two page modules to the platform and publishes them as factories. Each class supplies
 * a static class info that names the web page module's info as its parent, and
 * InitializeControlPages registers the designs before it hands both classes to the request
 * handler.
 */
#include "tests/e2e/controls/app/ControlPages.h"

#include "framework/controls/WebLabel.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/e2e/TestPageFactory.h"

namespace qs {

// Generated from the pages' designs.
void RegisterControlPageForms();

const TClassInfo& TControls::StaticClass() {
  static const TClass<TControls> info("TControls", "ControlPages",
                                      &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TMenus::StaticClass() {
  static const TClass<TMenus> info("TMenus", "ControlPages", &TcxWebPageModule::StaticClass(),
                                   [](TPropertyTable<TMenus>& p) {
                                     // Both members are published under string names, so renaming
                                     // one in C++ alone leaves its old name in this table.
                                     p.Field("Result", &TMenus::Result);
                                     p.Method("OpenClick", &TMenus::OpenClick);
                                   });
  return info;
}

void TMenus::OpenClick(TObject*) {
  Result->SetCaption("Open was chosen");
}

void InitializeControlPages() {
  // Resources live as long as the process: the designs are registered only once.
  static const bool designsRegistered = (RegisterControlPageForms(), true);
  (void)designsRegistered;
  // Without a handler, the designs stay registered and no factory is added.
  if (TWebRequestHandler* handler = WebRequestHandler()) {
    AddTestPageFactory<TControls>(*handler);
    AddTestPageFactory<TMenus>(*handler);
  }
}

}  // namespace qs
