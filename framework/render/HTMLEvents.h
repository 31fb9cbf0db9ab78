// HTML event attributes the text builder writes, by enumeration value.
//
//   builder.WriteEventAttribute(eOnClick, "return false;");
//   HTMLEventText(eOnDblClick);  // "ondblclick"
#pragma once

#include <string_view>

namespace qs {

// One event handler attribute.
enum TcxHTMLEvent {
  eOnBlur,
  eOnChange,
  eOnClick,
  eOnDblClick,
  eOnDragStart,
  eOnDragEnd,
  eOnFocus,
  eOnKeyPress,
  eOnLoad,
  eOnMouseDown,
  eOnMouseMove,
  eOnMouseOver,
  eOnMouseOut,
  eOnMouseUp,
  eOnSelect,
  eOnSelectStart,
  eOnUnload,
};

// The event attribute as written in HTML, e.g. "onmouseover".
std::string_view HTMLEventText(TcxHTMLEvent event);

}  // namespace qs
