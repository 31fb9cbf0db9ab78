// TcxWebMenuEventsHelper: the client events of a popup menu, assigned to the menu's script
// object as statements.
//
//   // a designer handler of meOnItemClick on a menu:
//   helper.WriteEventProcedures(builder);   // function __PopupMenu1OnItemClick(Sender, ItemName)
#pragma once

#include "framework/controls/WebComponentEvents.h"

namespace qs {

class TcxWebMenuEventsHelper : public TcxWebScriptEventsHelper {
  QS_CLASS_META(TcxWebMenuEventsHelper, TcxWebHelperMeta)
 public:
  using TcxWebScriptEventsHelper::TcxWebScriptEventsHelper;

  // "OnItemClick", "OnItemMouseOver" or "OnItemMouseOut".
  std::string GetEventAttributeName(int eventType) const override;
  // "(Sender, ItemName)".
  std::string GetEventArguments(int eventType) const override;
  // TcxWebMenuEvent.
  const TEnumInfo& GetEventTypeInfo() const override;
  // "_Menu".
  std::string GetScriptObjectName() const override;
};

}  // namespace qs
