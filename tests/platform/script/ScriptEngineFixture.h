// Runs programs in a script engine with a recording site whose "Response" object collects
// what the program writes (its Write member is the engine's test's to give) and whose "Obj"
// object the test fills with members.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/script/ScriptEngine.h"
#include "tests/platform/script/FakeDispatch.h"

namespace qs::test {

class ScriptEngineTest : public ::testing::Test {
 protected:
  explicit ScriptEngineTest(std::string engineName) : engineName_(std::move(engineName)) {
    site.Add("Response", response);
    site.Add("Obj", obj);
  }
  ~ScriptEngineTest() override {
    SetScriptTimeout(std::chrono::milliseconds(5000));
    obj->Clear();
    response->Clear();
  }

  // Runs the program in a new engine with Response and Obj as named items; what it wrote is in
  // `written`, its errors in `site.errors`.
  void Run(std::string_view program) {
    HResult failure = S_OK;
    std::unique_ptr<IScriptEngine> engine = CreateScriptEngine(engineName_, failure);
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
                    << site.errors.back().LineText << "\n"
                    << program;
    }
    return written;
  }
  // Runs a program that must fail once and answers its error.
  TScriptErrorInfo Error(std::string_view program) {
    site.errors.clear();
    written.clear();
    Run(program);
    EXPECT_EQ(site.errors.size(), 1u) << program;
    return site.errors.empty() ? TScriptErrorInfo{} : site.errors.front();
  }

  FakePtr response = MakeDispatch<FakeObject>();
  FakePtr obj = MakeDispatch<FakeObject>();
  RecordingSite site;
  std::string written;

 private:
  std::string engineName_;
};

}  // namespace qs::test
