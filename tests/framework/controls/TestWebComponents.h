// Test components: a button-like web component on a page module "It", with a renderer that
// writes a span carrying the component's style class and event attributes.
#pragma once

#include <string>
#include <vector>

#include "framework/controls/StyleController.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponent.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebComponentRenderer.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"

namespace qs::test {

// Writes <span class=".." on..=".."></span>; throws when its component asks it to.
class TSpanRenderer : public TcxWebComponentRenderer {
  QS_CLASS_META(TSpanRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebComponentRenderer::TcxWebComponentRenderer;
  // Expects a TTestButton or a subclass as its component, because the check of failRender casts
  // without testing the type.
  void WriteHTML() override;
};

class TTestButton : public TcxWebComponent {
  QS_CLASS(TTestButton)
 public:
  using TcxWebComponent::TcxWebComponent;

  // The base call comes first because the renderer registered last is tried first; this order puts
  // the span ahead of the inherited renderer.
  void RegisterRenderers() override {
    TcxWebComponent::RegisterRenderers();
    GetRenderHelper().AddRenderer(TSpanRenderer::StaticClass());
  }
  // The first two names differ only in case. Lookup ignores case and takes the earlier entry, so
  // "second click" showing up in calls would mean that the order of search had changed. The empty
  // name is an action of its own.
  void RegisterActions() override {
    GetActionsHelper().RegisterAction("CLICK", [this](const TcxActionParameters& p) {
      calls.push_back("click " + p.ActionParam + " " + std::to_string(p.ShiftState));
    });
    GetActionsHelper().RegisterAction(
        "click", [this](const TcxActionParameters&) { calls.push_back("second click"); });
    GetActionsHelper().RegisterAction(
        "", [this](const TcxActionParameters&) { calls.push_back("post-back"); });
  }
  // Publishes the text under the component's name, giving for example "Button1=old". ApplyValues
  // reads the same key back, so both must use the same name.
  void RegisterValues() override { GetValuesHelper().AddValue(Name(), text); }
  void ApplyValues() override { text = ValueList().Values(Name()); }

  std::string text = "old";
  std::vector<std::string> calls;
  bool failRender = false;
};

inline const TcxWebComponentRendererMeta& TSpanRenderer::StaticClass() {
  // Built on the first call and then shared. Tests compare classes by the address of this object,
  // so there must be only one.
  static const TcxWebRendererClassOf<TSpanRenderer, TcxWebComponentRendererMeta> info(
      "TSpanRenderer", "Tests", &TcxWebComponentRenderer::StaticClass());
  return info;
}

inline void TSpanRenderer::WriteHTML() {
  TcxHTMLTextBuilder& b = HTMLTextBuilder();
  b.WriteBeginTag(TcxHTMLTagSpan, true, false);
  WriteDefaultStyleClass();
  WriteEventAttributes();
  // Throws after the begin tag and its attributes, leaving a half-written span in the builder.
  // That lets a test check what is tidied up when rendering breaks off midway.
  if (static_cast<TTestButton&>(Component()).failRender) throw Exception("render failed");
  b.WriteEndTag(TcxHTMLTagSpan, false, true);
}

inline const TClassInfo& TTestButton::StaticClass() {
  static const TClass<TTestButton> info(
      "TTestButton", "Tests", &TcxWebComponent::StaticClass(),
      [](TPropertyTable<TTestButton>& p) { p.Object("Styles", &TTestButton::Styles); });
  return info;
}

// A page module It with Button1 and a style controller holding Blue and Hot.
struct TestPage {
  // The module owns everything created here, and the raw pointers below stay valid only as long as
  // it does. The button starts with no style item; tests assign Blue or Hot themselves.
  TestPage() {
    module->SetName("It");
    controller = module->Create<TcxWebStyleController>("Styles1");
    blue = module->Create<TcxWebStyleItem>("Blue");
    blue->SetStyleController(controller);
    hot = module->Create<TcxWebStyleItem>("Hot");
    hot->SetStyleController(controller);
    button = module->Create<TTestButton>("Button1");
  }

  // The button's HTML written for the browser class.
  std::string WriteHTML(TcxWebBrowserClass browser = nullptr) {
    // Each call uses its own builder, so repeated renderings do not add up. Without an argument no
    // browser class is given.
    TcxHTMLTextBuilder builder(browser);
    As<IcxWebRender>(button)->WriteHTML(builder);
    return builder.Text();
  }

  TComponentPtr<TComponent> module = MakeOwnerless<TComponent>();
  TcxWebStyleController* controller = nullptr;
  TcxWebStyleItem* blue = nullptr;
  TcxWebStyleItem* hot = nullptr;
  TTestButton* button = nullptr;
};

}  // namespace qs::test
