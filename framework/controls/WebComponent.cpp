/*
 * Holds a component's style references, builds its helpers on demand and answers the page's
 * interfaces by passing calls to the helper in charge. Writing goes to the render helper, which
 * calls back into RegisterEvents and ClearEvents around the renderer's work, so the hover handlers
 * are added for a step and removed after it. The hover style decides both these handlers and the
 * change-style script. AfterConstruction registers the renderer classes from which the render
 * helper later chooses.
 */
#include "framework/controls/WebComponent.h"

#include <algorithm>

#include "framework/controls/CustomEvents.h"
#include "framework/controls/Messages.h"
#include "framework/controls/StyleController.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/ClientScripts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebComponent::StaticClass() {
  using C = TcxWebComponent;
  static const TClass<C> info(
      "TcxWebComponent", "cxWebClasses", &TComponent::StaticClass(), [](TPropertyTable<C>& p) {
        p.Object("CustomEvents", &C::CustomEvents, &C::SetCustomEvents);
        // Controls publish Styles, which stores both references.
        p.Component("StyleItem_Default", &C::StyleItem_Default, &C::SetStyleItem_Default)
            .Stored(false);
        p.Component("StyleItem_Hover", &C::StyleItem_Hover, &C::SetStyleItem_Hover).Stored(false);
        p.Event("OnAfterRender", &C::OnAfterRender, &C::SetOnAfterRender);
        p.Event("OnBeforeRender", &C::OnBeforeRender, &C::SetOnBeforeRender);
      });
  return info;
}

TcxWebComponent::TcxWebComponent(TComponent* owner)
    : TComponent(owner), styles_(std::make_unique<TcxWebStyles>(this)) {}

TcxWebComponent::~TcxWebComponent() {
  // reset() nulls the pointer before it deletes the styles, so a Notification that arrives
  // meanwhile skips them.
  styles_.reset();
  if (renderHelper_) renderHelper_->ClearRenderers();
}

void TcxWebComponent::AfterConstruction() {
  TComponent::AfterConstruction();
  // Called from the constructor, this virtual call would stop at this class's version and miss a
  // descendant's renderers.
  RegisterRenderers();
}

void TcxWebComponent::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Even while this component goes, a removed item must not stay referenced.
  if (operation == opRemove && styles_ && As<TcxWebStyleItem>(component) != nullptr)
    styles_->Notification(component, operation);
}

void TcxWebComponent::SetStyles(const TcxWebStyles* styles) {
  styles_->Assign(styles);
}

TcxWebStyleItem* TcxWebComponent::StyleItem_Default() const {
  return styles_->Default();
}

void TcxWebComponent::SetStyleItem_Default(TcxWebStyleItem* item) {
  styles_->SetDefault(item);
}

TcxWebStyleItem* TcxWebComponent::StyleItem_Hover() const {
  return styles_->Hover();
}

void TcxWebComponent::SetStyleItem_Hover(TcxWebStyleItem* item) {
  styles_->SetHover(item);
}

TcxCustomEvents* TcxWebComponent::CustomEvents() const {
  // Reading the property (also for streaming) makes the helper.
  return const_cast<TcxWebComponent*>(this)->GetEventsHelper().CustomEvents();
}

void TcxWebComponent::SetCustomEvents(const TcxCustomEvents* events) {
  GetEventsHelper().CustomEvents()->Assign(events);
}

TcxWebActionsHelper& TcxWebComponent::GetActionsHelper() {
  if (!actionsHelper_) actionsHelper_ = std::make_unique<TcxWebActionsHelper>(*this);
  return *actionsHelper_;
}

TcxWebEventsHelper& TcxWebComponent::GetEventsHelper() {
  if (!eventsHelper_) {
    // The virtual class query runs only while no helper exists; once made, the helper stays,
    // whatever class a later query would name.
    const TcxWebHelperMeta& cls = GetEventsHelperClass();
    // Must precede the cast below, which checks nothing at run time: CreateHelper returns the base
    // type, and release() hands its ownership on to eventsHelper_.
    Assert(cls.InheritsFrom(&TcxWebEventsHelper::StaticClass()), "Events helper class expected");
    eventsHelper_.reset(static_cast<TcxWebEventsHelper*>(cls.CreateHelper(*this).release()));
  }
  return *eventsHelper_;
}

const TcxWebHelperMeta& TcxWebComponent::GetEventsHelperClass() const {
  return TcxWebEventsHelper::StaticClass();
}

TcxWebRenderHelper& TcxWebComponent::GetRenderHelper() {
  if (!renderHelper_) {
    renderHelper_ = std::make_unique<TcxWebRenderHelper>(*this);
    // Both hooks read the handler field when they run, so a handler assigned after the helper was
    // made is still called, and an empty one is skipped.
    renderHelper_->SetBeforeRender([this] {
      if (onBeforeRender_) onBeforeRender_(this);
    });
    renderHelper_->SetAfterRender([this] {
      if (onAfterRender_) onAfterRender_(this);
    });
  }
  return *renderHelper_;
}

