// HTML attributes the text builder writes, by enumeration value.
//
//   builder.WriteAttribute(aType, "hidden");
//   HTMLAttributeText(aPointSize);  // "point-size"
#pragma once

#include <string_view>

namespace qs {

// One HTML attribute; the value's text is what the builder writes.
enum TcxHTMLAttribute {
  aAccesskey,
  aAction,
  aAlign,
  aAlt,
  aBackground,
  aBgcolor,
  aBorder,
  aBordercolor,
  aCellpadding,
  aCellspacing,
  aChecked,
  aClass,
  aColor,
  aCols,
  aColspan,
  aDisabled,
  aEnctype,
  aFace,
  aFor,
  aHeight,
  aHref,
  aHspace,
  aId,
  aLanguage,
  aMaxlength,
  aMethod,
  aMultiple,
  aName,
  aNowrap,
  aPointSize,
  aReadonly,
  aRows,
  aRowspan,
  aRules,
  aSelected,
  aSize,
  aSrc,
  aStyle,
  aTabindex,
  aTarget,
  aTitle,
  aType,
  aValign,
  aValue,
  aVisibility,
  aVspace,
  aWeight,
  aWidth,
  aWrap,
};

// The attribute as written in HTML, e.g. "tabindex".
std::string_view HTMLAttributeText(TcxHTMLAttribute attribute);

}  // namespace qs
