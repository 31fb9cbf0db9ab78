/*
 * Brings a module up in stages and raises its events around them. AfterConstruction calls
 * CreateModule, which reads the design, and OnCreate runs either there or afterwards, depending on
 * oldCreateOrder_. constructed_ then records success, and Destroying raises OnDestroy only while
 * it is set. Exceptions from both events go to one process-wide handler, kept behind a mutex and
 * copied out before it is called.
 */
#include "platform/rtl/DataModule.h"

#include <mutex>

#include "platform/rtl/GlobalLoading.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Writer.h"

namespace qs {
namespace {

struct ExceptionHandlerHook {
  std::mutex lock;
  TApplicationExceptionHandler handler;
};

ExceptionHandlerHook& Hook() {
  static ExceptionHandlerHook hook;
  return hook;
}

TApplicationExceptionHandler CurrentHandler() {
  ExceptionHandlerHook& hook = Hook();
  std::lock_guard guard(hook.lock);
  return hook.handler;
}

// Closes the global loading section on every path out of a design read.
struct GlobalLoadingSection {
  GlobalLoadingSection() { BeginGlobalLoading(); }
  ~GlobalLoadingSection() { EndGlobalLoading(); }
  GlobalLoadingSection(const GlobalLoadingSection&) = delete;
  GlobalLoadingSection& operator=(const GlobalLoadingSection&) = delete;
};

}  // namespace

void SetApplicationExceptionHandler(TApplicationExceptionHandler handler) {
  ExceptionHandlerHook& hook = Hook();
  std::lock_guard guard(hook.lock);
  hook.handler = std::move(handler);
}

bool HasApplicationExceptionHandler() {
  return static_cast<bool>(CurrentHandler());
}

bool ApplicationHandleException(TObject* sender, const std::exception_ptr& error) {
  // Called outside the lock: the handler may install another one.
  TApplicationExceptionHandler handler = CurrentHandler();
  if (!handler) return false;
  handler(sender, error);
  return true;
}

const TClassInfo& TDataModule::StaticClass() {
  static const TClass<TDataModule> info(
      "TDataModule", "Forms", &TComponent::StaticClass(), [](TPropertyTable<TDataModule>& p) {
        p.Bool("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder);
        p.Event("OnCreate", &TDataModule::OnCreate, &TDataModule::SetOnCreate);
        p.Event("OnDestroy", &TDataModule::OnDestroy, &TDataModule::SetOnDestroy);
      });
  return info;
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

void TDataModule::AfterConstruction() {
  CreateModule();
  // Tested after CreateModule because the design itself can set OldCreateOrder.
  if (!oldCreateOrder_) DoCreate();
  // Set last: when anything above throws, the flag stays false and freeing the module skips
  // OnDestroy.
  constructed_ = true;
}

void TDataModule::CreateModule() {
  if (HasDesign() && !InState(csDesigning)) ReadDesign();
  DoCreateIfOldOrder();
}

bool TDataModule::HasDesign() const {
  // Each class has a single static info object, so comparing addresses compares classes.
  return &ClassType() != &TDataModule::StaticClass();
}

void TDataModule::ReadDesign() {
  // Opened before the section, so a missing resource raises without global loading having begun.
  TResourceStream design(ClassName());
  GlobalLoadingSection section;
  TReader(design).ReadRootComponent(this);
  // Runs while the section is still open; when the read throws, this is skipped but the section's
  // destructor still ends global loading.
  NotifyGlobalLoading();
}

void TDataModule::DoCreateIfOldOrder() {
  if (oldCreateOrder_) DoCreate();
}

void TDataModule::DoCreate() {
  if (!onCreate_) return;
  try {
    onCreate_(this);
  } catch (...) {
    if (!HandleCreateException(std::current_exception())) throw;
  }
}

bool TDataModule::HandleCreateException(const std::exception_ptr& error) {
  ApplicationHandleException(this, error);
  // False even when a handler took the exception, so DoCreate rethrows it; an override that
  // returns true lets construction complete.
  return false;
}

void TDataModule::Destroying() {
  if (constructed_) {
    // Cleared before the call, so a handler that reaches Destroying again does not raise the event
    // twice.
    constructed_ = false;
    if (onDestroy_) {
      try {
        onDestroy_(this);
      } catch (...) {
        ApplicationHandleException(this, std::current_exception());
      }
    }
  }
  TComponent::Destroying();
}

void TDataModule::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  auto define = [&filer](const char* name, int& field) {
    // field refers to a member of the module, so the lambdas stay valid after define returns.
    filer.DefineProperty(
        name, [&field](TReader& r) { field = static_cast<int>(r.ReadInteger()); },
        [&field](TWriter& w) { w.WriteInteger(field); }, field != 0);
  };
  define("Height", designHeight_);
  define("HorizontalOffset", designHorizontalOffset_);
  define("VerticalOffset", designVerticalOffset_);
  define("Width", designWidth_);
}

}  // namespace qs
