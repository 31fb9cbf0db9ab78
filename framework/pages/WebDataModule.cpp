/*
 * Ties a data module to the web request it serves through a helper that holds the references and
 * the event handlers. The helper must exist before the base class reads the design, because the
 * event setters store into it. Activation fills the references before OnActivate runs, and
 * deactivation clears them after OnDeactivate, so both handlers can use the request.
 */
#include "framework/pages/WebDataModule.h"

#include <exception>

#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebContext.h"

namespace qs {

void TcxWebModuleHelper::Activate() {
  TWebContext* context = WebContext();
  request_ = context != nullptr ? &context->Request() : nullptr;
  response_ = context != nullptr ? &context->Response() : nullptr;
  session_ = context != nullptr ? context->Session() : nullptr;
}

void TcxWebModuleHelper::Deactivate() {
  request_ = nullptr;
  response_ = nullptr;
  session_ = nullptr;
}

const TClassInfo& TcxCustomWebDataModule::StaticClass() {
  static const TClass<TcxCustomWebDataModule> info("TcxCustomWebDataModule", "cxWebModule",
                                                   &TDataModule::StaticClass());
  return info;
}

const TClassInfo& TcxWebDataModule::StaticClass() {
  static const TClass<TcxWebDataModule> info(
      "TcxWebDataModule", "cxWebModule", &TcxCustomWebDataModule::StaticClass(),
      [](TPropertyTable<TcxWebDataModule>& p) {
        p.Event("OnActivate", &TcxWebDataModule::OnActivate, &TcxWebDataModule::SetOnActivate);
        p.Event("OnDeactivate", &TcxWebDataModule::OnDeactivate,
                &TcxWebDataModule::SetOnDeactivate);
      });
  return info;
}

std::unique_ptr<TcxWebModuleHelper> TcxCustomWebDataModule::CreateHelper() {
  return std::make_unique<TcxWebModuleHelper>(*this);
}

void TcxCustomWebDataModule::CreateModule() {
  helper_ = CreateHelper();
  TDataModule::CreateModule();
}

void TcxCustomWebDataModule::Activate() {
  helper_->Activate();
  if (!helper_->OnActivate) return;
  // A failing handler does not undo the activation: the references taken above stay until
  // Deactivate.
  try {
    helper_->OnActivate(this);
  } catch (...) {
    ApplicationHandleException(this, std::current_exception());
  }
}

void TcxCustomWebDataModule::Deactivate() {
  // The destructor runs after the handler whether it returns or throws, so no reference to a
  // finished request is left behind.
  struct LetGo {
    TcxWebModuleHelper& helper;
    ~LetGo() { helper.Deactivate(); }
  } letGo{*helper_};
  if (helper_->OnDeactivate) helper_->OnDeactivate(this);
}

bool TcxWebDataModule::HasDesign() const {
  // StaticClass returns one static object, so comparing addresses tells the bare class from its
  // descendants.
  return &ClassType() != &TcxWebDataModule::StaticClass();
}

}  // namespace qs
