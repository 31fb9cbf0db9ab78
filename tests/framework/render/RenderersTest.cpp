/*
 * Tests the web renderers and the factory that picks a renderer class for a component class and a
 * browser. Renderers write through a shared HTML text builder, and their metaclasses answer
 * class-level questions such as browser support and script files without an instance. Small
 * component and renderer classes are declared here so that each lookup has a known answer.
 * Registrations are global and live between InitializeRender and FinalizeRender, which enclose
 * each test.
 */
#include "framework/render/Renderers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/RenderUnit.h"
#include "platform/rtl/StringList.h"

namespace qs {
namespace {

// Component classes to register renderers for: a class and a subclass of it.
class TTestPanel : public TComponent {
  QS_CLASS(TTestPanel)
 public:
  using TComponent::TComponent;
};

class TTestSubPanel : public TTestPanel {
  QS_CLASS(TTestSubPanel)
 public:
  using TTestPanel::TTestPanel;
};

const TClassInfo& TTestPanel::StaticClass() {
  // Built on first use and after its parent, whose StaticClass is called for the argument. The
  // address of this one object identifies the class.
  static const TClass<TTestPanel> info("TTestPanel", "Tests", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TTestSubPanel::StaticClass() {
  static const TClass<TTestSubPanel> info("TTestSubPanel", "Tests", &TTestPanel::StaticClass());
  return info;
}

// A renderer for every browser that writes its class name.
class TNamedRenderer : public TcxWebRenderer {
  QS_CLASS_META(TNamedRenderer, TcxWebRendererMeta)
 public:
  using TcxWebRenderer::TcxWebRenderer;
  // ClassName gives the class of the actual object, so the descendants write their own names
  // without overriding this method.
  void WriteHTML() override { HTMLTextBuilder().WriteText(ClassName(), false, false); }
};

// A Netscape 4 variant of it, with class-level operations of its own.
class TNS4RendererMeta : public TcxWebRendererMeta {
 public:
  using TcxWebRendererMeta::TcxWebRendererMeta;
  bool IsBrowserSupported(TcxWebBrowserClass browser) const override {
    // Compares by identity, so a null browser is not supported, unlike in the base class.
    return browser == &TcxWebBrowserNS4::StaticClass();
  }
  void GetScriptFiles(TStrings& files) const override { files.Add("layers.js"); }
};

class TNS4Renderer : public TNamedRenderer {
  QS_CLASS_META(TNS4Renderer, TcxWebRendererMeta)
 public:
  using TNamedRenderer::TNamedRenderer;
};

// A second renderer for every browser, registered after the first.
class TOtherRenderer : public TNamedRenderer {
  QS_CLASS_META(TOtherRenderer, TcxWebRendererMeta)
 public:
  using TNamedRenderer::TNamedRenderer;
};

const TcxWebRendererMeta& TNamedRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TNamedRenderer> info("TNamedRenderer", "Tests",
                                                          &TcxWebRenderer::StaticClass());
  return info;
}

const TcxWebRendererMeta& TNS4Renderer::StaticClass() {
  // The second template argument sets the metaclass. Callers see only TcxWebRendererMeta, so its
  // overrides are reached through virtual calls.
  static const TcxWebRendererClassOf<TNS4Renderer, TNS4RendererMeta> info(
      "TNS4Renderer", "Tests", &TNamedRenderer::StaticClass());
  return info;
}

const TcxWebRendererMeta& TOtherRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TOtherRenderer> info("TOtherRenderer", "Tests",
                                                          &TNamedRenderer::StaticClass());
  return info;
}

class RenderersTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeRender(); }
  void TearDown() override {
    // Finish throws if a tag is still open, so every test also checks that its tags are balanced.
    builder.Finish();
    FinalizeRender();
  }

  TcxWebRendererClass Find(const TClassInfo& componentClass, TcxWebBrowserClass browser) {
    return RendererFactory().FindRendererClass(&componentClass, browser);
  }

  // The renderer holds on to the panel and the builder, so both are declared before it and
  // destroyed after it.
  TComponentPtr<TTestPanel> panel = MakeOwnerless<TTestPanel>();
  TcxHTMLTextBuilder builder{&TcxWebBrowserIE::StaticClass()};
  TcxWebRenderer renderer{*panel, builder};
};

TEST_F(RenderersTest, HiddenFieldIsOneIndentedLine) {
  builder.WriteBeginTag(TcxHTMLTagForm, true, true);
  // The one name is written both as name and as id.
  renderer.WriteHiddenField("__FORMNAME", "It");
  builder.WriteEndTag(TcxHTMLTagForm, true, true);
  EXPECT_EQ(builder.Text(),
            "<form>\r\n"
            "  <input type=\"hidden\" name=\"__FORMNAME\" id=\"__FORMNAME\" value=\"It\" />\r\n"
            "</form>\r\n");
}

