// Test helper: a page module and controls just rich enough for the client scripts, which read
// the module's name, its tab controls and the posted client data.
//
//   auto module = TClientScriptTestModule::Make("Form1");
//   auto* edit = module->AddTabControl("Edit1", 0, true);
//   module->Post(edit, 120, 30);   // as if __ACTIVECONTROLNAME, __LEFTPOS, __TOPPOS were posted
#pragma once

#include <string_view>

#include "framework/intf/WebControls.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/Browsers.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace qs::test {

// A control with a tab order and a tab stop; everything else is inert.
class TClientScriptTestControl : public TComponent, public IcxWebControl {
 public:
  using TComponent::TComponent;

  TcxWebTabOrder tabOrder = -1;
  bool tabStop = false;

  void AssignParent(IcxWebContainerControl*) override {}
  TRect GetBoundsRect() const override { return {}; }
  IcxWebContainerControl* GetParent() const override { return nullptr; }
  bool GetVisible() const override { return true; }
  TcxWebTabOrder GetTabOrder() const override { return tabOrder; }
  TcxWebTabOrder GetStoredTabOrder() const override { return -1; }
  bool GetTabStop() const override { return tabStop; }
  int GetAbsoluteZIndex() const override { return 0; }
  IcxWebDesignerControlNotify* GetDesignerNotify() const override { return nullptr; }
  void SetBoundsRect(const TRect&) override {}
  void SetParent(IcxWebContainerControl*) override {}
  void SetVisible(bool) override {}
  void SetDesignerNotify(IcxWebDesignerControlNotify*) override {}
  void UpdateParentPositions() override {}
};

// A control that takes part in tab order and focus handling.
class TClientScriptTestTabControl : public TClientScriptTestControl, public IcxWebTabControl {
 public:
  using TClientScriptTestControl::TClientScriptTestControl;
};

// A component marked for tab order that is no control.
class TClientScriptTestTabMark : public TComponent, public IcxWebTabControl {
 public:
  using TComponent::TComponent;
};

// A page module whose client data is what the test posts.
class TClientScriptTestModule : public TComponent,
                                public IcxWebPageModule,
                                public IcxWebClientData {
 public:
  using TComponent::TComponent;

  // A module named `name`, owned by the caller.
  static TComponentPtr<TClientScriptTestModule> Make(std::string_view name) {
    auto module = MakeOwnerless<TClientScriptTestModule>();
    module->SetName(std::string(name));
    return module;
  }

  // Adds a tab control with TabOrder `tabOrder` and TabStop `tabStop`.
  TClientScriptTestTabControl* AddTabControl(std::string_view name, TcxWebTabOrder tabOrder,
                                             bool tabStop) {
    auto* control = Create<TClientScriptTestTabControl>(name);
    control->tabOrder = tabOrder;
    control->tabStop = tabStop;
    return control;
  }

  // Sets what the request posted: the active control and the scroll position.
  void Post(IcxWebControl* activeControl, int left, int top) {
    activeControl_ = activeControl;
    left_ = left;
    top_ = top;
  }

  // IcxWebPageModule: nothing a script reads.
  std::string GetFormState() override { return {}; }
  std::string GetEncodingTypeText() const override { return "application/x-www-form-urlencoded"; }
  TcxWebPositioningType GetPositioningType() const override { return cxptFlow; }
  TcxServerScript GetServerScript() const override { return JScript; }
  void LoadState(const std::string&) override {}
  void SetPositioningType(TcxWebPositioningType) override {}
  std::string ProduceContent(const std::string&) override { return {}; }
  void ProcessRequest() override {}

  // IcxWebClientData: the posted values.
  IcxWebControl* GetActiveControl() const override { return activeControl_; }
  const TcxWebBrowserMeta* GetBrowser() override { return nullptr; }
  bool IsFirstRequest() const override { return activeControl_ == nullptr; }
  int GetLeftPos() const override { return 0; }
  std::string GetFormAction() const override { return {}; }
  int GetShiftState() const override { return 0; }
  int GetClientLeftPos() const override { return left_; }
  int GetClientTopPos() const override { return top_; }
  int GetTopPos() const override { return 0; }
  TStrings& GetValueList() override { return values_; }
  void SetActiveControl(IcxWebControl* control) override { activeControl_ = control; }
  void SetLeftPos(int) override {}
  void SetShiftState(int) override {}
  void SetTopPos(int) override {}

 private:
  IcxWebControl* activeControl_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  TStringList values_;
};

}  // namespace qs::test
