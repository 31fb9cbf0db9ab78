// The helpers of a web component, each created on first use and owned by the component: its
// actions, renderers, client scripts and posted values (events: WebComponentEvents.h).
//
//   component->GetActionsHelper().RegisterAction("CLICK", [this](const TcxActionParameters&) {
//     Click();
//   });
//   component->GetRenderHelper().AddRenderer(TMyRenderer::StaticClass());
//   component->GetValuesHelper().AddValue(component->Name(), text);
//
// A helper class is a class used as a value too: its metaclass constructs helpers for a
// component, so that a component can name the class of its events helper.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/intf/WebComponents.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/Renderers.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TcxWebComponent;
class TcxWebHelper;

// The metaclass of the helper classes: their virtual constructor.
class TcxWebHelperMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;
  // A helper of this class for the component.
  virtual std::unique_ptr<TcxWebHelper> CreateHelper(TcxWebComponent& component) const = 0;
};

// The metaclass object of helper class H.
template <class H>
class TcxWebHelperClassOf final : public TClass<H, TcxWebHelperMeta> {
 public:
  using TClass<H, TcxWebHelperMeta>::TClass;
  std::unique_ptr<TcxWebHelper> CreateHelper(TcxWebComponent& component) const override {
    return std::make_unique<H>(component);
  }
};

// The common base: the component served (not owned).
class TcxWebHelper : public TObject {
  QS_CLASS_META(TcxWebHelper, TcxWebHelperMeta)
 public:
  explicit TcxWebHelper(TcxWebComponent& component) : component_(component) {}
  TcxWebHelper(const TcxWebHelper&) = delete;
  TcxWebHelper& operator=(const TcxWebHelper&) = delete;

  TcxWebComponent& Component() const { return component_; }

 private:
  TcxWebComponent& component_;
};

// An action handler: receives the posted parameters.
using TcxWebActionHandler = std::function<void(const TcxActionParameters& params)>;

// The actions a component answers while the page raises the posted action.
class TcxWebActionsHelper : public TcxWebHelper {
  QS_CLASS_META(TcxWebActionsHelper, TcxWebHelperMeta)
 public:
  using TcxWebHelper::TcxWebHelper;

  // Appends an action; names may repeat, "" stands for a post-back without an action name.
  void RegisterAction(std::string name, TcxWebActionHandler handler);
  // Calls the handler of the first action of that name (case ignored) when it is assigned;
  // an unknown name does nothing.
  void DoAction(std::string_view name, const TcxActionParameters& params) const;
  // Forgets every action.
  void ClearActions() { actions_.clear(); }
  // The number of registered actions.
  int Count() const { return static_cast<int>(actions_.size()); }

 private:
  struct Action {
    std::string name;
    TcxWebActionHandler handler;
  };
  std::vector<Action> actions_;
};

// The component's renderer classes and the render steps, each run by a renderer made for the
// builder's browser and freed at once.
class TcxWebRenderHelper : public TcxWebHelper {
  QS_CLASS_META(TcxWebRenderHelper, TcxWebHelperMeta)
 public:
  using TcxWebHelper::TcxWebHelper;

  // Appends a renderer class; later ones are tried first.
  void AddRenderer(const TcxWebRendererMeta& renderer) { renderers_.push_back(&renderer); }
  void ClearRenderers() { renderers_.clear(); }
  // The renderer classes in registration order.
  const std::vector<TcxWebRendererClass>& Renderers() const { return renderers_; }
  // The renderer factory's class for exactly the component's class; else the last added class
  // that supports the browser; else null.
  TcxWebRendererClass GetRendererClass(TcxWebBrowserClass browser) const;
  // A renderer of GetRendererClass for the builder's browser, or a TcxWebRenderer.
  std::unique_ptr<TcxWebRenderer> CreateRenderer(TcxHTMLTextBuilder& builder) const;

  // Called before the component's HTML is written (the component's OnBeforeRender).
  void SetBeforeRender(std::function<void()> hook) { beforeRender_ = std::move(hook); }
  // Called after it is written (the component's OnAfterRender).
  void SetAfterRender(std::function<void()> hook) { afterRender_ = std::move(hook); }

  // RegisterEvents and the before hook, then the renderer's WriteBeginHTML.
  void WriteBeginHTML(TcxHTMLTextBuilder& builder);
  // The before sequence, the renderer's WriteHTML, then the after hook and ClearEvents.
  void WriteHTML(TcxHTMLTextBuilder& builder);
  // The renderer's WriteEndHTML, then the after hook and ClearEvents.
  void WriteEndHTML(TcxHTMLTextBuilder& builder);
  // RegisterEvents, the renderer's WriteScripts, then ClearEvents.
  void WriteScripts(TcxHTMLTextBuilder& builder);
  // The renderer's operation alone.
  void WriteFormPrologue(TcxHTMLTextBuilder& builder);
  void WriteBeforeForm(TcxHTMLTextBuilder& builder);
  void WriteExtraHTML(TcxHTMLTextBuilder& builder);
  // The class-level operations of the renderer class chosen for the builder's browser.
  void GetScriptFiles(TcxHTMLTextBuilder& builder, TStrings& files) const;
  void WriteClassScripts(TcxHTMLTextBuilder& builder) const;
  void WriteClassStyles(TcxHTMLTextBuilder& builder) const;
  void WriteClassFormPrologue(TcxHTMLTextBuilder& builder) const;
  void WriteClassBeforeForm(TcxHTMLTextBuilder& builder) const;

 private:
  const TcxWebRendererMeta& ChosenClass(TcxHTMLTextBuilder& builder) const;
  // The parts of a render step's sequence around the renderer's operation.
  enum Sequence : unsigned {
    kRegisterEvents = 1,
    kBeforeHook = 2,
    kAfterHook = 4,
    kClearEvents = 8
  };
  // Makes a renderer for the builder and runs one of its operations inside the sequence.
  void RunStep(TcxHTMLTextBuilder& builder, unsigned sequence, void (TcxWebRenderer::*step)());

  std::vector<TcxWebRendererClass> renderers_;
  std::function<void()> beforeRender_;
  std::function<void()> afterRender_;
};

// The client script classes the component needs.
class TcxWebScriptsHelper : public TcxWebHelper {
  QS_CLASS_META(TcxWebScriptsHelper, TcxWebHelperMeta)
 public:
  using TcxWebHelper::TcxWebHelper;

  // Registers the class with the thread's script factory and keeps it (once).
  void AddScript(const TcxWebScriptMeta& script);
  // The kept classes, in the order first added.
  const std::vector<TcxWebScriptClass>& Scripts() const { return scripts_; }

 private:
  std::vector<TcxWebScriptClass> scripts_;
};

// The Name=Value lines of the values a component exchanges with the posted form.
class TcxWebValuesHelper : public TcxWebHelper {
  QS_CLASS_META(TcxWebValuesHelper, TcxWebHelperMeta)
 public:
  using TcxWebHelper::TcxWebHelper;

  TStrings& ValueList() { return values_; }
  // Appends the line name=value.
  void AddValue(std::string_view name, std::string_view value);

 private:
  TStringList values_;
};

}  // namespace qs