TcxWebScriptsHelper& TcxWebComponent::GetScriptsHelper() {
  if (!scriptsHelper_) scriptsHelper_ = std::make_unique<TcxWebScriptsHelper>(*this);
  return *scriptsHelper_;
}

TcxWebValuesHelper& TcxWebComponent::GetValuesHelper() {
  if (!valuesHelper_) valuesHelper_ = std::make_unique<TcxWebValuesHelper>(*this);
  return *valuesHelper_;
}

void TcxWebComponent::RegisterRenderers() {
  // Added first and therefore tried last: with [TcxWebRenderer, TMyLabelRenderer] the search
  // starts at TMyLabelRenderer. Descendants thus call the inherited method before adding their
  // own.
  GetRenderHelper().AddRenderer(TcxWebRenderer::StaticClass());
}

std::string TcxWebComponent::GetScriptName() const {
  return Name();
}

void TcxWebComponent::StyleChanged(TcxWebStyleItem*) {}

void TcxWebComponent::RegisterScripts() {
  // Repeated calls keep the script once, since AddScript drops a class it already holds.
  if (styles_->Hover() != nullptr)
    GetScriptsHelper().AddScript(TcxWebChangeStyleScript::StaticClass());
}

TStrings& TcxWebComponent::ValueList() {
  return GetValuesHelper().ValueList();
}

void TcxWebComponent::ClearEvents() {
  GetEventsHelper().ClearEvents();
}

// Each call with a hover style appends two handlers, so ClearEvents has to run between calls. A
// second call without it would leave two items for eOnMouseOver, and the events helper would then
// write a generated function instead of the inline text.
void TcxWebComponent::RegisterEvents() {
  TcxWebStyleItem* hover = styles_->Hover();
  if (hover == nullptr) return;
  TcxWebEventsHelper& events = GetEventsHelper();
  events.AddEvent(eOnMouseOut, etSingleLine,
                  [] { return std::string(msg::controls::kChangeStyleRestore); });
  // AddEvent calls this lambda at once and stores the text, so the captured pointer is not kept
  // and the class name is the current one.
  events.AddEvent(eOnMouseOver, etSingleLine, [hover] {
    return Format(msg::controls::kChangeStyleHover, {hover->GetStyleClassName()});
  });
}

void TcxWebComponent::ClearActions() {
  GetActionsHelper().ClearActions();
}

void TcxWebComponent::DoAction(std::string_view name, const TcxActionParameters& params) {
  GetActionsHelper().DoAction(name, params);
}

const TcxWebRendererMeta* TcxWebComponent::GetRendererClass(const TcxWebBrowserMeta* browser) {
  // Can be null when no class fits the browser; the write operations below fall back to
  // TcxWebRenderer then.
  return GetRenderHelper().GetRendererClass(browser);
}

void TcxWebComponent::GetScriptFiles(TcxHTMLTextBuilder& builder, TStrings& files) {
  GetRenderHelper().GetScriptFiles(builder, files);
}

void TcxWebComponent::WriteClassScripts(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteClassScripts(builder);
}

void TcxWebComponent::WriteClassFormPrologue(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteClassFormPrologue(builder);
}

void TcxWebComponent::WriteFormPrologue(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteFormPrologue(builder);
}

void TcxWebComponent::WriteHTML(TcxHTMLTextBuilder& builder) {
  // Control comes back to this component: the helper runs RegisterEvents, OnBeforeRender, the
  // renderer, OnAfterRender and ClearEvents, in that order.
  GetRenderHelper().WriteHTML(builder);
}

void TcxWebComponent::WriteClassBeforeForm(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteClassBeforeForm(builder);
}

void TcxWebComponent::WriteBeforeForm(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteBeforeForm(builder);
}

void TcxWebComponent::WriteScripts(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteScripts(builder);
}

void TcxWebComponent::WriteClassStyles(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteClassStyles(builder);
}

void TcxWebComponent::WriteExtraHTML(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteExtraHTML(builder);
}

void TcxWebComponent::ListDependencies(std::vector<TComponent*>& list) {
  // Adds to what the caller already collected. With list [A], Default under controller A and Hover
  // under B, A is found and B is appended, giving [A, B]. Items sharing a controller add it once.
  for (TcxWebStyleItem* item : {styles_->Default(), styles_->Hover()}) {
    if (item == nullptr || item->StyleController() == nullptr) continue;
    TComponent* controller = item->StyleController();
    if (std::find(list.begin(), list.end(), controller) == list.end()) list.push_back(controller);
  }
}

}  // namespace qs
