// What the value tests share: a value described by its subtype and text, and the run-time
// error number an expression raises.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/script/vbscript/VBValues.h"

namespace qs::test {

// "Smallint:2", "Double:0.5", "Null": the subtype and the value's text as CStr gives it.
inline std::string Describe(const OleVariant& value) {
  if (value.IsNull()) return "Null";
  if (value.IsArray()) return "Array";
  std::string text = value.IsObject() ? "object" : vbscript::ToVBString(value);
  return std::string(OleVariant::TypeName(value.Type())) + ":" + text;
}

// The number of the run-time error `action` raises; 0 when it raises none.
inline int ErrorNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const vbscript::EVBRuntimeError& error) {
    EXPECT_STREQ(error.what(), vbscript::RuntimeErrorDescription(error.Number()));
    return error.Number();
  }
  return 0;
}

}  // namespace qs::test
