/*
 * Supplies the names that the script events base class needs to write a popup menu's client
 * events: attribute, arguments, event enumeration and script object.
 */
#include "framework/controls/WebMenuEventsHelper.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebPopupMenu.h"

namespace qs {

const TcxWebHelperMeta& TcxWebMenuEventsHelper::StaticClass() {
  static const TcxWebHelperClassOf<TcxWebMenuEventsHelper> info(
      "TcxWebMenuEventsHelper", "cxWebMenus", &TcxWebScriptEventsHelper::StaticClass());
  return info;
}

std::string TcxWebMenuEventsHelper::GetEventAttributeName(int eventType) const {
  switch (eventType) {
    case meOnItemClick:
      return "OnItemClick";
    case meOnItemMouseOver:
      return "OnItemMouseOver";
    case meOnItemMouseOut:
      return "OnItemMouseOut";
    // An event type outside the menu's three gives an empty name.
    default:
      return {};
  }
}

// The three events share one argument list, so the event type is not looked at.
std::string TcxWebMenuEventsHelper::GetEventArguments(int) const {
  return msg::controls::kMenuEventArguments;
}

const TEnumInfo& TcxWebMenuEventsHelper::GetEventTypeInfo() const {
  // The value passed merely selects the overload by its type.
  return EnumTypeInfo(TcxWebMenuEvent{});
}

std::string TcxWebMenuEventsHelper::GetScriptObjectName() const {
  return msg::controls::kMenuScriptObject;
}

}  // namespace qs
