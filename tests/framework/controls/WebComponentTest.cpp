/*
 * Follows a web component through a page request: styles, events and renderers produce its HTML,
 * then values and actions bring a post back to it. A test button and span renderer shared with
 * other tests do the writing, joined here by a renderer limited to one browser and a component
 * without a renderer of its own. Actions and values have to be registered before they can be run
 * or applied. The script and renderer factories are shared by the whole program, so tests that
 * fill them clear them again.
 */
#include "framework/controls/WebComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentURL.h"
#include "framework/render/Browsers.h"
#include "framework/render/ClientScriptFactory.h"
#include "platform/rtl/StringList.h"
#include "tests/framework/controls/TestWebComponents.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

using test::TestPage;
using test::TSpanRenderer;
using test::TTestButton;

// The hover style is turned into two mouse handlers, which name the class ItHot and exist only for
// the length of a rendering. The count of zero afterwards shows that they were removed, so a
// second rendering does not write them twice.
TEST(WebComponentTest, HoverStyleAddsHandlersAndScriptOnlyWhileRendering) {
  TestPage page;
  page.button->Styles()->SetDefault(page.blue);
  page.button->Styles()->SetHover(page.hot);
  EXPECT_EQ(page.WriteHTML(),
            "<span class=\"ItBlue\" onmouseover=\"__ChangeStyle(event, this, 'ItHot');\" "
            "onmouseout=\"__ChangeStyle(event, this);\"></span>\r\n");
  EXPECT_EQ(page.button->GetEventsHelper().InternalEvents()->Count(), 0);

  ScriptFactory().ClearScripts();
  // The script is needed only for hovering. With Hover set back to null, neither the script nor
  // the handlers appear.
  As<IcxWebScriptsOwner>(page.button)->RegisterScripts();
  EXPECT_EQ(ScriptFactory().Scripts(),
            std::vector<TcxWebScriptClass>{&TcxWebChangeStyleScript::StaticClass()});
  ScriptFactory().ClearScripts();
  page.button->Styles()->SetHover(nullptr);
  page.button->RegisterScripts();
  EXPECT_TRUE(ScriptFactory().Scripts().empty());
  EXPECT_EQ(page.WriteHTML(), "<span class=\"ItBlue\"></span>\r\n");
}

TEST(WebComponentTest, RenderEventsSurroundTheHTMLAndFailuresClearInternalHandlers) {
  TestPage page;
  page.button->Styles()->SetHover(page.hot);
  std::vector<std::string> order;
  page.button->SetOnBeforeRender([&](TObject* sender) {
    EXPECT_EQ(sender, page.button);
    // Counts the handlers from inside the event. Two are present, mouseover and mouseout, so they
    // are added before OnBeforeRender runs.
    order.push_back("before, handlers " +
                    std::to_string(page.button->GetEventsHelper().InternalEvents()->Count()));
  });
  page.button->SetOnAfterRender([&](TObject*) { order.push_back("after"); });
  page.WriteHTML();
  EXPECT_EQ(order, (std::vector<std::string>{"before, handlers 2", "after"}));

  order.clear();
  // A failing renderer skips OnAfterRender, but the internal handlers are still removed and the
  // exception reaches the caller.
  page.button->failRender = true;
  EXPECT_EQ(test::ErrorMessageOf<Exception>([&] { page.WriteHTML(); }), "render failed");
  EXPECT_EQ(order, std::vector<std::string>{"before, handlers 2"});
  EXPECT_EQ(page.button->GetEventsHelper().InternalEvents()->Count(), 0);
}

// Renders for Netscape 4 only.
class TNS4RendererMeta : public TcxWebComponentRendererMeta {
 public:
  using TcxWebComponentRendererMeta::TcxWebComponentRendererMeta;
  // Compares the exact class, so a browser class derived from this one would not match.
  bool IsBrowserSupported(TcxWebBrowserClass browser) const override {
    return browser == &TcxWebBrowserNS4::StaticClass();
  }
};

class TNS4Renderer : public TcxWebComponentRenderer {
  QS_CLASS_META(TNS4Renderer, TNS4RendererMeta)
 public:
  using TcxWebComponentRenderer::TcxWebComponentRenderer;
  void WriteHTML() override { HTMLTextBuilder().WriteText("layer", false, false); }
};

