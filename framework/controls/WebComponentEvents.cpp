/*
 * Merges the designer's handlers with the internal ones, groups them by event type and writes each
 * group either inline or through a generated function. NeedsProcedure makes that choice for both
 * the attribute and the function pass, so an attribute that calls a function has one to call. Both
 * passes collect the handlers afresh, so the same internal handlers must be registered for each.
 * The script variant changes only how a handler is attached.
 */
#include "framework/controls/WebComponentEvents.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebComponent.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

// A handler's text as one line: its lines joined with every CR LF removed.
std::string SingleLineText(const TcxCustomEventItem& item) {
  // Nothing is put in place of a line break: "a();" and "b();" become "a();b();". Each line
  // therefore has to end its own statement.
  return StringReplace(item.HandlerText()->Text(), "\r\n", "", true, true);
}

// True when the handlers are written inside a generated function.
bool NeedsProcedure(const TcxWebEventsHelper::Items& items) {
  // Needs at least one item, because front() on an empty list is undefined. Two etSingleLine
  // handlers also give true, as one attribute cannot hold them separately.
  return items.size() > 1 || items.front()->EventProcType() == etProcedure;
}

}  // namespace

const TcxWebHelperMeta& TcxWebEventsHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebEventsHelper> info("TcxWebEventsHelper", "cxWebClasses",
                                                            &TcxWebHelper::StaticClass());
  return info;
}

TcxWebEventsHelper::TcxWebEventsHelper(TcxWebComponent& component)
    : TcxWebHelper(component),
      customEvents_(std::make_unique<TcxCustomEvents>(*this)),
      internalEvents_(std::make_unique<TcxCustomEvents>(*this)) {}

TcxWebEventsHelper::~TcxWebEventsHelper() = default;

void TcxWebEventsHelper::AddEvent(TcxHTMLEvent eventType, TcxWebComponentEventProcType procType,
                                  const std::function<std::string()>& textSource) {
  // Compares the enumeration by address. With another enumeration the TcxHTMLEvent ordinal would
  // select an unrelated event, so the handler is dropped.
  if (&GetEventTypeInfo() != &HTMLEventTypeInfo()) return;
  TcxCustomEventItem* item = internalEvents_->Add();
  item->SetEventType(eventType);
  item->SetEventProcType(procType);
  item->HandlerText()->SetText(textSource());
}

void TcxWebEventsHelper::ClearEvents() {
  internalEvents_->Clear();
}

std::vector<TcxWebEventsHelper::Items> TcxWebEventsHelper::HandlersByType() const {
  // One slot for each name in the enumeration, so the index is the event's ordinal and unused
  // types stay empty. The pointers are borrowed and end with the items in the two lists.
  std::vector<Items> byType(GetEventTypeInfo().Names.size());
  for (const TcxCustomEvents* events : {customEvents_.get(), internalEvents_.get()}) {
    for (int i = 0; i < events->Count(); ++i) {
      const int eventType = events->Items(i)->EventType();
      // An ordinal outside the enumeration, such as -1, has no slot and is left out.
      if (eventType >= 0 && eventType < static_cast<int>(byType.size()))
        byType[static_cast<size_t>(eventType)].push_back(events->Items(i));
    }
  }
  return byType;
}

void TcxWebEventsHelper::WriteHandlerAttribute(TcxHTMLTextBuilder& builder, int eventType,
                                               const Items& items) {
  if (!NeedsProcedure(items)) {
    std::string text = SingleLineText(*items.front());
    if (!text.empty()) builder.WriteCustomAttribute(GetEventAttributeName(eventType), text);
    return;
  }
  builder.WriteCustomAttribute(GetEventAttributeName(eventType), GetEventCall(eventType));
}

void TcxWebEventsHelper::WriteHandlerProcedure(TcxHTMLTextBuilder& builder, int eventType,
                                               const Items& items) {
  builder.WriteText(Format(msg::controls::kHandlerFunction, {GetEventCall(eventType)}), true, true);
  builder.WriteText("{", true, true);
  // The texts run one after another in a single function, so a return statement in a designer
  // handler also skips the internal ones behind it.
  for (const TcxCustomEventItem* item : items)
    builder.WriteText(item->HandlerText()->Text(), true, true);
  builder.WriteText("}", true, true);
}

void TcxWebEventsHelper::WriteEventAttributes(TcxHTMLTextBuilder& builder) {
  const std::vector<Items> byType = HandlersByType();
  for (size_t eventType = 0; eventType < byType.size(); ++eventType) {
    const Items& items = byType[eventType];
    if (!items.empty()) WriteHandlerAttribute(builder, static_cast<int>(eventType), items);
  }
}

void TcxWebEventsHelper::WriteEventProcedures(TcxHTMLTextBuilder& builder) {
  const std::vector<Items> byType = HandlersByType();
  for (size_t eventType = 0; eventType < byType.size(); ++eventType) {
    const Items& items = byType[eventType];
    // The empty test has to come first, since NeedsProcedure reads the first item.
    if (!items.empty() && NeedsProcedure(items))
      WriteHandlerProcedure(builder, static_cast<int>(eventType), items);
  }
}

std::string TcxWebEventsHelper::GetEventAttributeName(int eventType) const {
  return std::string(HTMLEventText(static_cast<TcxHTMLEvent>(eventType)));
}

std::string TcxWebEventsHelper::GetEventCall(int eventType) const {
  // The same string serves as the call in the attribute and as the head of the function
  // declaration, which keeps the two in step when a descendant changes the name or arguments.
  return GetEventProcName(eventType) + GetEventArguments(eventType);
}

std::string TcxWebEventsHelper::GetEventProcName(int eventType) const {
  return "__" + Component().Name() + GetEventAttributeName(eventType);
}

std::string TcxWebEventsHelper::GetEventArguments(int) const {
  return "(event)";
}

// A descendant that returns another enumeration must also override GetEventAttributeName, which
// casts the ordinal to TcxHTMLEvent.
const TEnumInfo& TcxWebEventsHelper::GetEventTypeInfo() const {
  return HTMLEventTypeInfo();
}

const TcxWebHelperMeta& TcxWebScriptEventsHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebScriptEventsHelper> info(
      "TcxWebScriptEventsHelper", "cxWebClasses", &TcxWebEventsHelper::StaticClass());
  return info;
}

void TcxWebScriptEventsHelper::WriteHandlerAttribute(TcxHTMLTextBuilder& builder, int eventType,
                                                     const Items& items) {
  // A generated function is assigned by its bare name, "__Button1onclick;", because adding
  // "(event)" would call it and assign the result. Unlike the attribute form, a single handler
  // with empty text still produces a statement.
  std::string handler = NeedsProcedure(items)
                            ? GetEventProcName(eventType) + ";"
                            : Format(msg::controls::kHandlerFunction, {GetEventCall(eventType)}) +
                                  " { " + SingleLineText(*items.front()) + " } ";
  builder.WriteText(
      "  " + GetScriptObjectName() + "." + GetEventAttributeName(eventType) + " = " + handler, true,
      true);
}

std::string TcxWebScriptEventsHelper::GetScriptObjectName() const {
  return {};
}

}  // namespace qs
