#include <thread>

#include "tests/platform/script/JScriptFixture.h"

namespace qs::test {
namespace {

using JScriptEngineTest = JScriptTest;

TEST_F(JScriptEngineTest, TheRegistryCreatesTheEngineByNameInAnyCase) {
  for (const char* name : {"JScript", "jscript", "JSCRIPT"}) {
    HResult failure = E_FAIL;
    EXPECT_NE(CreateScriptEngine(name, failure), nullptr) << name;
    EXPECT_EQ(failure, S_OK);
  }
  HResult failure = S_OK;
  EXPECT_EQ(CreateScriptEngine("Perl", failure), nullptr);
  EXPECT_EQ(failure, CO_E_CLASSSTRING);
}

TEST_F(JScriptEngineTest, NothingOfARunIsSeenByTheNext) {
  Output(
      "var leaked = 1; shared = 2; Object.prototype.x = 1; Array.prototype.y = 2; "
      "Math.z = 3; String.prototype.trim = null; Enumerator = null; Date = null;");
  EXPECT_EQ(Output("Response.Write(typeof leaked, typeof shared, typeof ({}).x, typeof [].y, "
                   "typeof Math.z, typeof ''.trim, typeof Enumerator, typeof Date)"),
            "undefinedundefinedundefinedundefinedundefinedfunctionfunctionfunction");
}

// A finalizer of one run would run at a collection in a later run, writing to that run's
// Response: scripts get none.
TEST_F(JScriptEngineTest, NoCodeOfARunRunsInALaterOne) {
  EXPECT_EQ(Output("var o = {}; o.self = o; Response.Write(typeof Duktape.fin);\n"
                   "if (Duktape.fin) Duktape.fin(o, function () { Response.Write('A'); });"),
            "undefined");
  EXPECT_EQ(Output("Duktape.gc(); Duktape.gc(); Response.Write('B')"), "B");
}

TEST_F(JScriptEngineTest, ACachedProgramRunsInItsOwnGlobals) {
  const char* program =
      "var runs = (typeof runs == 'undefined') ? 1 : runs + 1;\n"
      "function fact(k) { return k <= 1 ? 1 : k * fact(k - 1); }\n"
      "Response.Write(runs, ':', fact(5), ':', typeof this.fact)";
  EXPECT_EQ(Output(program), "1:120:function");
  EXPECT_EQ(Output(program), "1:120:function");
}

TEST_F(JScriptEngineTest, TwoThreadsRunAtOnce) {
  auto worker = [](int id, std::string& out, size_t& errors) {
    FakePtr writer = MakeDispatch<FakeObject>();
    std::string text;
    writer->Member("Write", TMemberKind::mkMethod,
                   [&text](uint16_t, std::span<OleVariant> args, OleVariant&) {
                     text += Shown(args[0]);
                     return S_OK;
                   });
    RecordingSite ownSite;
    ownSite.Add("Response", writer);
    for (int run = 0; run < 200; ++run) {
      HResult failure = S_OK;
      auto engine = CreateScriptEngine("JScript", failure);
      engine->SetScriptSite(&ownSite);
      engine->AddNamedItem("Response");
      engine->Run("var t = '';\nfor (var i = 0; i < 20; ++i) t += '" + std::to_string(id) +
                  "';\nResponse.Write(t.length == 20 ? 'ok' : 'bad');");
    }
    out = text;
    errors = ownSite.errors.size();
    writer->Clear();
  };
  std::string outA, outB;
  size_t errorsA = 0, errorsB = 0;
  std::thread a(worker, 1, std::ref(outA), std::ref(errorsA));
  std::thread b(worker, 2, std::ref(outB), std::ref(errorsB));
  a.join();
  b.join();
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "ok";
  EXPECT_EQ(outA, expected);
  EXPECT_EQ(outB, expected);
  EXPECT_EQ(errorsA + errorsB, 0u);
}

TEST_F(JScriptEngineTest, AProgramMayRunAnotherOnTheSameThread) {
  obj->Member(
      "RunInner", TMemberKind::mkMethod,
      [this](uint16_t, std::span<OleVariant> args, OleVariant& result) {
        HResult failure = S_OK;
        auto inner = CreateScriptEngine("JScript", failure);
        inner->SetScriptSite(&site);
        inner->AddNamedItem("Response");
        inner->Run("var outer = 'inner'; Response.Write('<' + " + args[0].Text() + " + '>');");
        result = OleVariant("back");
        return S_OK;
      });
  EXPECT_EQ(Output("var outer = 'outer'; var r = Obj.RunInner('typeof Obj');"
                   "Response.Write(outer, r)"),
            "<undefined>outerback");
}

}  // namespace
}  // namespace qs::test
