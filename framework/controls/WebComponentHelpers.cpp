/*
 * Stores what a component registers (actions, renderer classes, scripts, values) and drives its
 * rendering. Each render step picks a renderer class for the builder's browser, makes a renderer
 * for that step alone and runs it through RunStep, which places event registration and the render
 * hooks around it. The class-level operations use the same choice but need no renderer object.
 */
#include "framework/controls/WebComponentHelpers.h"

#include "framework/controls/WebComponent.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

const TcxWebHelperMeta& TcxWebHelper::StaticClass() {
  // Built on the first call, after the parent's info, so the initialization order of source files
  // does not matter. There is one object per class, which lets classes be compared by address.
  static const TcxWebHelperClassOf<TcxWebHelper> info("TcxWebHelper", "cxWebClasses",
                                                      &TObject::StaticClass());
  return info;
}

const TcxWebHelperMeta& TcxWebActionsHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebActionsHelper> info("TcxWebActionsHelper", "cxWebClasses",
                                                             &TcxWebHelper::StaticClass());
  return info;
}

void TcxWebActionsHelper::RegisterAction(std::string name, TcxWebActionHandler handler) {
  actions_.push_back({std::move(name), std::move(handler)});
}

void TcxWebActionsHelper::DoAction(std::string_view name, const TcxActionParameters& params) const {
  for (const Action& action : actions_) {
    if (!SameText(action.name, name)) continue;
    // The first match ends the search even when its handler is unassigned, so a later "click"
    // behind an earlier "CLICK" is not reached.
    if (action.handler) action.handler(params);
    return;
  }
}

const TcxWebHelperMeta& TcxWebRenderHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebRenderHelper> info("TcxWebRenderHelper", "cxWebClasses",
                                                            &TcxWebHelper::StaticClass());
  return info;
}

TcxWebRendererClass TcxWebRenderHelper::GetRendererClass(TcxWebBrowserClass browser) const {
  // A factory entry wins over the classes the component registered itself, even one added last.
  if (TcxWebRendererClass replaced =
          RendererFactory().FindRendererClass(&Component().ClassType(), browser))
    return replaced;
  for (auto it = renderers_.rbegin(); it != renderers_.rend(); ++it)
    if ((*it)->IsBrowserSupported(browser)) return *it;
  return nullptr;
}

const TcxWebRendererMeta& TcxWebRenderHelper::ChosenClass(TcxHTMLTextBuilder& builder) const {
  // The fallback covers an empty list and a browser no class supports, so callers always get a
  // class.
  TcxWebRendererClass chosen = GetRendererClass(builder.Browser());
  return chosen != nullptr ? *chosen : TcxWebRenderer::StaticClass();
}

std::unique_ptr<TcxWebRenderer> TcxWebRenderHelper::CreateRenderer(
    TcxHTMLTextBuilder& builder) const {
  // Each step gets a new renderer, so state kept in one does not reach the next step.
  return ChosenClass(builder).CreateRenderer(Component(), builder);
}

void TcxWebRenderHelper::RunStep(TcxHTMLTextBuilder& builder, unsigned sequence,
                                 void (TcxWebRenderer::*step)()) {
  IcxWebEvents* events = As<IcxWebEvents>(&Component());
  // Runs before the hook, so handler texts are already taken when OnBeforeRender changes a style.
  if ((sequence & kRegisterEvents) && events != nullptr) events->RegisterEvents();
  try {
    if ((sequence & kBeforeHook) && beforeRender_) beforeRender_();
    (CreateRenderer(builder).get()->*step)();
    // The temporary renderer is already destroyed here, while the internal handlers are still
    // registered. A failed step does not reach this hook.
    if ((sequence & kAfterHook) && afterRender_) afterRender_();
  } catch (...) {
    // A failed render must not leave internal handlers behind for the next page.
    if (events != nullptr) events->ClearEvents();
    // The clearing above ignores the sequence flags: a failed WriteBeginHTML also drops the
    // handlers that WriteEndHTML would have cleared.
    throw;
  }
  if ((sequence & kClearEvents) && events != nullptr) events->ClearEvents();
}

