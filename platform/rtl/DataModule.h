// TDataModule: a designed container of non-visual components whose design is the form
// resource named after its class, and the process-wide handler of application exceptions.
//
//   class TOrders : public TDataModule {   // design "object Orders: TOrders ... end"
//     QS_CLASS(TOrders)
//    public:
//     using TDataModule::TDataModule;
//   };
//   auto orders = MakeOwnerless<TOrders>();  // AfterConstruction reads the design, runs OnCreate
//
// A subclass that prepares itself before its design is read overrides CreateModule and calls
// the base last (or reads its design its own way and then calls DoCreateIfOldOrder).
#pragma once

#include <exception>
#include <functional>

#include "platform/rtl/Component.h"

namespace qs {

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// The host's handler of exceptions that nobody else handles (the platform's
// ApplicationHandleException): it gets the object that caught the exception and the exception.
using TApplicationExceptionHandler =
    std::function<void(TObject* sender, const std::exception_ptr& error)>;
// Installs the handler (an empty function removes it); hosts call this at start-up.
void SetApplicationExceptionHandler(TApplicationExceptionHandler handler);
// True when a handler is installed.
bool HasApplicationExceptionHandler();
// Hands the exception to the installed handler; returns false when there is none.
bool ApplicationHandleException(TObject* sender, const std::exception_ptr& error);

class TDataModule : public TComponent {
  QS_CLASS(TDataModule)
 public:
  // An empty module; AfterConstruction gives it its design.
  explicit TDataModule(TComponent* owner);

  // Runs CreateModule, then OnCreate when the module keeps the new creation order.
  void AfterConstruction() override;
  // Raises OnDestroy once, before the owned components go, for a module whose construction
  // completed; an exception from the handler goes to the application's handler and never
  // propagates.
  void Destroying() override;

  // True (the platform's old order): OnCreate runs as soon as the design is read, inside
  // CreateModule; false: after the whole construction.
  bool OldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }
  // Raised when the module is made (see OldCreateOrder) and before it is destroyed.
  const TNotifyEvent& OnCreate() const { return onCreate_; }
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  const TNotifyEvent& OnDestroy() const { return onDestroy_; }
  void SetOnDestroy(TNotifyEvent handler) { onDestroy_ = std::move(handler); }

  // Designer placement, streamed as the defined properties Height, HorizontalOffset,
  // VerticalOffset and Width after TComponent's Left and Top; not used at run time.
  int DesignWidth() const { return designWidth_; }
  void SetDesignWidth(int value) { designWidth_ = value; }
  int DesignHeight() const { return designHeight_; }
  void SetDesignHeight(int value) { designHeight_ = value; }
  int DesignHorizontalOffset() const { return designHorizontalOffset_; }
  void SetDesignHorizontalOffset(int value) { designHorizontalOffset_ = value; }
  int DesignVerticalOffset() const { return designVerticalOffset_; }
  void SetDesignVerticalOffset(int value) { designVerticalOffset_ = value; }
  void DefineProperties(TFiler& filer) override;

 protected:
  // The constructor's work: reads the design when HasDesign() and the module is not being
  // designed, then runs OnCreate in the old creation order.
  virtual void CreateModule();
  // False for a class that has no design of its own; the base says so for bare TDataModule.
  virtual bool HasDesign() const;
  // Reads the resource named after the class into this module inside the global loading
  // section. Raises EResNotFound "Resource %s not found" with the class name.
  void ReadDesign();
  // Runs OnCreate when OldCreateOrder is set.
  void DoCreateIfOldOrder();
  // Raises OnCreate; an exception goes to HandleCreateException and propagates unless that
  // returns true.
  void DoCreate();
  // Hands an OnCreate exception to the application's handler when one is installed; returns
  // whether the exception is dealt with (the base: never, so it propagates).
  virtual bool HandleCreateException(const std::exception_ptr& error);

 private:
  bool oldCreateOrder_ = false;
  bool constructed_ = false;  // until OnDestroy is raised
  TNotifyEvent onCreate_;
  TNotifyEvent onDestroy_;
  int designWidth_ = 0;
  int designHeight_ = 0;
  int designHorizontalOffset_ = 0;
  int designVerticalOffset_ = 0;
};

}  // namespace qs
