/*
 * Implements the test page and controls, and the helper that turns a component into HTML.
 * RenderHTML hands a builder to the component; for a TTestEdit the output comes from
 * TTestEditRenderer, which RegisterRenderers adds to the control's render helper. Each StaticClass
 * keeps its class info in a local static that points to the base class's info, so the base is set
 * up first and the address identifies the class.
 */
#include "ControlsTestPage.h"

#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/HTMLTags.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/ClassRegistry.h"

namespace qs::test {

const TClassInfo& TTestPage::StaticClass() {
  static const TClass<TTestPage> info("TTestPage", "ControlsTest", &TComponent::StaticClass());
  return info;
}

TTestPage::TTestPage(TComponent* owner)
    : TComponent(owner), helper_(std::make_unique<TcxCustomWebContainerControlHelper>(*this)) {}

TTestPage::~TTestPage() = default;

void TTestPage::Loaded() {
  TComponent::Loaded();
  // Tab orders read from a stream need not match the order in which the controls arrived, so the
  // list is sorted once everything is loaded.
  helper_->SortTabList();
}

const TClassInfo& TTestEdit::StaticClass() {
  using C = TTestEdit;
  static const TClass<C> info("TTestEdit", "ControlsTest", &TcxWebControl::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                TcxWebControl::PublishEnabled(p);
                                TcxWebControl::PublishHint(p);
                                TcxWebControl::PublishCaption(p);
                                TcxWebControl::PublishPopupMenu(p);
                                TcxWebControl::PublishStyles(p);
                                TcxWebControl::PublishTabOrder(p);
                              });
  return info;
}

void TTestEdit::RegisterRenderers() {
  // Keeps the renderers of the base class and adds the edit's own after them.
  TcxWebControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TTestEditRenderer::StaticClass());
}

const TcxWebComponentRendererMeta& TTestEditRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TTestEditRenderer, TcxWebComponentRendererMeta> info(
      "TTestEditRenderer", "ControlsTest", &TcxWebControlRenderer::StaticClass());
  return info;
}

void TTestEditRenderer::WriteHTML() {
  // The tag must be opened first, as the steps below add to it. Their order decides the order of
  // the attributes, and the tests compare whole tags, so moving a step changes the expected
  // strings. Position, size, z-index and custom styles end up together in one style attribute.
  HTMLTextBuilder().WriteSingleTag(TcxHTMLTagInput, false, false);
  WriteID();
  WriteName();
  WritePosition();
  WriteSize();
  WriteZIndex();
  WriteTabIndex();
  WriteHint();
  WriteDisabled();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteEventAttributes();
}

const TClassInfo& TTestLabel::StaticClass() {
  static const TClass<TTestLabel> info("TTestLabel", "ControlsTest", &TcxWebControl::StaticClass());
  return info;
}

// TTestPage is left out because the tests pass the reader a finished page as root.
void RegisterTestControlClasses() {
  RegisterClass(TTestEdit::StaticClass());
  RegisterClass(TTestLabel::StaticClass());
  RegisterClass(TcxWebContainerControl::StaticClass());
}

std::string RenderHTML(TcxWebComponent& component, TcxWebBrowserClass browser) {
  // A new builder for each call keeps the output of earlier calls out of the result.
  TcxHTMLTextBuilder builder(browser);
  component.WriteHTML(builder);
  builder.Finish();
  return builder.Text();
}

}  // namespace qs::test