TEST_F(RenderersTest, SpacerIsTheTransparentImageInline) {
  // No line break after the cell's begin tag, and none from the spacer, so that no white space
  // gets into the cell.
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  renderer.WriteSpacer(10, 1);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  EXPECT_EQ(builder.Text(),
            "<td><img src=\"/Loomwork%20Framework/Images/1x1.gif\" width=\"10\" height=\"1\" "
            "alt=\"\" border=\"0\" /></td>\r\n");
}

TEST_F(RenderersTest, TheBaseRendererWritesNothingAndSupportsEveryBrowser) {
  const TcxWebRendererMeta& base = TcxWebRenderer::StaticClass();
  for (TcxWebBrowserClass browser : BrowserFactory().Browsers()) {
    EXPECT_TRUE(base.IsBrowserSupported(browser)) << browser->ClassName();
  }
  // A null browser class counts as supported too; the factory test relies on this for its lookup
  // without a browser.
  EXPECT_TRUE(base.IsBrowserSupported(nullptr));
  TStringList files;
  base.GetScriptFiles(files);
  EXPECT_EQ(files.Count(), 0);
  // None of the hooks, on the class or on the instance, may write anything, so a descendant needs
  // to override only those it uses.
  base.WriteClassFormPrologue(builder);
  base.WriteClassBeforeForm(builder);
  base.WriteClassScripts(builder);
  base.WriteClassStyles(builder);
  renderer.WriteBeginHTML();
  renderer.WriteHTML();
  renderer.WriteFormPrologue();
  renderer.WriteEndHTML();
  renderer.WriteBeforeForm();
  renderer.WriteScripts();
  renderer.WriteExtraHTML();
  EXPECT_EQ(builder.Text(), "");
}

TEST_F(RenderersTest, RendererClassesConstructTheirOwnClass) {
  // The object is created through the metaclass, so its class is decided at run time; the result
  // is owned by the caller.
  std::unique_ptr<TcxWebRenderer> made =
      TNS4Renderer::StaticClass().CreateRenderer(*panel, builder);
  EXPECT_EQ(&made->ClassType(), &TNS4Renderer::StaticClass());
  EXPECT_EQ(&made->Component(), panel.get());
  EXPECT_EQ(&made->HTMLTextBuilder(), &builder);
  made->WriteHTML();
  EXPECT_EQ(builder.Text(), "TNS4Renderer");
  // Class-level operations follow the metaclass, inherited ones included.
  EXPECT_TRUE(TNS4Renderer::StaticClass().InheritsFrom(&TcxWebRenderer::StaticClass()));
  // Overridden in this metaclass, whereas the base class accepts every browser.
  EXPECT_FALSE(TNS4Renderer::StaticClass().IsBrowserSupported(&TcxWebBrowserIE::StaticClass()));
  TStringList files;
  TNS4Renderer::StaticClass().GetScriptFiles(files);
  EXPECT_EQ(files.Text(), "layers.js\r\n");
  // The temporary renderer is gone after this statement, but the class object compared here is
  // static.
  EXPECT_EQ(&TcxWebRenderer::StaticClass().CreateRenderer(*panel, builder)->ClassType(),
            &TcxWebRenderer::StaticClass());
}

TEST_F(RenderersTest, FactoryFindsTheLastSupportingRegistrationOfTheExactClass) {
  TcxWebBrowserClass ie = &TcxWebBrowserIE::StaticClass();
  TcxWebBrowserClass ns4 = &TcxWebBrowserNS4::StaticClass();
  // Nothing is registered at the start of a test, which gives null and no exception.
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ie), nullptr);

  RendererFactory().RegisterRenderer(TTestPanel::StaticClass(), TNamedRenderer::StaticClass());
  RendererFactory().RegisterRenderer(TTestPanel::StaticClass(), TNS4Renderer::StaticClass());
  // The last registration is asked first. TNS4Renderer accepts Netscape 4; for Internet Explorer
  // and for null it refuses, and the search goes on to TNamedRenderer.
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ns4), &TNS4Renderer::StaticClass());
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ie), &TNamedRenderer::StaticClass());
  EXPECT_EQ(Find(TTestPanel::StaticClass(), nullptr), &TNamedRenderer::StaticClass());
  // No ancestor matching.
  EXPECT_EQ(Find(TTestSubPanel::StaticClass(), ie), nullptr);
  // The parent of the registered class finds nothing either: only the exact component class
  // counts.
  EXPECT_EQ(Find(TComponent::StaticClass(), ie), nullptr);

  RendererFactory().RegisterRenderer(TTestPanel::StaticClass(), TOtherRenderer::StaticClass());
  // The newest registration supports every browser, so it now hides both earlier ones, even the
  // one made for Netscape 4.
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ns4), &TOtherRenderer::StaticClass());
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ie), &TOtherRenderer::StaticClass());

  // Drops the registrations, while the factory can still be asked. TearDown calls this a second
  // time, so repeating it must do no harm.
  FinalizeRender();
  EXPECT_EQ(Find(TTestPanel::StaticClass(), ie), nullptr);
}

}  // namespace
}  // namespace qs
