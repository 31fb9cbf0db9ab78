// The component interfaces: what page modules, productions and producers ask of a web
// component instead of calling its methods (state, values, actions, events, scripts,
// rendering, dependencies).
//
//   if (auto* values = As<IcxWebComponentValues>(component); values && values->CanReadValues()) {
//     values->ValueList().Clear();
//     values->RegisterValues();       // Name=Value lines the component reads back
//     values->ApplyValues();
//   }
//   if (auto* actions = As<IcxWebComponentActions>(target)) {
//     actions->RegisterActions();
//     actions->DoAction("CLICK", TcxActionParameters{"", 0});
//     actions->ClearActions();
//   }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/TypeInfo.h"

namespace qs {

class TComponent;
class TStrings;
class TcxHTMLTextBuilder;
class TcxWebBrowserMeta;
class TcxWebRendererMeta;

// The web state bits of a component; wcsCreating (bit 0) is set from construction until the
// page module has read the posted values, and suppresses change events while values are restored.
QS_ENUM(TcxWebComponentStateItem, wcsCreating);
using TcxWebComponentState = TSet<TcxWebComponentStateItem>;

// What a posted action hands to the component's action handler.
struct TcxActionParameters {
  // The text after the first ":" of __ACTIONNAME ("" without a colon).
  std::string ActionParam;
  // The posted __SHIFTSTATE.
  int ShiftState = 0;
};

// The web state bits.
class IcxWebComponentState {
 public:
  virtual ~IcxWebComponentState() = default;
  virtual TcxWebComponentState GetWebState() const = 0;
  virtual void SetWebState(TcxWebComponentState state) = 0;
};

// The exchange of posted values, driven by the page module.
class IcxWebComponentValues {
 public:
  virtual ~IcxWebComponentValues() = default;
  // The Name=Value lines of the values the component owns.
  virtual TStrings& ValueList() = 0;
  // Called on every component after all of them have applied their values.
  virtual void ValuesChanged() = 0;
  // Reads the (possibly replaced) lines back into the component.
  virtual void ApplyValues() = 0;
  // False: the page skips the component when it reads posted values.
  virtual bool CanReadValues() const = 0;
  // Adds one line per value the component owns, with its current value.
  virtual void RegisterValues() = 0;
};

// The posted actions of a component, driven by the page module.
class IcxWebComponentActions {
 public:
  virtual ~IcxWebComponentActions() = default;
  // Forgets every registered action.
  virtual void ClearActions() = 0;
  // Registers the component's action handlers.
  virtual void RegisterActions() = 0;
  // Called on every component after the posted action ran.
  virtual void AfterActions() = 0;
  // Runs the first action registered under the name (case ignored); unknown names do nothing.
  virtual void DoAction(std::string_view name, const TcxActionParameters& params) = 0;
};

// The components a component relies on (style controllers), read and produced with it.
class IcxWebComponentDependencies {
 public:
  virtual ~IcxWebComponentDependencies() = default;
  // Adds each component relied on to the list unless it is there already.
  virtual void ListDependencies(std::vector<TComponent*>& list) = 0;
};

// The internal client event handlers that exist while the component is rendered.
class IcxWebEvents {
 public:
  virtual ~IcxWebEvents() = default;
  // Empties the internal event list.
  virtual void ClearEvents() = 0;
  // Fills the internal event list (hover styles, popup menus, ...).
  virtual void RegisterEvents() = 0;
};

// The client script classes a component needs on its page.
class IcxWebScriptsOwner {
 public:
  virtual ~IcxWebScriptsOwner() = default;
  // Adds the component's script classes to the thread's script factory.
  virtual void RegisterScripts() = 0;
};

// A component that holds something of the request it serves (an uploaded file read in place
// from the body); the page lets it go when the request ends.
class IcxWebRequestData {
 public:
  virtual ~IcxWebRequestData() = default;
  // Drops what the component holds of the request.
  virtual void ReleaseRequestData() = 0;
};

// The render steps of a component, each run by a renderer chosen for the builder's browser.
class IcxWebRender {
 public:
  virtual ~IcxWebRender() = default;
  // The renderer class for the browser, or null.
  virtual const TcxWebRendererMeta* GetRendererClass(const TcxWebBrowserMeta* browser) = 0;
  // The client script files of the chosen renderer class.
  virtual void GetScriptFiles(TcxHTMLTextBuilder& builder, TStrings& files) = 0;
  // The renderer class's text for the page's script element.
  virtual void WriteClassScripts(TcxHTMLTextBuilder& builder) = 0;
  // The renderer class's text just inside the page's form.
  virtual void WriteClassFormPrologue(TcxHTMLTextBuilder& builder) = 0;
  // The component's text just inside the page's form.
  virtual void WriteFormPrologue(TcxHTMLTextBuilder& builder) = 0;
  // The component's own HTML, with its render events.
  virtual void WriteHTML(TcxHTMLTextBuilder& builder) = 0;
  // The renderer class's text before the page's form.
  virtual void WriteClassBeforeForm(TcxHTMLTextBuilder& builder) = 0;
  // The component's text before the page's form.
  virtual void WriteBeforeForm(TcxHTMLTextBuilder& builder) = 0;
  // The component's text in the page's script element, with its events registered.
  virtual void WriteScripts(TcxHTMLTextBuilder& builder) = 0;
  // The renderer class's text in the page's style element.
  virtual void WriteClassStyles(TcxHTMLTextBuilder& builder) = 0;
  // The renderer's extension hook; no production step calls it.
  virtual void WriteExtraHTML(TcxHTMLTextBuilder& builder) = 0;
};

}  // namespace qs
