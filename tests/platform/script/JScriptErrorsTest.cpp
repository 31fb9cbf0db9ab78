/*
 * Checks what the script site is told when a JScript program fails to compile, throws, runs too
 * long, recurses without end or needs too much memory. Error runs a program in a new engine and
 * returns the one error that reached the site, while `written`, cleared before each run, shows how
 * far the program got. After the failures that exhaust a resource, Output runs a small program to
 * show that the next engine still works. Expected lines and character positions count from zero.
 */
#include <pthread.h>

#include <chrono>
#include <functional>

#include "tests/platform/script/JScriptFixture.h"

namespace qs::test {
namespace {

using JScriptErrorsTest = JScriptTest;

TEST_F(JScriptErrorsTest, AProgramThatDoesNotCompileRunsNothing) {
  const TScriptErrorInfo error = Error("Response.Write('ran');\nvar b = ;\nvar c = 1;");
  EXPECT_EQ(error.Source, "JScript compilation error");
  EXPECT_EQ(error.Code, 0x800A03EAu);
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(error.LineText, "var b = ;");
  EXPECT_FALSE(error.Description.empty());
  EXPECT_EQ(error.Description.find("(line"), std::string::npos) << error.Description;
  EXPECT_EQ(written, "");
}

// Each row gives a failing statement, its code and, unless null, the exact description. The
// position is a zero-based column: in "var v = 1 + undefinedName;" the name starts after 12
// characters. Rows that throw a value or fail inside a native constructor expect 0.
TEST_F(JScriptErrorsTest, RuntimeErrorsCarryTheCodeOfTheirKind) {
  const struct {
    const char* statement;
    HResult code;
    const char* description;
    int position;
  } cases[] = {
      {"var v = 1 + undefinedName;", 0x800A1391, "identifier 'undefinedName' undefined", 12},
      {"var v = null; v.x = 1;", 0x800A01B6, nullptr, 16},
      {"var v = new Array(-1);", 0x800A1398, nullptr, 0},
      {"throw 'boom';", 0x800A139E, "boom", 0},
      {"throw new Error('bad');", 0x800A139E, "bad", 0},
      {"try { throw 1; } catch (e) {} (function () { throw {}; })();", 0x800A139E,
       "[object Object]", 0},
  };
  for (const auto& c : cases) {
    written.clear();
    // The statement sits on the second of three lines, so Line must be 1 and `written` must stop
    // at "before". The CRLF ends also check that LineText comes back without a stray carriage
    // return.
    const std::string program =
        std::string("Response.Write('before');\r\n") + c.statement + "\r\nResponse.Write('after');";
    const TScriptErrorInfo error = Error(program);
    EXPECT_EQ(error.Source, "JScript runtime error") << c.statement;
    EXPECT_EQ(error.Code, c.code) << c.statement;
    if (c.description != nullptr) {
      EXPECT_EQ(error.Description, c.description) << c.statement;
    }
    EXPECT_FALSE(error.Description.empty()) << c.statement;
    EXPECT_EQ(error.Description.find("Error: "), std::string::npos) << error.Description;
    EXPECT_EQ(error.CharPosition, c.position) << c.statement;
    EXPECT_EQ(error.Line, 1) << c.statement;
    EXPECT_EQ(error.LineText, c.statement);
    EXPECT_EQ(written, "before") << c.statement;
  }
}

// Error makes and closes an engine for each call, so the two results come from separate engines.
// The place reported is where the name is read, not the call on the last line: "function f() {
// return " is 22 characters long.
TEST_F(JScriptErrorsTest, ACachedProgramReportsTheSameError) {
  const char* program = "var a = 1;\nfunction f() { return missing; }\nf();";
  const TScriptErrorInfo first = Error(program);
  const TScriptErrorInfo second = Error(program);
  EXPECT_EQ(first.Line, 1);
  EXPECT_EQ(second.Line, first.Line);
  EXPECT_EQ(second.Description, first.Description);
  EXPECT_EQ(second.CharPosition, 22);
}

// The second loop wraps its work in try and catch, so the stop must get past a script's own
// handler; a catchable error would let the outer loop go on for ever.
TEST_F(JScriptErrorsTest, ARunPastTheTimeOutStopsAndTheNextRunWorks) {
  SetScriptTimeout(std::chrono::milliseconds(200));
  for (const char* loop :
       {"while (true) {}", "while (true) { try { while (true) {} } catch (e) {} }"}) {
    const auto start = std::chrono::steady_clock::now();
    const TScriptErrorInfo error = Error(loop);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error.Code, E_ABORT) << loop;
    EXPECT_EQ(error.Description,
              "The script ran longer than the time-out of 200 ms and was stopped");
    EXPECT_EQ(error.Source, "JScript runtime error");
    EXPECT_EQ(error.LineText, loop);
    // The bound is far above the 200 ms limit, so a slow machine does not fail the test, but a
    // loop that never stops on time does.
    EXPECT_LT(took, std::chrono::seconds(10)) << "the run was stopped: " << loop;
    EXPECT_EQ(Output("Response.Write('next')"), "next");
  }
  // A time-out of zero must not end a run at once. The fixture's destructor sets 5000 ms again, so
  // this setting does not reach later tests.
  SetScriptTimeout(std::chrono::milliseconds(0));
  EXPECT_EQ(Output("for (var i = 0; i < 100000; ++i) {} Response.Write(i)"), "100000");
}

TEST_F(JScriptErrorsTest, DeepRecursionEndsAsAScriptError) {
  obj->Method("Call");
  const char* programs[] = {
      "function f(n) { return f(n + 1) + 1; } f(0);",
      // Each level passes through native code (forEach, a member, toString).
      "function g() { [1].forEach(g); } g();",
      "var o = { toString: function () { return 'x' + o; } }; Response.Write(String(o));",
      "function h() { Obj.Call(h()); } h();",
  };
  for (const char* program : programs) {
    const TScriptErrorInfo error = Error(program);
    EXPECT_EQ(error.Code, 0x800A1398u) << program << ": " << error.Description;
  }
  // Here the compiler is what recurses, once for each of 20000 open brackets, so the failure has
  // to come back as a compilation error and not as a crash.
  std::string nested = "var x = " + std::string(20000, '[') + std::string(20000, ']') + ";";
  EXPECT_EQ(Error(nested).Source, "JScript compilation error");
  EXPECT_EQ(Output("Response.Write('fine')"), "fine");
}

// The text doubles from one character, so it would take 29 rounds to reach 512 Mi and the heap
// must refuse before then. The later program builds 2 to the power 20 characters in a new engine,
// which shows that the limit still leaves room for ordinary work.
TEST_F(JScriptErrorsTest, AScriptThatTakesTooMuchMemoryEndsAsAScriptError) {
  // Half a gibibyte of text, more than a heap may hold.
  const TScriptErrorInfo error =
      Error("var s = 'x';\nwhile (s.length < 512 * 1024 * 1024) s += s;\nResponse.Write('done');");
  EXPECT_EQ(error.Code, E_OUTOFMEMORY) << error.Description;
  EXPECT_EQ(error.Description, "Not enough storage is available to complete this operation");
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(written, "");
  EXPECT_EQ(Output("var t = 'y'; for (var i = 0; i < 20; ++i) t += t; Response.Write(t.length)"),
            "1048576");
}

// Recursion through native code on a thread with a small stack, as a server's worker may have:
// the stack runs out before Duktape's count of native calls does.
TEST_F(JScriptErrorsTest, DeepRecursionOnASmallStackEndsAsAScriptError) {
  // Both results live outside the lambda, which fills them by reference on the other thread. They
  // may be read only after pthread_join.
  TScriptErrorInfo error;
  std::string next;
  std::function<void()> work = [&] {
    error = Error("function g() { [1].forEach(g); } g();");
    next = Output("Response.Write('fine')");
  };
  // pthread_create takes a plain function pointer, so this lambda captures nothing and gets `work`
  // through the data pointer. `work` must outlive the thread, which the join ensures.
  auto body = [](void* data) -> void* {
    (*static_cast<std::function<void()>*>(data))();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // std::thread offers no way to choose a stack size, hence the pthread calls. The size must be
  // set before the thread is created.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(error.Code, 0x800A1398u) << error.Description;
  EXPECT_EQ(next, "fine");
}

}  // namespace
}  // namespace qs::test
