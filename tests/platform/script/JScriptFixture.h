// Runs JavaScript programs with a recording site whose "Response" object collects what the
// program writes and whose "Obj" object the test fills with members.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "tests/platform/script/FakeDispatch.h"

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

class JScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitJScript(); }

  JScriptTest() {
    response->Member("Write", TMemberKind::mkMethod,
                     [this](uint16_t, std::span<OleVariant> args, OleVariant&) {
                       for (const OleVariant& arg : args) written += Shown(arg);
                       return S_OK;
                     });
    site.Add("Response", response);
    site.Add("Obj", obj);
  }
  ~JScriptTest() override {
    SetScriptTimeout(std::chrono::milliseconds(5000));
    obj->Clear();
    response->Clear();
  }

  // Runs the program in a new engine with Response and Obj as named items; what it wrote is in
  // `written`, its errors in `site.errors`.
  void Run(std::string_view program) {
    HResult failure = S_OK;
    std::unique_ptr<IScriptEngine> engine = CreateScriptEngine("JScript", failure);
    ASSERT_NE(engine, nullptr);
    engine->SetScriptSite(&site);
    engine->AddNamedItem("Response");
    engine->AddNamedItem("Obj");
    engine->Run(program);
    engine->Close();
  }
  // Runs the program and answers what it wrote, failing the test on an error.
  std::string Output(std::string_view program) {
    written.clear();
    const size_t before = site.errors.size();
    Run(program);
    if (site.errors.size() != before) {
      ADD_FAILURE() << "script error: " << site.errors.back().Description << " in "
                    << site.errors.back().LineText;
    }
    return written;
  }
  // Runs a program that must fail once and answers its error.
  TScriptErrorInfo Error(std::string_view program) {
    site.errors.clear();
    Run(program);
    EXPECT_EQ(site.errors.size(), 1u) << program;
    return site.errors.empty() ? TScriptErrorInfo{} : site.errors.front();
  }

  FakePtr response = MakeDispatch<FakeObject>();
  FakePtr obj = MakeDispatch<FakeObject>();
  RecordingSite site;
  std::string written;
};

}  // namespace qs::test
