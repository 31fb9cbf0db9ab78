// TcxCustomEvents and TcxCustomEventItem: client event handlers written in the designer (the
// component's CustomEvents) or added by code just before rendering (the internal list).
//
//   auto* item = component->CustomEvents()->Add();
//   item->SetEventType(eOnClick);
//   item->SetEventProcType(etSingleLine);
//   item->HandlerText()->SetText("alert(1);");   // onclick="alert(1);"
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Collection.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TStringList;
class TStrings;
class TcxWebEventsHelper;

// How a handler is written: as the event attribute's value, or inside a generated function.
QS_ENUM(TcxWebComponentEventProcType, etSingleLine, etProcedure);

// The names of TcxHTMLEvent, "eOnBlur" ... "eOnUnload", in ordinal order.
const TEnumInfo& HTMLEventTypeInfo();

class TcxCustomEventItem : public TCollectionItem {
  QS_CLASS(TcxCustomEventItem)
 public:
  // A new item: etProcedure, event type 0, no text.
  explicit TcxCustomEventItem(TCollection* collection);
  ~TcxCustomEventItem() override;

  TcxWebComponentEventProcType EventProcType() const { return procType_; }
  void SetEventProcType(TcxWebComponentEventProcType type) { procType_ = type; }
  // An ordinal of the helper's event enumeration (TcxHTMLEvent for most components).
  int EventType() const { return eventType_; }
  void SetEventType(int type) { eventType_ = type; }
  // The handler's script lines; assigning copies.
  TStrings* HandlerText() const;
  void SetHandlerText(const TStrings* lines);

  // The enumeration name of EventType, e.g. "eOnClick".
  std::string DisplayName() const override;
  // Copies the three properties of another item.
  void Assign(const TPersistent* source) override;

 private:
  TcxWebComponentEventProcType procType_ = etProcedure;
  int eventType_ = 0;
  std::unique_ptr<TStringList> handlerText_;
};

class TcxCustomEvents : public TCollection {
  QS_CLASS(TcxCustomEvents)
 public:
  // The collection of the helper; its owner is the helper's component.
  explicit TcxCustomEvents(TcxWebEventsHelper& helper);

  // The helper whose event enumeration the items use.
  TcxWebEventsHelper& Helper() const { return helper_; }
  // Raises EListError "List index out of bounds (%d)".
  TcxCustomEventItem* Items(int index) const;
  // Appends a new item.
  TcxCustomEventItem* Add();

 private:
  TcxWebEventsHelper& helper_;
};

}  // namespace qs
