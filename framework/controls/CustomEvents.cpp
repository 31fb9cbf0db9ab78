/*
 * Stores client event handlers as collection items, each with a way of writing it, an event number
 * and script lines. The number means nothing by itself: an item goes through its collection to the
 * helper, whose enumeration supplies the name. The collection therefore holds a reference to the
 * helper, which must outlive it.
 */
#include "framework/controls/CustomEvents.h"

#include "framework/controls/WebComponent.h"
#include "framework/controls/WebComponentEvents.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"

namespace qs {

const TEnumInfo& HTMLEventTypeInfo() {
  // The position in the list is the ordinal, so the names must follow TcxHTMLEvent: eOnBlur is 0,
  // eOnClick is 2, eOnUnload is 16. The literals join into one string, so each line but the last
  // needs its closing comma.
  static const TEnumInfo info(
      "TcxHTMLEvent",
      "eOnBlur, eOnChange, eOnClick, eOnDblClick, eOnDragStart, eOnDragEnd, eOnFocus, eOnKeyPress, "
      "eOnLoad, eOnMouseDown, eOnMouseMove, eOnMouseOver, eOnMouseOut, eOnMouseUp, eOnSelect, "
      "eOnSelectStart, eOnUnload");
  return info;
}

const TClassInfo& TcxCustomEventItem::StaticClass() {
  using I = TcxCustomEventItem;
  static const TClass<I> info("TcxCustomEventItem", "cxWebClasses", &TCollectionItem::StaticClass(),
                              [](TPropertyTable<I>& p) {
                                p.Enum("EventProcType", &I::EventProcType, &I::SetEventProcType);
                                // Published as a plain number because the enumeration that names
                                // it depends on the collection's helper.
                                p.Integer("EventType", &I::EventType, &I::SetEventType);
                                p.Object("HandlerText", &I::HandlerText, &I::SetHandlerText);
                              });
  return info;
}

TcxCustomEventItem::TcxCustomEventItem(TCollection* collection)
    : TCollectionItem(collection), handlerText_(std::make_unique<TStringList>()) {}

TcxCustomEventItem::~TcxCustomEventItem() = default;

TStrings* TcxCustomEventItem::HandlerText() const {
  return handlerText_.get();
}

void TcxCustomEventItem::SetHandlerText(const TStrings* lines) {
  // Fills the item's own list instead of replacing it, so a pointer taken earlier from HandlerText
  // stays valid.
  handlerText_->Assign(lines);
}

std::string TcxCustomEventItem::DisplayName() const {
  if (auto* events = As<const TcxCustomEvents>(Collection())) {
    const std::vector<std::string>& names = events->Helper().GetEventTypeInfo().Names;
    // With the names of HTMLEventTypeInfo, 2 gives "eOnClick", while -1 or 17 falls through to the
    // inherited name.
    if (eventType_ >= 0 && eventType_ < static_cast<int>(names.size()))
      return names[static_cast<size_t>(eventType_)];
  }
  return TCollectionItem::DisplayName();
}

void TcxCustomEventItem::Assign(const TPersistent* source) {
  auto* item = As<const TcxCustomEventItem>(source);
  if (item == nullptr) return TCollectionItem::Assign(source);
  procType_ = item->procType_;
  eventType_ = item->eventType_;
  handlerText_->Assign(item->handlerText_.get());
}

const TClassInfo& TcxCustomEvents::StaticClass() {
  static const TClass<TcxCustomEvents> info("TcxCustomEvents", "cxWebClasses",
                                            &TCollection::StaticClass());
  return info;
}

// The item class passed here is what the casts in Items and Add rely on.
TcxCustomEvents::TcxCustomEvents(TcxWebEventsHelper& helper)
    : TCollection(TcxCustomEventItem::StaticClass(), &helper.Component()), helper_(helper) {}

TcxCustomEventItem* TcxCustomEvents::Items(int index) const {
  return static_cast<TcxCustomEventItem*>(TCollection::Items(index));
}

TcxCustomEventItem* TcxCustomEvents::Add() {
  return static_cast<TcxCustomEventItem*>(TCollection::Add());
}

}  // namespace qs