const TNS4RendererMeta& TNS4Renderer::StaticClass() {
  // The wrapper is given TNS4RendererMeta as its base, which puts the browser check above into
  // this class object.
  static const TcxWebRendererClassOf<TNS4Renderer, TNS4RendererMeta> info(
      "TNS4Renderer", "Tests", &TcxWebComponentRenderer::StaticClass());
  return info;
}

class TNS4Button : public TTestButton {
  QS_CLASS(TNS4Button)
 public:
  using TTestButton::TTestButton;
  // Added after the inherited ones and so tried first; browsers it refuses fall through to the
  // span renderer.
  void RegisterRenderers() override {
    TTestButton::RegisterRenderers();
    GetRenderHelper().AddRenderer(TNS4Renderer::StaticClass());
  }
};

const TClassInfo& TNS4Button::StaticClass() {
  static const TClass<TNS4Button> info("TNS4Button", "Tests", &TTestButton::StaticClass());
  return info;
}

// A component that registers no renderer of its own.
class TPlainComponent : public TcxWebComponent {
  QS_CLASS(TPlainComponent)
 public:
  using TcxWebComponent::TcxWebComponent;
};

const TClassInfo& TPlainComponent::StaticClass() {
  static const TClass<TPlainComponent> info("TPlainComponent", "Tests",
                                            &TcxWebComponent::StaticClass());
  return info;
}

TEST(WebComponentTest, RendererIsChosenPerBrowserLastRegisteredFirst) {
  auto module = MakeOwnerless<TComponent>();
  auto* button = module->Create<TNS4Button>("Button1");
  auto* plain = module->Create<TPlainComponent>("Plain1");
  const TcxWebBrowserMeta* ns4 = &TcxWebBrowserNS4::StaticClass();
  const TcxWebBrowserMeta* ie = &TcxWebBrowserIE::StaticClass();
  // One renderer comes from the base component, one from TTestButton and one from TNS4Button.
  EXPECT_EQ(button->GetRenderHelper().Renderers().size(), 3u);  // registered once each
  EXPECT_EQ(button->GetRendererClass(ns4), &TNS4Renderer::StaticClass());
  EXPECT_EQ(button->GetRendererClass(ie), &TSpanRenderer::StaticClass());
  EXPECT_EQ(plain->GetRendererClass(ie), &TcxWebRenderer::StaticClass());

  TcxHTMLTextBuilder builder(ns4);
  button->WriteHTML(builder);
  plain->WriteHTML(builder);
  // The plain component ends up with the basic renderer, which writes nothing, so the text comes
  // from the button alone.
  EXPECT_EQ(builder.Text(), "layer");
  TStringList files;
  button->GetScriptFiles(builder, files);
  plain->GetScriptFiles(builder, files);
  // Two components are asked, but the shared file is listed once.
  EXPECT_EQ(files.Text(), "common.js\r\n");

  // The factory replaces the renderers of exactly that class.
  RendererFactory().RegisterRenderer(TTestButton::StaticClass(), TNS4Renderer::StaticClass());
  // TNS4Button has its own entry and uses it even for NS4. The entry for its parent TTestButton is
  // not consulted; it would have given the NS4 renderer.
  RendererFactory().RegisterRenderer(TNS4Button::StaticClass(), TSpanRenderer::StaticClass());
  EXPECT_EQ(button->GetRendererClass(ns4), &TSpanRenderer::StaticClass());
  // Left in place, the entries would change the renderer of TTestButton in the tests that follow.
  RendererFactory().Clear();
}

// Creating the renderer for an unsuitable component succeeds. The type is checked only when
// writing starts.
TEST(WebComponentTest, ComponentRendererNeedsAWebComponent) {
  TComponentPtr<TComponent> component = MakeOwnerless<TComponent>();
  TcxHTMLTextBuilder builder(nullptr);
  auto renderer = TSpanRenderer::StaticClass().CreateRenderer(*component, builder);
  EXPECT_EQ(test::ErrorMessageOf<EInvalidCast>([&] { renderer->WriteHTML(); }),
            "Invalid class typecast");
}