void TcxWebRenderHelper::WriteBeginHTML(TcxHTMLTextBuilder& builder) {
  // Leaves the internal handlers registered until WriteEndHTML clears them, so the two belong
  // together. A WriteHTML or WriteScripts of the same component in between would register them
  // twice and clear them early.
  RunStep(builder, kRegisterEvents | kBeforeHook, &TcxWebRenderer::WriteBeginHTML);
}

void TcxWebRenderHelper::WriteHTML(TcxHTMLTextBuilder& builder) {
  RunStep(builder, kRegisterEvents | kBeforeHook | kAfterHook | kClearEvents,
          &TcxWebRenderer::WriteHTML);
}

void TcxWebRenderHelper::WriteEndHTML(TcxHTMLTextBuilder& builder) {
  RunStep(builder, kAfterHook | kClearEvents, &TcxWebRenderer::WriteEndHTML);
}

void TcxWebRenderHelper::WriteScripts(TcxHTMLTextBuilder& builder) {
  // Registers again because WriteHTML clears its handlers. The hooks are left out, so
  // OnBeforeRender and OnAfterRender are not raised for scripts.
  RunStep(builder, kRegisterEvents | kClearEvents, &TcxWebRenderer::WriteScripts);
}

void TcxWebRenderHelper::WriteFormPrologue(TcxHTMLTextBuilder& builder) {
  RunStep(builder, 0, &TcxWebRenderer::WriteFormPrologue);
}

void TcxWebRenderHelper::WriteBeforeForm(TcxHTMLTextBuilder& builder) {
  RunStep(builder, 0, &TcxWebRenderer::WriteBeforeForm);
}

void TcxWebRenderHelper::WriteExtraHTML(TcxHTMLTextBuilder& builder) {
  RunStep(builder, 0, &TcxWebRenderer::WriteExtraHTML);
}

void TcxWebRenderHelper::GetScriptFiles(TcxHTMLTextBuilder& builder, TStrings& files) const {
  ChosenClass(builder).GetScriptFiles(files);
}

void TcxWebRenderHelper::WriteClassScripts(TcxHTMLTextBuilder& builder) const {
  ChosenClass(builder).WriteClassScripts(builder);
}

void TcxWebRenderHelper::WriteClassStyles(TcxHTMLTextBuilder& builder) const {
  ChosenClass(builder).WriteClassStyles(builder);
}

void TcxWebRenderHelper::WriteClassFormPrologue(TcxHTMLTextBuilder& builder) const {
  ChosenClass(builder).WriteClassFormPrologue(builder);
}

void TcxWebRenderHelper::WriteClassBeforeForm(TcxHTMLTextBuilder& builder) const {
  ChosenClass(builder).WriteClassBeforeForm(builder);
}

const TcxWebHelperMeta& TcxWebScriptsHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebScriptsHelper> info("TcxWebScriptsHelper", "cxWebClasses",
                                                             &TcxWebHelper::StaticClass());
  return info;
}

void TcxWebScriptsHelper::AddScript(const TcxWebScriptMeta& script) {
  // Comes before the duplicate check because the factory belongs to the thread: a script already
  // kept here may still be new to the current thread's factory.
  ScriptFactory().RegisterScript(script);
  for (TcxWebScriptClass known : scripts_)
    if (known == &script) return;
  scripts_.push_back(&script);
}

const TcxWebHelperMeta& TcxWebValuesHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebValuesHelper> info("TcxWebValuesHelper", "cxWebClasses",
                                                            &TcxWebHelper::StaticClass());
  return info;
}

void TcxWebValuesHelper::AddValue(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  // An existing line of the same name is not replaced; adding "Edit1" twice leaves two lines.
  values_.Add(std::move(line));
}

}  // namespace qs
