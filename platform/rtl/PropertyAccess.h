// Published-property access by name and dotted path, as text.
//
//   SetPropText(button, "Caption", "Upload File");
//   SetPropText(button, "Font.Size", "12");              // dotted paths reach sub-objects
//   SetPropText(button, "OnClick", "UploadClick", module); // events bind to the root's methods
//   GetPropText(label, "Visible");                        // "True"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/TypeInfo.h"

namespace qs {

class TComponent;

// Follows the dotted path's leading names through class properties to the object that holds
// its last name, which is returned in last; nullptr when a step is missing or nil.
TObject* ResolvePropOwner(TObject* instance, std::string_view path, std::string_view& last);

// Resolves a dotted path ("Font.Size") to the object holding the last property and that
// property; raises EReadError "Property %s does not exist" when a step is missing.
struct TPropTarget {
  TObject* instance;
  const TPropInfo* prop;
};
TPropTarget ResolvePropPath(TObject* instance, std::string_view path);

// The value as text: integers in decimal (or their identifier), characters as themselves,
// enumerations by name, sets as "[a,b]", floats by FloatToStr, components by name, events by
// method name.
std::string GetPropText(TObject* instance, const TPropInfo& prop);
std::string GetPropText(TObject* instance, std::string_view path);
// Sets the value from text by the same rules; component references and events are names
// looked up in lookupRoot. Conversion failures raise EConvertError.
void SetPropText(TObject* instance, const TPropInfo& prop, std::string_view text,
                 TComponent* lookupRoot = nullptr);
void SetPropText(TObject* instance, std::string_view path, std::string_view text,
                 TComponent* lookupRoot = nullptr);

// Set text: names in brackets separated by commas ("[a,b]"); brackets and blanks optional
// when reading. An unknown name raises EConvertError "Invalid property element: %s".
std::string SetToString(const TEnumInfo& elements, uint64_t bits);
uint64_t StringToSet(const TEnumInfo& elements, std::string_view text);

}  // namespace qs
