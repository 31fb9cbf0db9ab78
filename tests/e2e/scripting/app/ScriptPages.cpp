/*
 * Gives each script page class a runtime type record and offers the pages to the platform's
 * request handler. Each StaticClass builds its record on the first call, after asking the base
 * page module for its own. InitializeScriptPages puts the designs in place first, then adds the
 * factories.
 */
#include "tests/e2e/scripting/app/ScriptPages.h"

#include "framework/controls/WebLabel.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/e2e/TestPageFactory.h"

namespace qs {

// Generated from the pages' designs.
void RegisterScriptPageForms();

const TClassInfo& TTable::StaticClass() {
  // A function-local static is built once, even with concurrent first calls, so every caller gets
  // a reference to the same object.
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
  // This page alone has a member of its own, so it alone passes a callback, which pairs the name
  // "Label1" with the member pointer.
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
  // With no handler the call ends after the designs, and a later call can still add the factories.
  // The static guards only the designs: every call that finds a handler runs all eight
  // registrations.
  if (TWebRequestHandler* handler = WebRequestHandler()) {
    AddTestPageFactory<TTable>(*handler);
    AddTestPageFactory<TVBTable>(*handler);
    AddTestPageFactory<TVBSyntaxError>(*handler);
    AddTestPageFactory<TVBRuntimeError>(*handler);
    AddTestPageFactory<TCounter>(*handler);
    AddTestPageFactory<TCaption>(*handler);
    AddTestPageFactory<TLoop>(*handler);
    AddTestPageFactory<TScriptError>(*handler);
  }
}

}  // namespace qs
