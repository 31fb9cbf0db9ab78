// VBScript programs through the engine's lexer, parser and evaluator, with a time-out of a few
// milliseconds and a "Response" object whose Write takes one argument.
//
// Besides memory errors and hangs it checks that every run reports at most one error, that an
// error names a line of the program and carries the engine's name for its kind, and that a run
// after any program starts afresh.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script/ScriptEngine.h"
#include "platform/script/vbscript/VBScriptEngine.h"
#include "platform/script/vbscript/VBValues.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/platform/script/FakeDispatch.h"

namespace qs::fuzz {
namespace {

int LineCount(std::string_view text) {
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  }
  return lines;
}

void RunOnce(std::string_view program, test::RecordingSite& site) {
  HResult failure = S_OK;
  std::unique_ptr<IScriptEngine> engine = CreateScriptEngine("VBScript", failure);
  Expect(engine != nullptr, "no engine");
  engine->SetScriptSite(&site);
  engine->AddNamedItem("Response");
  engine->Run(program);
  engine->Close();
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  static const bool initialised = [] {
    InitVBScript();
    SetScriptTimeout(std::chrono::milliseconds(5));
    return true;
  }();
  (void)initialised;
  const std::string_view program(reinterpret_cast<const char*>(data), size);
  test::FakePtr response = MakeDispatch<test::FakeObject>();
  response->Member("Write", TMemberKind::mkMethod,
                   [](uint16_t, std::span<OleVariant> args, OleVariant&) {
                     if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
                     return S_OK;
                   });
  test::RecordingSite site;
  site.Add("Response", response);
  fuzz::RunOnce(program, site);
  fuzz::Expect(site.errors.size() <= 1, "more than one error in a run");
  for (const TScriptErrorInfo& error : site.errors) {
    fuzz::Expect(
        error.Source == "VBScript compilation error" || error.Source == "VBScript runtime error",
        "an error without the engine's source");
    fuzz::Expect(error.Line >= 0 && error.Line < fuzz::LineCount(program),
                 "an error on a line the program lacks");
    fuzz::Expect(error.CharPosition >= 0, "a negative character position");
  }
  site.errors.clear();
  fuzz::RunOnce("Option Explicit\nDim a: a = 1\nResponse.Write a", site);
  fuzz::Expect(site.errors.empty(), "a run after the program failed");
  response->Clear();
  site.Clear();
  return 0;
}
