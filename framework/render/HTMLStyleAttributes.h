// CSS properties the text builder writes into style attributes and style rules.
//
//   builder.WriteStyleAttribute(saBackgroundColor, "#ffffff");
//   HTMLStyleAttributeText(saZIndex);  // "z-index"
#pragma once

#include <string_view>

namespace qs {

// One CSS property.
enum TcxHTMLStyleAttribute {
  saBackgroundColor,
  saBackgroundImage,
  saBorderBottomColor,
  saBorderBottomStyle,
  saBorderBottomWidth,
  saBorderCollapse,
  saBorderColor,
  saBorderLeftColor,
  saBorderLeftStyle,
  saBorderLeftWidth,
  saBorderRightColor,
  saBorderRightStyle,
  saBorderRightWidth,
  saBorderStyle,
  saBorderTopColor,
  saBorderTopStyle,
  saBorderTopWidth,
  saBorderWidth,
  saColor,
  saCursor,
  saDisplay,
  saFont,
  saFontFamily,
  saFontSize,
  saFontStyle,
  saFontVariant,
  saFontWeight,
  saHeight,
  saLeft,
  saListStyleImage,
  saListStylePosition,
  saListStyleType,
  saMarginBottom,
  saMarginLeft,
  saMarginRight,
  saMarginTop,
  saOverflow,
  saPaddingBottom,
  saPaddingLeft,
  saPaddingRight,
  saPaddingTop,
  saPosition,
  saTextDecoration,
  saTextTransform,
  saTop,
  saVisibility,
  saWidth,
  saZIndex,
};

// The property as written in CSS, e.g. "border-left-width".
std::string_view HTMLStyleAttributeText(TcxHTMLStyleAttribute property);

}  // namespace qs
