/*
 * Runs whole programs through the script engine and looks at what they write, what they ask of
 * automation objects and how they fail. Output yields the text a program wrote through
 * Response.Write, and Error yields the error it ended with; both leave the written text in the
 * fixture for a later check. Programs reach the test's fake object as Obj, so its members must be
 * set up before the run. Lines and columns of errors count from zero, and the language's own
 * errors carry their number in the low part of 0x800A0000. The last tests check that runs stay
 * apart, in sequence and on two threads.
 */
#include <thread>

#include "tests/platform/script/vbscript/VBScriptFixture.h"

namespace qs::test {
namespace {

using VBScriptEngineTest = VBScriptTest;

TEST_F(VBScriptEngineTest, MembersAreReadWrittenAndCalledThroughAutomation) {
  obj->Property("Name", "first").Method("Add", OleVariant(int32_t{42}));
  obj->Default([](uint16_t flags, std::span<OleVariant> args, OleVariant& result) {
    // Only a read with exactly one argument is served, so Obj("a") proves that the engine sends
    // both the property-get flag and the argument.
    if ((flags & DISPATCH_PROPERTYGET) == 0 || args.size() != 1) return DISP_E_BADPARAMCOUNT;
    result = OleVariant("item " + vbscript::ToVBString(args[0]));
    return S_OK;
  });
  EXPECT_EQ(Output("Obj.Name = \"second\"\nResponse.Write Obj.Name\n"
                   "Obj.Add 1, \"two\"\nResponse.Write Obj.Add(3)\nResponse.Write Obj(\"a\")"),
            "second42item a");
  ASSERT_EQ(obj->puts.size(), 1u);
  EXPECT_EQ(obj->puts[0].Text(), "second");
  // The two records are the statement with two arguments and the call with one. Reading the
  // default item is not among them.
  ASSERT_EQ(obj->calls.size(), 2u);
  ASSERT_EQ(obj->calls[0].size(), 2u);
  EXPECT_EQ(obj->calls[0][1].Text(), "two");
  EXPECT_EQ(obj->calls[1][0].IntegerPart(), 3);
}

// A property without parameters, given arguments, is read and its default item taken.
TEST_F(VBScriptEngineTest, ArgumentsOfAPropertyGoToItsValuesDefaultItem) {
  FakePtr fields = MakeDispatch<FakeObject>();
  fields->Default([](uint16_t, std::span<OleVariant> args, OleVariant& result) {
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    result = OleVariant("value of " + vbscript::ToVBString(args[0]));
    return S_OK;
  });
  // Builds a handler that keeps its own copy of the value and refuses arguments, so an argument in
  // the program can only be meant for the value it returns.
  auto noParameters = [](OleVariant value) {
    return [value](uint16_t, std::span<OleVariant> args, OleVariant& result) {
      if (!args.empty()) return DISP_E_BADPARAMCOUNT;
      result = value;
      return S_OK;
    };
  };
  OleVariant list = OleVariant::Array({{0, 2}});
  list.Unshare().Elements[1] = OleVariant("second");
  obj->Member("QueryFields", TMemberKind::mkProperty, noParameters(OleVariant(DispatchPtr(fields))))
      .Member("List", TMemberKind::mkProperty, noParameters(list))
      .Member("Count", TMemberKind::mkProperty, noParameters(OleVariant(int32_t{3})));
  EXPECT_EQ(Output("Response.Write Obj.QueryFields(\"a\") & \",\" & Obj.List(1)"),
            "value of a,second");
  // Count yields the number 3, which has no items to index, so the argument is reported as error
  // 450, a wrong number of arguments.
  EXPECT_EQ(Error("x = Obj.Count(1)").Code, 0x800A01C2u);
  fields->Clear();
}

TEST_F(VBScriptEngineTest, ObjectsNeedSetAndCompareWithIs) {
  FakePtr child = MakeDispatch<FakeObject>();
  child->Property("Value", OleVariant(int32_t{7}));
  obj->Property("Child", OleVariant(DispatchPtr(child)));
  // Is compares identity, and both reads of Obj.Child hand out the same child, hence True. After
  // Set to Nothing the variable still takes part in Is.
  EXPECT_EQ(Output("Set c = Obj.Child\nResponse.Write c.Value\n"
                   "Response.Write c Is Obj.Child\nResponse.Write c Is Nothing\n"
                   "Set c = Nothing\nResponse.Write c Is Nothing"),
            "7TrueFalseTrue");
  EXPECT_EQ(Error("Set c = 1").Code, 0x800A0000u | 424);
  // A member used through Nothing gives 424, unlike a null object used as an operand of BinaryOp,
  // which gives 91.
  EXPECT_EQ(Error("Set c = Nothing\nResponse.Write c.Value").Code, 0x800A0000u | 424);
  child->Clear();
}

TEST_F(VBScriptEngineTest, ForEachWalksAnEnumerableObject) {
  obj->Items({OleVariant("a"), OleVariant(int32_t{2}), OleVariant("c")});
  EXPECT_EQ(Output("For Each item In Obj\nResponse.Write item & \";\"\nNext"), "a;2;c;");
  // Neither an object without items nor a plain number can be walked, and both give the same error
  // 451.
  EXPECT_EQ(Error("For Each item In Response\nNext").Code, 0x800A0000u | 451);
  EXPECT_EQ(Error("For Each item In 5\nNext").Code, 0x800A0000u | 451);
}

TEST_F(VBScriptEngineTest, NamedItemsAreAskedForWhenFirstUsed) {
  Output("Response.Write 1\nResponse.Write 2");
  // Response is used twice but asked for once, under its upper-case name, and the unused Obj is
  // not asked for at all.
  EXPECT_EQ(site.asked, std::vector<std::string>{"RESPONSE"});
}

TEST_F(VBScriptEngineTest, CompileErrorsNameTheirNumberAndPlace) {
  struct Case {
    const char* program;
    uint32_t number;
    const char* description;
    int line;
    int column;
    const char* lineText;
  };
  // The place is where the parser found something other than what it needed. For a missing End
  // that is the end of the last line: column 16 is just past the 16 characters of Response.Write
  // 1. For the wrong loop end it is the start of Wend.
  const Case cases[] = {
      {"x = 1\nIf x Then\nResponse.Write 1", 1014, "Expected 'End'", 2, 16, "Response.Write 1"},
      {"x = (1 + 2", 1006, "Expected ')'", 0, 10, "x = (1 + 2"},
      {"If x Response.Write 1", 1017, "Expected 'Then'", 0, 5, "If x Response.Write 1"},
      {"For i = 1\nNext", 1013, "Expected 'To'", 0, 9, "For i = 1"},
      {"x = \nResponse.Write 1", 1023, "Expected expression", 0, 4, "x = "},
      {"Do\nx = 1\nWend", 1019, "Expected 'Loop'", 2, 0, "Wend"},
      {"x = 1\nExit For", 1039, "Invalid 'exit' statement", 1, 5, "Exit For"},
      {"Sub A()\nEnd Sub\nSub A()\nEnd Sub", 1041, "Name redefined", 2, 0, "Sub A()"},
      {"x = 1 2", 1025, "Expected end of statement", 0, 6, "x = 1 2"},
      {"x = \"abc", 1033, "Unterminated string constant", 0, 4, "x = \"abc"},
      {"Select Case 1\nCase Is (2)\nEnd Select", 1002, "Syntax error", 1, 8, "Case Is (2)"},
      {"x = 1\nOption Explicit", 1042, "Must be first statement on the line", 1, 0,
       "Option Explicit"},
  };
  for (const Case& c : cases) {
    const TScriptErrorInfo error = Error(c.program);
    EXPECT_EQ(error.Code, 0x800A0000u | c.number) << c.program;
    EXPECT_EQ(error.Source, "VBScript compilation error") << c.program;
    EXPECT_EQ(error.Description, c.description) << c.program;
    EXPECT_EQ(error.Line, c.line) << c.program;
    EXPECT_EQ(error.CharPosition, c.column) << c.program;
    EXPECT_EQ(error.LineText, c.lineText) << c.program;
  }
  // A compilation error runs nothing of the program.
  Error("Response.Write 1\nx = (");
  EXPECT_EQ(written, "");
}

// Nesting deep enough to use up the native stack is refused when parsing.
TEST_F(VBScriptEngineTest, DeepNestingIsASyntaxError) {
  auto repeat = [](std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  // The programs nest in different ways: brackets, a long sum, calls within calls, repeated signs
  // and blocks. The sum has no brackets, yet its 50000 additions are refused as well.
  const std::string programs[] = {
      "x = " + repeat("(", 5000) + "1" + repeat(")", 5000),   "x = 1" + repeat(" + 1", 50000),
      "x = " + repeat("f(", 300) + "1" + repeat(")", 300),    "x = " + repeat("-", 5000) + "1",
      repeat("If 1 Then\n", 5000) + repeat("End If\n", 5000),
  };
  for (const std::string& program : programs) {
    EXPECT_EQ(Error(program).Code, 0x800A0000u | 1002) << program.substr(0, 40);
  }
  // The limit must leave room for ordinary long expressions: 1 plus 500 further ones is accepted
  // and gives 501.
  EXPECT_EQ(Output("Response.Write 1" + repeat(" + 1", 500)), "501");
}

TEST_F(VBScriptEngineTest, RuntimeErrorsStopTheRunWithTheirNumberAndStatement) {
  obj->Member("Fails", TMemberKind::mkMethod,
              [](uint16_t, std::span<OleVariant>, OleVariant&) { return DISP_E_EXCEPTION; });
  struct Case {
    const char* program;
    uint32_t code;
    const char* description;
    int line;
    int column;
  };
  // The column is that of the failing statement, not of the operand: the indented b = 2 is
  // reported at column 2. Errors inside a procedure are placed there and not at the outer call, as
  // with Down and Inner. The sum in Inner shows that the right operand is evaluated although the
  // left is Null, since Null alone would raise nothing. The array of 70001 by 70001 elements has
  // more than 32 bits can count and must still end as out of memory.
  const Case cases[] = {
      {"Option Explicit\nDim a\na = 1\n  b = 2", 0x800A01F4, "Variable is undefined: 'B'", 3, 2},
      {"Dim a(2)\nResponse.Write a(3)", 0x800A0009, "Subscript out of range", 1, 0},
      {"Dim m(1, 1)\nm(0) = 1", 0x800A0009, "Subscript out of range", 1, 0},
      {"x = 1 / 0", 0x800A000B, "Division by zero", 0, 0},
      {"x = 1 + \"a\"", 0x800A000D, "Type mismatch", 0, 0},
      {"x = 5\nx.Value = 1", 0x800A01A8, "Object required", 1, 0},
      {"Obj.Missing 1", 0x800A01B6, "Object doesn't support this property or method", 0, 0},
      {"Response.Write 1, 2", 0x800A01C2,
       "Wrong number of arguments or invalid property assignment", 0, 0},
      {"Response.Write 1\nObj.Fails", DISP_E_EXCEPTION, "The member failed", 1, 0},
      {"Sub Down(n)\nDown n + 1\nEnd Sub\nDown 1", 0x800A001C, "Out of stack space", 1, 0},
      {"Sub F(a)\nEnd Sub\nF 1, 2", 0x800A01C2,
       "Wrong number of arguments or invalid property assignment", 2, 0},
      {"Err.Raise 5000, \"Src\", \"own text\"", 0x800A1388, "own text", 0, 0},
      {"ReDim a(4000000)", 0x800A0007, "Out of memory", 0, 0},
      {"Dim a(1)\nReDim Preserve a(70000, 70000)", 0x800A0007, "Out of memory", 1, 0},
      {"Sub Inner()\n  x = Null + Nope(1)\nEnd Sub\nInner", 0x800A000D, "Type mismatch", 1, 2},
  };
  for (const Case& c : cases) {
    const TScriptErrorInfo error = Error(c.program);
    EXPECT_EQ(error.Code, c.code) << c.program;
    EXPECT_EQ(error.Source, "VBScript runtime error") << c.program;
    EXPECT_EQ(error.Description, c.description) << c.program;
    EXPECT_EQ(error.Line, c.line) << c.program;
    EXPECT_EQ(error.CharPosition, c.column) << c.program;
  }
  // An exception of the system's code under a statement is a run-time error of its own.
  obj->Member(
      "Throws", TMemberKind::mkMethod,
      [](uint16_t, std::span<OleVariant>, OleVariant&) -> HResult { throw Exception("boom"); });
  const TScriptErrorInfo thrown = Error("Response.Write 1\n  Obj.Throws");
  EXPECT_EQ(thrown.Code, E_FAIL);
  EXPECT_EQ(thrown.Description, "boom");
  EXPECT_EQ(thrown.Line, 1);
  // On Error Resume Next covers a C++ exception too: the script goes on and finds the exception's
  // message in Err.
  EXPECT_EQ(Output("On Error Resume Next\nObj.Throws\nResponse.Write Err.Description"), "boom");
  // The run stops at the error.
  Error("Response.Write \"a\"\nx = 1 / 0\nResponse.Write \"b\"");
  // Only the text of the last program is left, although earlier ones wrote as well, so each check
  // sees its own run.
  EXPECT_EQ(written, "a");
}

TEST_F(VBScriptEngineTest, TheTimeOutStopsLoopsAndRecursionAndTheNextRunStartsAfresh) {
  SetScriptTimeout(std::chrono::milliseconds(100));
  // The second and third programs turn on error skipping, which must not swallow the time-out. In
  // the third the time goes mostly into a procedure called over and over, so the stop has to pass
  // through the caller that skips errors.
  for (const char* program :
       {"Do\nLoop", "On Error Resume Next\nWhile True\nWend",
        "Sub Spin()\nFor i = 1 To 10000000\nNext\nEnd Sub\nOn Error Resume Next\nDo: Spin: Loop"}) {
    const TScriptErrorInfo error = Error(program);
    // A time-out is reported as E_ABORT and not as one of the language's numbered errors.
    EXPECT_EQ(error.Code, E_ABORT) << program;
    EXPECT_EQ(error.Source, "VBScript runtime error");
    EXPECT_EQ(error.Description,
              "The script ran longer than the time-out of 100 ms and was stopped");
  }
  EXPECT_EQ(Output("Response.Write \"next\""), "next");
}

TEST_F(VBScriptEngineTest, NothingOfARunIsSeenByTheNext) {
  // Leaves behind one of each thing a run could leak: Option Explicit, a variable, a constant, a
  // procedure and the error-skipping mode.
  Output(
      "Option Explicit\nDim kept: kept = 5\nConst c = 1\nSub Helper()\nEnd Sub\n"
      "On Error Resume Next");
  EXPECT_EQ(Error("Option Explicit\nResponse.Write kept").Code, 0x800A01F4u);
  // Redefining c works because the old constant is gone, and the undeclared kept is accepted
  // because Option Explicit is gone too. It reads as Empty, which joins as no text.
  EXPECT_EQ(Output("Const c = 2\nResponse.Write c & \"[\" & kept & \"]\""), "2[]");
  EXPECT_EQ(Error("Helper").Code, 0x800A000Du);
  // The error surfaces only if the earlier On Error Resume Next no longer holds.
  EXPECT_EQ(Error("x = 1 / 0").Code, 0x800A000Bu);
}

TEST_F(VBScriptEngineTest, TwoThreadsRunAtOnce) {
  // Each thread has its own writer, site and engines, so whatever the two runs still share lies
  // within the engine's code. The writer's handler refers to the local text, which therefore has
  // to live as long as the handler is used.
  auto worker = [](int id, std::string& out, size_t& errors) {
    FakePtr writer = MakeDispatch<FakeObject>();
    std::string text;
    writer->Member("Write", TMemberKind::mkMethod,
                   [&text](uint16_t, std::span<OleVariant> args, OleVariant&) {
                     text += vbscript::ToVBString(args[0]);
                     return S_OK;
                   });
    RecordingSite ownSite;
    ownSite.Add("Response", writer);
    for (int run = 0; run < 100; ++run) {
      HResult failure = S_OK;
      auto engine = CreateScriptEngine("VBScript", failure);
      engine->SetScriptSite(&ownSite);
      engine->AddNamedItem("Response");
      text.clear();
      // The numbers 1 to 100 add up to 5050, and adding the id gives each thread a different
      // result, 5051 or 5052, so mixed-up state would show.
      engine->Run("total = 0\nFor i = 1 To 100: total = total + i: Next\nResponse.Write total + " +
                  std::to_string(id));
      // Keeps only the last run's text, whereas the error count taken after the loop covers all
      // 100 runs.
      out = text;
    }
    errors = ownSite.errors.size();
    writer->Clear();
  };
  std::string first;
  std::string second;
  size_t firstErrors = 0;
  size_t secondErrors = 0;
  // std::thread copies its arguments, so std::ref is needed for the results to reach these
  // variables. They are read only after both joins.
  std::thread a(worker, 1, std::ref(first), std::ref(firstErrors));
  std::thread b(worker, 2, std::ref(second), std::ref(secondErrors));
  a.join();
  b.join();
  EXPECT_EQ(first, "5051");
  EXPECT_EQ(second, "5052");
  EXPECT_EQ(firstErrors + secondErrors, 0u);
}

}  // namespace
}  // namespace qs::test
