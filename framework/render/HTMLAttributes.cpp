/*
 * Maps each HTML attribute value to its text through a table indexed by the enumeration.
 */
#include "framework/render/HTMLAttributes.h"

#include <array>

namespace qs {
namespace {

// Entries must stand in the order of TcxHTMLAttribute.
constexpr std::array<std::string_view, aWrap + 1> kTexts = {
    "accesskey",   "action",      "align",       "alt",       "background", "bgcolor",  "border",
    "bordercolor", "cellpadding", "cellspacing", "checked",   "class",      "color",    "cols",
    "colspan",     "disabled",    "enctype",     "face",      "for",        "height",   "href",
    "hspace",      "id",          "language",    "maxlength", "method",     "multiple", "name",
    "nowrap",      "point-size",  "readonly",    "rows",      "rowspan",    "rules",    "selected",
    "size",        "src",         "style",       "tabindex",  "target",     "title",    "type",
    "valign",      "value",       "visibility",  "vspace",    "weight",     "width",    "wrap",
};
static_assert(kTexts.size() == 49 && aStyle == 37);
// A missing entry would leave the last element empty, which this catches at compile time; two
// swapped entries would still pass.
static_assert(kTexts.back() == "wrap");

}  // namespace

std::string_view HTMLAttributeText(TcxHTMLAttribute attribute) {
  // at() throws std::out_of_range for a value outside the table.
  return kTexts.at(attribute);
}

}  // namespace qs
