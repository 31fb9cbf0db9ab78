// Runs JavaScript programs with a recording site whose "Response" object collects what the
// program writes and whose "Obj" object the test fills with members.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "tests/platform/script/ScriptEngineFixture.h"

namespace qs::test {

// The text a script value shows when written.
inline std::string Shown(const OleVariant& value) {
  if (value.IsObject()) return "[object]";
  if (value.IsNull()) return "null";
  if (value.Type() == vtBoolean) return value.IntegerPart() != 0 ? "true" : "false";
  if (value.IsArray() || value.Type() == vtError)
    return "[" + std::string(OleVariant::TypeName(value.Type())) + "]";
  return value.ToVariant().AsString();
}

class JScriptTest : public ScriptEngineTest {
 protected:
  static void SetUpTestSuite() { InitJScript(); }
  JScriptTest() : ScriptEngineTest("JScript") {
    response->Member("Write", TMemberKind::mkMethod,
                     [this](uint16_t, std::span<OleVariant> args, OleVariant&) {
                       for (const OleVariant& arg : args) written += Shown(arg);
                       return S_OK;
                     });
  }
};

}  // namespace qs::test
