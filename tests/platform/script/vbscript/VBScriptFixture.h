// Runs VBScript programs with a recording site whose "Response" object collects what the
// program writes and whose "Obj" object the test fills with members.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/script/ScriptEngine.h"
#include "platform/script/vbscript/VBScriptEngine.h"
#include "platform/script/vbscript/VBValues.h"
#include "tests/platform/script/ScriptEngineFixture.h"

namespace qs::test {

class VBScriptTest : public ScriptEngineTest {
 protected:
  static void SetUpTestSuite() { InitVBScript(); }
  VBScriptTest() : ScriptEngineTest("VBScript") {
    response->Member("Write", TMemberKind::mkMethod,
                     [this](uint16_t, std::span<OleVariant> args, OleVariant&) {
                       if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
                       written += args[0].IsObject() ? "[object]" : vbscript::ToVBString(args[0]);
                       return S_OK;
                     });
  }
};

// A program and what it writes.
struct ProgramCase {
  const char* program;
  const char* output;
};

}  // namespace qs::test
