/*
 * Adds what focusable form elements share: focus and blur handlers, the focus script, post-back
 * helpers and the common run of attributes in their tags. The control side hands callables and
 * classes to the events, scripts and actions helpers, while the renderer side writes markup. A
 * derived control pairs AddPostBackEvent with RegisterDefaultActions, and the action in the script
 * must match the registered name for the post to reach its step.
 */
#include "framework/controls/FormControl.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/ClientScripts.h"
#include "platform/rtl/Format.h"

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
  GetEventsHelper().AddEvent(eOnFocus, etSingleLine,
                             [] { return std::string(msg::controls::kElementFocusScript); });
  GetEventsHelper().AddEvent(eOnBlur, etSingleLine,
                             [] { return std::string(msg::controls::kElementBlurScript); });
}

void TcxWebFormControl::RegisterScripts() {
  TcxWebControl::RegisterScripts();
  GetScriptsHelper().AddScript(TcxWebFocusedScript::StaticClass());
}

void TcxWebFormControl::AddPostBackEvent(TcxHTMLEvent event, const char* script) {
  // The lambda keeps this and the script pointer, and reads Name() when it runs, not when it is
  // registered. The script text must therefore outlive the handler, as the constants in Messages.h
  // do. For a control named Button1, kButtonClickScript becomes __doPostBack('Button1', 'CLICK').
  GetEventsHelper().AddEvent(event, etSingleLine,
                             [this, script] { return Format(script, {Name()}); });
}

void TcxWebFormControl::RegisterDefaultActions(const char* action,
                                               const std::function<void()>& run) {
  TcxWebActionsHelper& actions = GetActionsHelper();
  // Each action holds its own copy of run and drops the parameters, so the step cannot tell which
  // of the two names was posted.
  actions.RegisterAction("", [run](const TcxActionParameters&) { run(); });
  actions.RegisterAction(action, [run](const TcxActionParameters&) { run(); });
}

const TcxWebComponentRendererMeta& TcxWebFormControlRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebFormControlRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebFormControlRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

void TcxWebFormControlRenderer::WriteType() {}

void TcxWebFormControlRenderer::WriteValue() {}

void TcxWebFormControlRenderer::WriteFormElementAttributes() {
  // The steps write into the element's tag, so the tag must still be open when this is called.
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
