// Test helpers: a page module just rich enough to own and parent controls (positioning, origin,
// its own container helper), a tab control with an element renderer, and a plain control.
//
//   auto page = MakeOwnerless<TTestPage>();
//   page->SetName("It");
//   auto* edit = page->AddEdit("Edit1");          // parented by the page
//   std::string html = RenderHTML(*edit);         // <input id="Edit1" ... />
#pragma once

#include <memory>
#include <string>

#include "framework/controls/ControlRenderer.h"
#include "framework/controls/WebContainerControl.h"
#include "framework/controls/WebContainerHelper.h"
#include "framework/controls/WebControl.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/Browsers.h"
#include "platform/rtl/StringList.h"

namespace qs::test {

// A page module: controls accept it as owner; it parents them through its container helper.
class TTestPage : public TComponent,
                  public IcxWebPageModule,
                  public IcxWebClientData,
                  public TcxWebContainerDelegate {
  QS_CLASS(TTestPage)
 public:
  explicit TTestPage(TComponent* owner);
  ~TTestPage() override;

  TcxWebPositioningType positioning = cxptGrid;
  int leftPos = 0;
  int topPos = 0;

  // Creates a control of class C owned and parented by the page.
  template <class C>
  C* Add(const std::string& name) {
    C* control = Create<C>(name);
    control->SetParent(this);
    return control;
  }

  // Sorts the tab list once read, as page modules do.
  void Loaded() override;

  std::string GetFormState() override { return {}; }
  std::string GetEncodingTypeText() const override { return {}; }
  TcxWebPositioningType GetPositioningType() const override { return positioning; }
  TcxServerScript GetServerScript() const override { return JScript; }
  void LoadState(const std::string&) override {}
  void SetPositioningType(TcxWebPositioningType value) override { positioning = value; }
  std::string ProduceContent(const std::string&) override { return {}; }
  void ProcessRequest() override {}

  IcxWebControl* GetActiveControl() const override { return nullptr; }
  const TcxWebBrowserMeta* GetBrowser() override { return nullptr; }
  bool IsFirstRequest() const override { return true; }
  int GetLeftPos() const override { return leftPos; }
  std::string GetFormAction() const override { return {}; }
  int GetShiftState() const override { return 0; }
  int GetClientLeftPos() const override { return 0; }
  int GetClientTopPos() const override { return 0; }
  int GetTopPos() const override { return topPos; }
  TStrings& GetValueList() override { return values_; }
  void SetActiveControl(IcxWebControl*) override {}
  void SetLeftPos(int value) override { leftPos = value; }
  void SetShiftState(int) override {}
  void SetTopPos(int value) override { topPos = value; }

 protected:
  TcxCustomWebContainerControlHelper* ContainerHelper() const override { return helper_.get(); }

 private:
  std::unique_ptr<TcxCustomWebContainerControlHelper> helper_;
  TStringList values_;
};

// A form-like control: in the tab order, publishing the tab and hint properties, with a size
// limit the test can change.
class TTestEdit : public TcxWebControl, public IcxWebTabControl {
  QS_CLASS(TTestEdit)
 public:
  using TcxWebControl::TcxWebControl;

  int maxWidth = 0;
  int GetMaxWidth() const override { return maxWidth; }
  void RegisterRenderers() override;
};

// Writes <input ... /> with the control write steps in a fixed order.
class TTestEditRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TTestEditRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;
  void WriteHTML() override;
};

// A control outside the tab order.
class TTestLabel : public TcxWebControl {
  QS_CLASS(TTestLabel)
 public:
  using TcxWebControl::TcxWebControl;
};

// The browsers whose renderers the tests compare.
inline const TcxWebBrowserMeta* IE() {
  return &TcxWebBrowserIE::StaticClass();
}
inline const TcxWebBrowserMeta* NS4() {
  return &TcxWebBrowserNS4::StaticClass();
}

// True when the text holds the part.
inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Registers the classes the reader creates.
void RegisterTestControlClasses();

// The control's HTML as its renderer writes it for the browser (none: no particular one).
std::string RenderHTML(TcxWebComponent& component, TcxWebBrowserClass browser = nullptr);

}  // namespace qs::test
