/*
 * Adds focus handling to controls and gives their renderers a common tail of attributes. The
 * control extends the inherited registration of events and scripts; the renderer supplies empty
 * type and value steps for descendants to override, and one method that runs the shared write
 * steps in a fixed order.
 */
#include "framework/controls/FormControl.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/ClientScripts.h"

namespace qs {

const TClassInfo& TcxWebFormControl::StaticClass() {
  using C = TcxWebFormControl;
  static const TClass<C> info("TcxWebFormControl", "cxWebStdCtrls", &TcxWebControl::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                PublishEnabled(p);
                                PublishHint(p);
                                PublishPopupMenu(p);
                                PublishStyles(p);
                                PublishTabOrder(p);
                              });
  return info;
}

void TcxWebFormControl::RegisterEvents() {
  TcxWebControl::RegisterEvents();
  // Both handlers are passed as functions that return the script text, added after the inherited
  // events.
  GetEventsHelper().AddEvent(eOnFocus, etSingleLine,
                             [] { return std::string(msg::controls::kElementFocusScript); });
  GetEventsHelper().AddEvent(eOnBlur, etSingleLine,
                             [] { return std::string(msg::controls::kElementBlurScript); });
}

void TcxWebFormControl::RegisterScripts() {
  TcxWebControl::RegisterScripts();
  GetScriptsHelper().AddScript(TcxWebFocusedScript::StaticClass());
}

const TcxWebComponentRendererMeta& TcxWebFormControlRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebFormControlRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebFormControlRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

// Empty rather than pure, so a renderer whose element has no type or value attribute need not
// override it.
void TcxWebFormControlRenderer::WriteType() {}

void TcxWebFormControlRenderer::WriteValue() {}

// Name, id, type, value and the disabled attribute are not written here, so a renderer that needs
// them calls those steps itself while the element's tag is still open. The steps that are virtual
// run in their overridden form.
void TcxWebFormControlRenderer::WriteFormElementAttributes() {
  WriteDefaultStyleClass();
  WriteHint();
  WriteTabIndex();
  WriteEventAttributes();
  WriteCustomAttributes();
  WriteCustomStyles();
  WriteSize();
  WritePosition();
  WriteZIndex();
}

}  // namespace qs
