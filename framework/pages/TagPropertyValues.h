// The value texts of template tag attributes set on published properties, by the property's
// kind: integers in decimal (colours by StringToWebColor, so identifiers too), characters as
// their first byte, enumerations and sets by element names, floats as decimal numbers, strings
// as they are, component references by the name of a component of the page module, events by
// the name of a published method of the page module's class.
//
//   const TPropInfo* onClick = button->ClassType().FindProperty("OnClick");
//   SetTagPropertyValue(*button, *onClick, "OKClick", *page);   // the page's OKClick handles it
#pragma once

#include <string>

namespace qs {

class TObject;
class TComponent;
struct TPropInfo;

// True when the value was set, or when the property is of a kind that takes no value from a
// tag, a wide character (nothing is set then); false when the property cannot be assigned: it is
// read-only, an event value names no published method of the module's class, or the conversion or
// the property refuses the value. While the module is being designed events are left as they are.
bool SetTagPropertyValue(TObject& instance, const TPropInfo& prop, const std::string& value,
                         TComponent& module);

}  // namespace qs
