/*
 * Runs small scripts and compares the text they write through Response.Write with the text
 * expected. Four tests walk a table of program and output pairs and call Output once for each
 * pair. The error handling test calls Run itself and reads the fixture's `written` text, which it
 * empties before each program. Every failure message carries the program, since the rows have no
 * names.
 */
#include "tests/platform/script/vbscript/VBScriptFixture.h"

namespace qs::test {
namespace {

using VBScriptStatementsTest = VBScriptTest;

// The counter's value after a loop is part of the contract: 10 To 1 Step -4 writes 10, 6 and 2 and
// leaves i at -2, the first value past the limit, while 1 To 0 skips the body and leaves i at 1. A
// condition after Loop is tested only once the body has run, so i = 10 becomes 11 although 10 is
// not below 3.
TEST_F(VBScriptStatementsTest, ControlFlow) {
  // In the Select Case row 7 fits both Case 0, 7 and Case 1 To 9, and the final z shows that the
  // first matching Case wins. 12 fits none of them, so it reaches Case Else and writes e.
  const ProgramCase cases[] = {
      {"x = 2\nIf x = 1 Then\n Response.Write \"one\"\nElseIf x = 2 Then\n Response.Write "
       "\"two\"\nElse\n Response.Write \"many\"\nEnd If",
       "two"},
      {"If 1 > 2 Then Response.Write \"a\" Else Response.Write \"b\" : Response.Write \"c\"", "bc"},
      {"If True Then Response.Write \"a\": Response.Write \"b\"\nResponse.Write \"c\"", "abc"},
      {"For Each v In Array(0, 5, 12, 25, 7)\nSelect Case v\nCase 0, 7: Response.Write \"z\"\n"
       "Case 1 To 9: Response.Write \"d\"\nCase Is >= 20: Response.Write \"L\"\nCase Else\n"
       "Response.Write \"e\"\nEnd Select\nNext",
       "zdeLz"},
      {"Select Case \"b\"\nCase \"a\"\nResponse.Write 1\nCase \"b\"\nResponse.Write 2\nEnd Select",
       "2"},
      {"For i = 1 To 3: Response.Write i: Next", "123"},
      {"For i = 10 To 1 Step -4\nResponse.Write i & \",\"\nNext\nResponse.Write i", "10,6,2,-2"},
      {"For i = 1 To 0\nResponse.Write \"never\"\nNext\nResponse.Write i", "1"},
      {"For i = 1 To 5\nIf i = 3 Then Exit For\nResponse.Write i\nNext", "12"},
      {"For i = 1 To 2\nFor j = 1 To 2\nResponse.Write i & j & \" \"\nNext\nNext", "11 12 21 22 "},
      {"i = 0\nDo While i < 3\ni = i + 1\nLoop\nResponse.Write i", "3"},
      {"i = 0\nDo Until i >= 3\ni = i + 1\nLoop\nResponse.Write i", "3"},
      {"i = 10\nDo\ni = i + 1\nLoop While i < 3\nResponse.Write i", "11"},
      {"i = 0\nDo\ni = i + 1\nLoop Until i = 4\nResponse.Write i", "4"},
      {"i = 0\nDo\ni = i + 1\nIf i = 5 Then Exit Do\nLoop\nResponse.Write i", "5"},
      {"i = 0\nWhile i < 4\ni = i + 2\nWend\nResponse.Write i", "4"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Output(c.program), c.output) << c.program;
}

TEST_F(VBScriptStatementsTest, SyntaxOfNamesLiteralsAndOperators) {
  const ProgramCase cases[] = {
      {"DIM Abc: aBC = 4: response.write ABC", "4"},
      {"x = 1 + _\n  2 ' comment\nRem another\nResponse.Write x", "3"},
      {"Response.Write \"a\"\"b\"", "a\"b"},
      {"Response.Write &HFF + &O10", "263"},
      {"Response.Write -2 ^ 2", "-4"},
      {"Response.Write 2 + 3 * 4 - 10 / 4", "11.5"},
      {"Response.Write 7 \\ 2 * 3", "1"},
      {"Response.Write 10 Mod 4 + 1", "3"},
      {"Response.Write 1 + 2 & 3 + 4", "37"},
      {"Response.Write 1 < 2 And 3 > 4 Or Not False", "True"},
      {"Response.Write 1 = 1 Xor 2 = 2", "False"},
      {"Response.Write (1) & \"a\"", "1a"},
      {"Const Greeting = \"hi\", Twice = 2\nResponse.Write Greeting & Twice * 2", "hi4"},
      {"Response.Write Null & \"x\"", "x"},
      {"Response.Write 32767 + 1", "32768"},
      // Built-ins and constants by name, with and without arguments; a variable hides them.
      {"Response.Write Len(\"abc\") & UBound(Array(1, 2)) & Len(vbCrLf) & (Year(Date) > 2000)",
       "312True"},
      {"len = 4: Response.Write len", "4"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Output(c.program), c.output) << c.program;
}

// Twice(3, out) sets b to 6, which reaches the caller's variable `out`, and returns 7, hence 7,6.
// Inside a function its bare name on the left of an assignment sets the result, while Fact(n - 1)
// calls it again.
TEST_F(VBScriptStatementsTest, ProceduresPassByRefUnlessByVal) {
  const ProgramCase cases[] = {
      {"Sub Bump(n)\nn = n + 1\nEnd Sub\nx = 1\nBump x\nCall Bump(x)\nResponse.Write x", "3"},
      {"Sub Bump(ByVal n)\nn = n + 1\nEnd Sub\nx = 1\nBump x\nResponse.Write x", "1"},
      // An expression, a constant or a parenthesised argument is a copy even for ByRef.
      {"Sub Bump(n)\nn = n + 1\nEnd Sub\nx = 1\nBump (x)\nBump x + 0\nResponse.Write x", "1"},
      {"Function Fact(n)\nIf n <= 1 Then\nFact = 1\nElse\nFact = n * Fact(n - 1)\nEnd If\n"
       "End Function\nResponse.Write Fact(10)",
       "3628800"},
      {"Function F()\nF = 1\nExit Function\nF = 2\nEnd Function\nResponse.Write F()", "1"},
      {"Sub S()\nResponse.Write \"a\"\nExit Sub\nResponse.Write \"b\"\nEnd Sub\nS", "a"},
      {"Function Twice(ByVal a, b)\nb = a * 2\nTwice = b + 1\nEnd Function\n"
       "r = Twice(3, out)\nResponse.Write r & \",\" & out",
       "7,6"},
      // A procedure may be called before its text; its locals hide the globals.
      {"x = \"global\"\nShow\nSub Show()\nDim x\nx = \"local\"\nResponse.Write x\nEnd Sub\n"
       "Response.Write x",
       "localglobal"},
      {"Sub Set1()\ng = 5\nEnd Sub\ng = 1\nSet1\nResponse.Write g", "5"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Output(c.program), c.output) << c.program;
}

// The number in Dim is the highest index, not the size: a(2) has elements 0 to 2, and the unset
// middle one writes as empty text. ReDim drops the old values unless Preserve is given, and Erase
// empties a fixed array's elements but leaves them readable.
TEST_F(VBScriptStatementsTest, ArraysAndReDimPreserve) {
  const ProgramCase cases[] = {
      {"Dim a(2)\na(0) = \"x\": a(2) = \"z\"\nFor Each v In a\nResponse.Write v & \".\"\nNext",
       "x..z."},
      {"Dim m(1, 2)\nFor i = 0 To 1\nFor j = 0 To 2\nm(i, j) = i * 10 + j\nNext\nNext\n"
       "Response.Write m(1, 2) & \" \" & m(0, 1)",
       "12 1"},
      {"Dim a()\nReDim a(1)\na(0) = 1: a(1) = 2\nReDim Preserve a(3)\na(3) = 4\n"
       "For Each v In a\nResponse.Write v & \",\"\nNext",
       "1,2,,4,"},
      {"ReDim a(3)\na(3) = 9\nReDim a(3)\nResponse.Write \"[\" & a(3) & \"]\"", "[]"},
      {"ReDim m(1, 1)\nm(1, 0) = \"k\"\nReDim Preserve m(1, 2)\nResponse.Write m(1, 0)", "k"},
      // An array copied by assignment is a value of its own.
      {"Dim a(1)\na(0) = 1\nb = a\nb(0) = 2\nResponse.Write a(0) & b(0)", "12"},
      {"Dim a(1)\na(1) = 7\nErase a\nResponse.Write \"[\" & a(1) & \"]\"", "[]"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Output(c.program), c.output) << c.program;
}

// Resuming goes on after the whole failing statement, so a failed condition in a one-line If skips
// its Then branch as well. Err used as a plain value gives its number, which is why Err & ":"
// starts with 9.
TEST_F(VBScriptStatementsTest, OnErrorResumeNextKeepsTheErrorInErr) {
  const ProgramCase cases[] = {
      {"On Error Resume Next\nx = 1 / 0\nResponse.Write \"after \" & Err.Number & \" \" & "
       "Err.Description\nErr.Clear\nResponse.Write \"|\" & Err.Number & Err.Description",
       "after 11 Division by zero|0"},
      {"On Error Resume Next\nErr.Raise 1000, \"Mine\", \"custom\"\nResponse.Write Err.Number & "
       "Err.Source & Err.Description",
       "1000Minecustom"},
      {"On Error Resume Next\nErr.Raise 9\nResponse.Write Err & \":\" & Err.Description",
       "9:Subscript out of range"},
      // The error leaves the procedure that has no handler; its caller resumes after the call.
      {"Sub Inner()\nResponse.Write \"a\"\nx = 1 / 0\nResponse.Write \"b\"\nEnd Sub\n"
       "On Error Resume Next\nInner\nResponse.Write \"c\" & Err.Number",
       "ac11"},
      {"On Error Resume Next\nIf 1 / 0 Then Response.Write \"x\"\nResponse.Write \"y\"", "y"},
      // GoTo 0 clears Err and lets errors stop the run again (the last Write is never reached).
      {"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nResponse.Write Err.Number\ny = 1 / 0\n"
       "Response.Write \"not\"",
       "0"},
  };
  // The last program stops on an error it does not handle, so the loop judges a run only by the
  // text written up to that point.
  for (const ProgramCase& c : cases) {
    // The cases share one fixture object, so what one program left behind must not count for the
    // next.
    site.errors.clear();
    written.clear();
    Run(c.program);
    EXPECT_EQ(written, c.output) << c.program;
  }
}

}  // namespace
}  // namespace qs::test
