#include "tests/e2e/scripting/app/ScriptPages.h"

#include <memory>
#include <string>

#include "framework/controls/WebLabel.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {

// Generated from the pages' designs.
void RegisterScriptPageForms();

namespace {

template <class Page>
void AddPageFactory(TWebRequestHandler& handler) {
  const std::string pageName = Page::StaticClass().ClassName().substr(1);
  handler.AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
      Page::StaticClass(),
      std::make_unique<TcxWebPageInfo>(pageName + ".html", "", "", "", true, false, ""), wcaCache));
}

}  // namespace

const TClassInfo& TTable::StaticClass() {
  static const TClass<TTable> info("TTable", "ScriptPages", &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TVBTable::StaticClass() {
  static const TClass<TVBTable> info("TVBTable", "ScriptPages", &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TVBSyntaxError::StaticClass() {
  static const TClass<TVBSyntaxError> info("TVBSyntaxError", "ScriptPages",
                                           &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TVBRuntimeError::StaticClass() {
  static const TClass<TVBRuntimeError> info("TVBRuntimeError", "ScriptPages",
                                            &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TCounter::StaticClass() {
  static const TClass<TCounter> info("TCounter", "ScriptPages", &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TCaption::StaticClass() {
  static const TClass<TCaption> info(
      "TCaption", "ScriptPages", &TcxWebPageModule::StaticClass(),
      [](TPropertyTable<TCaption>& p) { p.Field("Label1", &TCaption::Label1); });
  return info;
}

const TClassInfo& TLoop::StaticClass() {
  static const TClass<TLoop> info("TLoop", "ScriptPages", &TcxWebPageModule::StaticClass());
  return info;
}

const TClassInfo& TScriptError::StaticClass() {
  static const TClass<TScriptError> info("TScriptError", "ScriptPages",
                                         &TcxWebPageModule::StaticClass());
  return info;
}

void InitializeScriptPages() {
  // Resources live as long as the process: the designs are registered only once.
  static const bool designsRegistered = (RegisterScriptPageForms(), true);
  (void)designsRegistered;
  if (TWebRequestHandler* handler = WebRequestHandler()) {
    AddPageFactory<TTable>(*handler);
    AddPageFactory<TVBTable>(*handler);
    AddPageFactory<TVBSyntaxError>(*handler);
    AddPageFactory<TVBRuntimeError>(*handler);
    AddPageFactory<TCounter>(*handler);
    AddPageFactory<TCaption>(*handler);
    AddPageFactory<TLoop>(*handler);
    AddPageFactory<TScriptError>(*handler);
  }
}

}  // namespace qs