// "click" finds the entry registered as CLICK and passes on the parameter item2 and the shift
// state 4. CHANGE has no entry and is ignored, as is CLICK once the actions are cleared.
TEST(WebComponentTest, ActionsRunByNameIgnoringCase) {
  TestPage page;
  auto* actions = As<IcxWebComponentActions>(page.button);
  actions->RegisterActions();
  actions->DoAction("click", TcxActionParameters{"item2", 4});
  actions->DoAction("", {});
  actions->DoAction("CHANGE", {});
  actions->ClearActions();
  actions->DoAction("CLICK", {});
  EXPECT_EQ(page.button->calls, (std::vector<std::string>{"click item2 4", "post-back"}));
}

TEST(WebComponentTest, ValuesAreExchangedThroughTheValueList) {
  TestPage page;
  auto* values = As<IcxWebComponentValues>(page.button);
  ASSERT_TRUE(values->CanReadValues());
  values->RegisterValues();
  EXPECT_EQ(values->ValueList().Text(), "Button1=old\r\n");
  // Stands in for the browser's answer: the entry is overwritten in the list, and the button keeps
  // its old text until ApplyValues is called.
  values->ValueList().Put(0, "Button1=posted");
  values->ApplyValues();
  EXPECT_EQ(page.button->text, "posted");

  auto* state = As<IcxWebComponentState>(page.button);
  EXPECT_EQ(state->GetWebState(), TcxWebComponentState{wcsCreating});
  // A new component starts in the creating state. The reduced set has to be passed back to take
  // effect.
  state->SetWebState(state->GetWebState().Exclude(wcsCreating));
  EXPECT_TRUE(page.button->GetWebState().Empty());
}

TEST(WebComponentTest, DependenciesAreTheControllersOfTheStyleItems) {
  TestPage page;
  std::vector<TComponent*> list;
  page.button->ListDependencies(list);
  EXPECT_TRUE(list.empty());
  page.button->Styles()->SetDefault(page.blue);
  page.button->Styles()->SetHover(page.hot);
  page.button->ListDependencies(list);
  // Blue and Hot belong to the same controller, which is listed once.
  EXPECT_EQ(list, std::vector<TComponent*>{page.controller});
  page.blue->Free();  // the button forgets it
  EXPECT_EQ(page.button->StyleItem_Default(), nullptr);
  // Hover still refers to Hot, but an item without a controller adds no dependency.
  page.hot->SetStyleController(nullptr);
  // The list still holds the controller from the earlier call.
  list.clear();
  page.button->ListDependencies(list);
  EXPECT_TRUE(list.empty());
}

TEST(WebComponentTest, ItemsThatGoFirstLeaveNoReferenceBehind) {
  // The module destroys its components last first: here the items before their user, while
  // the user is already marked as being destroyed.
  auto module = MakeOwnerless<TComponent>();
  auto* button = module->Create<TTestButton>("Button1");
  auto other = MakeOwnerless<TComponent>();  // an item of another module
  auto* foreign = other->Create<TcxWebStyleItem>("Foreign");
  auto* item = module->Create<TcxWebStyleItem>("Blue");
  button->Styles()->SetDefault(item);
  // This item has another owner than the button, so word of its destruction has to reach the
  // button across modules.
  button->Styles()->SetHover(foreign);
  other.reset();
  EXPECT_EQ(button->Styles()->Hover(), nullptr);
  module.reset();  // ASan reports a use of the freed item if the button kept it
}

// A target without an href writes nothing. Reading the text shows the tag as closed but does not
// end it, so the second call can still add attributes to the same element.
TEST(WebComponentTest, URLWritesTargetOnlyWithHref) {
  TestPage page;
  TcxURL url(page.button);
  url.SetTarget("_blank");
  TcxHTMLTextBuilder builder(nullptr);
  builder.WriteBeginTag(TcxHTMLTagA, false, false);
  url.WriteURLAttributes(builder);
  EXPECT_EQ(builder.Text(), "<a>");
  url.SetHref("next.html");
  url.WriteURLAttributes(builder);
  EXPECT_EQ(builder.Text(), "<a href=\"next.html\" target=\"_blank\">");
}

}  // namespace
}  // namespace qs
