// The framework's data modules: TcxCustomWebDataModule, the base of every framework module
// (data, page and home modules), and TcxWebDataModule, a plain data module that knows the
// current request while it is active.
//
//   class TOrders : public TcxWebDataModule {   // design "object Orders: TOrders ... end"
//     QS_CLASS(TOrders)
//    public:
//     using TcxWebDataModule::TcxWebDataModule;
//   };
//   handler->AddWebModuleFactory(std::make_unique<TcxWebDataModuleFactory>(
//       TOrders::StaticClass(), wcmOnDemand, wcaCache));
#pragma once

#include <memory>

#include "framework/intf/WebModuleActivation.h"
#include "platform/rtl/DataModule.h"

namespace qs {

class TWebRequest;
class TWebResponse;
class TAbstractWebSession;

// Holds a module's per-request references and its activation events.
class TcxWebModuleHelper {
 public:
  explicit TcxWebModuleHelper(TComponent& module) : module_(module) {}
  virtual ~TcxWebModuleHelper() = default;
  TcxWebModuleHelper(const TcxWebModuleHelper&) = delete;
  TcxWebModuleHelper& operator=(const TcxWebModuleHelper&) = delete;

  TComponent& Module() const { return module_; }
  // The request, response and session of the current request while the module is active;
  // nullptr otherwise.
  TWebRequest* Request() const { return request_; }
  TWebResponse* Response() const { return response_; }
  TAbstractWebSession* Session() const { return session_; }
  // Takes the references of the calling thread's web context (nullptr without one).
  void Activate();
  // Lets go of them.
  void Deactivate();

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

 private:
  TComponent& module_;
  TWebRequest* request_ = nullptr;
  TWebResponse* response_ = nullptr;
  TAbstractWebSession* session_ = nullptr;
};

class TcxCustomWebDataModule : public TDataModule, public IcxWebDataModule {
  QS_CLASS(TcxCustomWebDataModule)
 public:
  using TDataModule::TDataModule;

  // The helper, made when the module is constructed (before its design is read).
  TcxWebModuleHelper& GetHelper() const { return *helper_; }
  // The helper takes the current request, response and session; then OnActivate, whose
  // exception goes to the application's exception handler and no further.
  void Activate() override;
  // OnDeactivate (its exception propagates); the helper lets go of the request in any case.
  void Deactivate() override;

 protected:
  // Makes the helper of the module's kind; page modules make a page-module helper.
  virtual std::unique_ptr<TcxWebModuleHelper> CreateHelper();
  // Makes the helper, then reads the design.
  void CreateModule() override;
  // The activation events, stored in the helper; published by the descendants.
  const TNotifyEvent& OnActivate() const { return helper_->OnActivate; }
  void SetOnActivate(TNotifyEvent handler) { helper_->OnActivate = std::move(handler); }
  const TNotifyEvent& OnDeactivate() const { return helper_->OnDeactivate; }
  void SetOnDeactivate(TNotifyEvent handler) { helper_->OnDeactivate = std::move(handler); }

 private:
  std::unique_ptr<TcxWebModuleHelper> helper_;
};

// A data module with published OnActivate and OnDeactivate; the bare class has no design.
class TcxWebDataModule : public TcxCustomWebDataModule {
  QS_CLASS(TcxWebDataModule)
 public:
  using TcxCustomWebDataModule::TcxCustomWebDataModule;
  // Raised with the module when it is activated for a request, and when it is deactivated.
  using TcxCustomWebDataModule::OnActivate;
  using TcxCustomWebDataModule::OnDeactivate;
  using TcxCustomWebDataModule::SetOnActivate;
  using TcxCustomWebDataModule::SetOnDeactivate;

 protected:
  bool HasDesign() const override;
};

}  // namespace qs
