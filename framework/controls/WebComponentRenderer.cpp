/*
 * Connects a component's renderer to the component's own styles and events helper. Each write step
 * fetches the component through a checked cast and works on the renderer's HTML text builder. The
 * event attributes may call generated functions that only the script step writes, so a page needs
 * both steps for its handlers to run.
 */
#include "framework/controls/WebComponentRenderer.h"

#include "framework/controls/Messages.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponent.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/StringList.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxWebComponentRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebComponentRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebComponentRenderer", "cxWebClasses", &TcxWebRenderer::StaticClass());
  return info;
}

void TcxWebComponentRendererMeta::GetScriptFiles(TStrings& files) const {
  files.Add(msg::controls::kCommonScriptFile);
}

TcxWebComponent& TcxWebComponentRenderer::Component() const {
  // ComponentAs reads the base class's Component() by its qualified name, because this method
  // hides it and would otherwise call itself.
  return ComponentAs<TcxWebComponent>();
}

void TcxWebComponentRenderer::WriteScripts() {
  WriteEventProcedures();
}

void TcxWebComponentRenderer::WriteDefaultStyleClass() {
  // With no default style item, the class attribute is left out altogether.
  if (TcxWebStyleItem* item = Component().Styles()->Default())
    HTMLTextBuilder().WriteAttribute(aClass, item->GetStyleClassName());
}

void TcxWebComponentRenderer::WriteEventAttributes() {
  Component().GetEventsHelper().WriteEventAttributes(HTMLTextBuilder());
}

void TcxWebComponentRenderer::WriteEventProcedures() {
  Component().GetEventsHelper().WriteEventProcedures(HTMLTextBuilder());
}

}  // namespace qs
