// The names of the post-back fields: the hidden fields of every page form, written by the page
// form and the client scripts and read back by the page module. The browser compares them
// case-sensitively, so writer and reader take them from here.
//
//   fields.Values(kShiftStateField);   // the posted modifier keys
#pragma once

#include <array>

namespace qs {

// The page module's Name; the post belongs to the module of class "T" + this value.
inline constexpr const char* kFormNameField = "__FORMNAME";
// The state text of the page's components.
inline constexpr const char* kFormStateField = "__FORMSTATE";
// The component whose action is posted.
inline constexpr const char* kTargetNameField = "__TARGETNAME";
// The posted action, with an optional ":" and parameter.
inline constexpr const char* kActionNameField = "__ACTIONNAME";
// The modifier keys held at the click, decimal.
inline constexpr const char* kShiftStateField = "__SHIFTSTATE";
// The form element that last had the focus.
inline constexpr const char* kActiveControlNameField = "__ACTIVECONTROLNAME";
// The page's horizontal and vertical scroll position, decimal.
inline constexpr const char* kLeftPosField = "__LEFTPOS";
inline constexpr const char* kTopPosField = "__TOPPOS";

// Every post-back field.
inline constexpr std::array<const char*, 8> kPostBackFields = {
    kFormNameField,   kFormStateField,         kTargetNameField, kActionNameField,
    kShiftStateField, kActiveControlNameField, kLeftPosField,    kTopPosField,
};

}  // namespace qs
