// TcxWebEventsHelper and TcxWebScriptEventsHelper: a component's client event handlers and how
// they are written, as event attributes of its element and as generated handler functions.
//
//   // Button1 with one etProcedure handler on eOnClick:
//   helper.WriteEventAttributes(builder);   // onclick="__Button1onclick(event)"
//   helper.WriteEventProcedures(builder);   // function __Button1onclick(event)
//                                           // {
//                                           // alert(1);
//                                           // }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/CustomEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/HTMLEvents.h"

namespace qs {

class TcxWebEventsHelper : public TcxWebHelper {
  QS_CLASS_META(TcxWebEventsHelper, TcxWebHelperMeta)
 public:
  // The handlers of one event type: designer items first, then internal ones.
  using Items = std::vector<TcxCustomEventItem*>;

  explicit TcxWebEventsHelper(TcxWebComponent& component);
  ~TcxWebEventsHelper() override;

  // The designer's handlers (the component's CustomEvents).
  TcxCustomEvents* CustomEvents() const { return customEvents_.get(); }
  // The handlers code adds just before rendering and removes right after.
  TcxCustomEvents* InternalEvents() const { return internalEvents_.get(); }
  // Appends an internal handler whose text the source gives, when the helper's events are
  // TcxHTMLEvent; otherwise does nothing (the source is not called).
  void AddEvent(TcxHTMLEvent eventType, TcxWebComponentEventProcType procType,
                const std::function<std::string()>& textSource);
  // Empties the internal list.
  void ClearEvents();
  // The handlers of every event type, by type, designer items first in each.
  std::vector<Items> HandlersByType() const;

  // Writes the event's attribute: a single etSingleLine handler's text (line breaks removed,
  // nothing when that leaves no text), otherwise the call of the generated function.
  virtual void WriteHandlerAttribute(TcxHTMLTextBuilder& builder, int eventType,
                                     const Items& items);
  // Writes the generated function holding every handler's text.
  virtual void WriteHandlerProcedure(TcxHTMLTextBuilder& builder, int eventType,
                                     const Items& items);
  // WriteHandlerAttribute for every event type that has handlers, lowest ordinal first.
  virtual void WriteEventAttributes(TcxHTMLTextBuilder& builder);
  // WriteHandlerProcedure for every event type with several handlers or an etProcedure one.
  virtual void WriteEventProcedures(TcxHTMLTextBuilder& builder);
  // The attribute name, "onblur" ... "onunload".
  virtual std::string GetEventAttributeName(int eventType) const;
  // GetEventProcName followed by GetEventArguments.
  virtual std::string GetEventCall(int eventType) const;
  // "__" + the component's Name + the attribute name, e.g. "__Button1onclick".
  virtual std::string GetEventProcName(int eventType) const;
  // "(event)".
  virtual std::string GetEventArguments(int eventType) const;
  // The event enumeration: TcxHTMLEvent.
  virtual const TEnumInfo& GetEventTypeInfo() const;

 private:
  std::unique_ptr<TcxCustomEvents> customEvents_;
  std::unique_ptr<TcxCustomEvents> internalEvents_;
};

// Events of a script object: handlers are assigned as script statements instead of attributes.
class TcxWebScriptEventsHelper : public TcxWebEventsHelper {
  QS_CLASS_META(TcxWebScriptEventsHelper, TcxWebHelperMeta)
 public:
  using TcxWebEventsHelper::TcxWebEventsHelper;

  // Writes the line "  <object>.<attribute> = <handler>" with the function name, or with the
  // single-line handler wrapped in a function.
  void WriteHandlerAttribute(TcxHTMLTextBuilder& builder, int eventType,
                             const Items& items) override;
  // The script object the handlers are assigned to; empty here.
  virtual std::string GetScriptObjectName() const;
};

}  // namespace qs
