/*
 * Maps each CSS property value to its text through a table indexed by the enumeration.
 */
#include "framework/render/HTMLStyleAttributes.h"

#include <array>

namespace qs {
namespace {

// A new property needs its enumerator and its text at the same position, or the later entries
// shift against their values.
constexpr std::array<std::string_view, saZIndex + 1> kTexts = {
    "background-color",
    "background-image",
    "border-bottom-color",
    "border-bottom-style",
    "border-bottom-width",
    "border-collapse",
    "border-color",
    "border-left-color",
    "border-left-style",
    "border-left-width",
    "border-right-color",
    "border-right-style",
    "border-right-width",
    "border-style",
    "border-top-color",
    "border-top-style",
    "border-top-width",
    "border-width",
    "color",
    "cursor",
    "display",
    "font",
    "font-family",
    "font-size",
    "font-style",
    "font-variant",
    "font-weight",
    "height",
    "left",
    "list-style-image",
    "list-style-position",
    "list-style-type",
    "margin-bottom",
    "margin-left",
    "margin-right",
    "margin-top",
    "overflow",
    "padding-bottom",
    "padding-left",
    "padding-right",
    "padding-top",
    "position",
    "text-decoration",
    "text-transform",
    "top",
    "visibility",
    "width",
    "z-index",
};
// The size follows from saZIndex, so a forgotten text shows up as an empty last element; the count
// must be raised along with the enumeration.
static_assert(kTexts.size() == 48 && kTexts.back() == "z-index");

}  // namespace

std::string_view HTMLStyleAttributeText(TcxHTMLStyleAttribute property) {
  // A value outside the table throws std::out_of_range.
  return kTexts.at(property);
}

}  // namespace qs
