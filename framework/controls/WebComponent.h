// TcxWebComponent: the base of every component a page module holds (controls, containers,
// the popup menu). The page and its production reach it only through the interfaces it
// implements; descendants override its virtual operations and register their renderers,
// events, scripts, actions and values.
//
//   class TMyLabel : public TcxWebComponent {
//     QS_CLASS(TMyLabel)
//    public:
//     using TcxWebComponent::TcxWebComponent;
//     void RegisterRenderers() override {
//       TcxWebComponent::RegisterRenderers();
//       GetRenderHelper().AddRenderer(TMyLabelRenderer::StaticClass());
//     }
//     void RegisterActions() override {
//       GetActionsHelper().RegisterAction("CLICK", [this](const TcxActionParameters&) { ... });
//     }
//   };
//   auto* label = page->Create<TMyLabel>("Label1");
//   As<IcxWebRender>(label)->WriteHTML(builder);   // through the renderer chosen for the browser
//
// Descendants that override AfterConstruction call the inherited one: it registers the
// renderers, once the most derived class is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/intf/ScriptVariableName.h"
#include "framework/intf/WebComponents.h"
#include "framework/intf/WebStyles.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DataModule.h"

namespace qs {

class TcxCustomEvents;
class TcxWebActionsHelper;
class TcxWebEventsHelper;
class TcxWebHelperMeta;
class TcxWebRenderHelper;
class TcxWebScriptsHelper;
class TcxWebStyleItem;
class TcxWebStyles;
class TcxWebValuesHelper;

class TcxWebComponent : public TComponent,
                        public IScriptVariableName,
                        public IcxWebComponentState,
                        public IcxWebStyleOwner,
                        public IcxWebStyleChanged,
                        public IcxWebScriptsOwner,
                        public IcxWebComponentValues,
                        public IcxWebEvents,
                        public IcxWebComponentActions,
                        public IcxWebRender,
                        public IcxWebComponentDependencies {
  QS_CLASS(TcxWebComponent)
 public:
  // Creates the styles; the web state starts as {wcsCreating}.
  explicit TcxWebComponent(TComponent* owner);
  // Frees the styles, clears the renderer list and frees the helpers.
  ~TcxWebComponent() override;

  // Registers the renderers (RegisterRenderers of the most derived class).
  void AfterConstruction() override;
  // Passes removed style items on to the styles, which drop their references.
  void Notification(TComponent* component, TOperation operation) override;

  // The Default and Hover style items; assigning copies both references.
  TcxWebStyles* Styles() const { return styles_.get(); }
  void SetStyles(const TcxWebStyles* styles);
  // Styles()->Default() and Styles()->Hover() as properties of their own.
  TcxWebStyleItem* StyleItem_Default() const;
  void SetStyleItem_Default(TcxWebStyleItem* item);
  TcxWebStyleItem* StyleItem_Hover() const;
  void SetStyleItem_Hover(TcxWebStyleItem* item);
  // The designer's client event handlers (held by the events helper); assigning copies.
  TcxCustomEvents* CustomEvents() const;
  void SetCustomEvents(const TcxCustomEvents* events);
  // Raised (sender: the component) before the component's HTML is written.
  const TNotifyEvent& OnBeforeRender() const { return onBeforeRender_; }
  void SetOnBeforeRender(TNotifyEvent handler) { onBeforeRender_ = std::move(handler); }
  // Raised after the component's HTML is written.
  const TNotifyEvent& OnAfterRender() const { return onAfterRender_; }
  void SetOnAfterRender(TNotifyEvent handler) { onAfterRender_ = std::move(handler); }

  // The helpers, each made on first use and kept for the component's life.
  virtual TcxWebActionsHelper& GetActionsHelper();
  TcxWebEventsHelper& GetEventsHelper();
  // The class of the events helper: TcxWebEventsHelper (a TcxWebEventsHelper descendant).
  virtual const TcxWebHelperMeta& GetEventsHelperClass() const;
  // Connects the helper's render hooks to OnBeforeRender and OnAfterRender.
  virtual TcxWebRenderHelper& GetRenderHelper();
  virtual TcxWebScriptsHelper& GetScriptsHelper();
  virtual TcxWebValuesHelper& GetValuesHelper();
  // Adds the component's renderer classes; TcxWebRenderer here. Runs once, after construction.
  virtual void RegisterRenderers();

  // IScriptVariableName: the component's Name.
  std::string GetScriptName() const override;

  // IcxWebComponentState.
  TcxWebComponentState GetWebState() const override { return webState_; }
  void SetWebState(TcxWebComponentState state) override { webState_ = state; }

  // IcxWebStyleOwner.
  TcxWebStyles* GetStyles() override { return styles_.get(); }
  // IcxWebStyleChanged: nothing here.
  void StyleChanged(TcxWebStyleItem* item) override;

  // IcxWebScriptsOwner: TcxWebChangeStyleScript when a hover style is set.
  void RegisterScripts() override;

  // IcxWebComponentValues: the values helper's list; true; nothing; nothing; nothing.
  TStrings& ValueList() override;
  void ValuesChanged() override {}
  void ApplyValues() override {}
  bool CanReadValues() const override { return true; }
  void RegisterValues() override {}

  // IcxWebEvents: ClearEvents empties the internal handlers; RegisterEvents adds the hover
  // handlers on eOnMouseOut and eOnMouseOver when a hover style is set.
  void ClearEvents() override;
  void RegisterEvents() override;

  // IcxWebComponentActions, through the actions helper; RegisterActions and AfterActions do
  // nothing here.
  void ClearActions() override;
  void RegisterActions() override {}
  void AfterActions() override {}
  void DoAction(std::string_view name, const TcxActionParameters& params) override;

  // IcxWebRender: each forwards to the render helper's operation of the same name.
  const TcxWebRendererMeta* GetRendererClass(const TcxWebBrowserMeta* browser) override;
  void GetScriptFiles(TcxHTMLTextBuilder& builder, TStrings& files) override;
  void WriteClassScripts(TcxHTMLTextBuilder& builder) override;
  void WriteClassFormPrologue(TcxHTMLTextBuilder& builder) override;
  void WriteFormPrologue(TcxHTMLTextBuilder& builder) override;
  void WriteHTML(TcxHTMLTextBuilder& builder) override;
  void WriteClassBeforeForm(TcxHTMLTextBuilder& builder) override;
  void WriteBeforeForm(TcxHTMLTextBuilder& builder) override;
  void WriteScripts(TcxHTMLTextBuilder& builder) override;
  void WriteClassStyles(TcxHTMLTextBuilder& builder) override;
  void WriteExtraHTML(TcxHTMLTextBuilder& builder) override;

  // IcxWebComponentDependencies: the controllers of the Default and Hover items.
  void ListDependencies(std::vector<TComponent*>& list) override;

 private:
  std::unique_ptr<TcxWebStyles> styles_;
  std::unique_ptr<TcxWebActionsHelper> actionsHelper_;
  std::unique_ptr<TcxWebEventsHelper> eventsHelper_;
  std::unique_ptr<TcxWebRenderHelper> renderHelper_;
  std::unique_ptr<TcxWebScriptsHelper> scriptsHelper_;
  std::unique_ptr<TcxWebValuesHelper> valuesHelper_;
  TcxWebComponentState webState_{wcsCreating};
  TNotifyEvent onAfterRender_;
  TNotifyEvent onBeforeRender_;
};

}  // namespace qs
