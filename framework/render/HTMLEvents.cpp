/*
 * Maps each event value to its HTML attribute name through a table in enumeration order.
 */
#include "framework/render/HTMLEvents.h"

#include <array>

namespace qs {
namespace {

constexpr std::array<std::string_view, eOnUnload + 1> kTexts = {
    "onblur",     "onchange",   "onclick",  "ondblclick",    "ondragstart", "ondragend",
    "onfocus",    "onkeypress", "onload",   "onmousedown",   "onmousemove", "onmouseover",
    "onmouseout", "onmouseup",  "onselect", "onselectstart", "onunload",
};
// Fails to compile when an entry is missing, as the last element would then be empty.
static_assert(kTexts.size() == 17 && kTexts.back() == "onunload");

}  // namespace

std::string_view HTMLEventText(TcxHTMLEvent event) {
  return kTexts.at(event);
}

}  // namespace qs
