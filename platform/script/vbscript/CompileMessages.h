// The VBScript engine's own texts: its compilation errors and the names of its kinds of error.
#pragma once

namespace qs::msg::vbscript {

inline constexpr const char* kCompilationError = "VBScript compilation error";
// The source Err reports for an error that named none: Err.Raise without a source uses it, and so
// does the interpreter when it passes over an error of its own.
inline constexpr const char* kRuntimeError = "VBScript runtime error";

// Compilation errors: number and description.
struct CompileError {
  // No two constants below share a number, so the number alone tells the errors apart.
  int Number;
  // Points to a string literal in each constant below, so it stays valid for the whole process and
  // is not freed.
  const char* Description;
};
inline constexpr CompileError kSyntaxError{1002, "Syntax error"};
inline constexpr CompileError kExpectedRightParen{1006, "Expected ')'"};
inline constexpr CompileError kExpectedIdentifier{1010, "Expected identifier"};
inline constexpr CompileError kExpectedEqual{1011, "Expected '='"};
inline constexpr CompileError kExpectedIf{1012, "Expected 'If'"};
inline constexpr CompileError kExpectedTo{1013, "Expected 'To'"};
inline constexpr CompileError kExpectedEnd{1014, "Expected 'End'"};
inline constexpr CompileError kExpectedFunction{1015, "Expected 'Function'"};
inline constexpr CompileError kExpectedSub{1016, "Expected 'Sub'"};
inline constexpr CompileError kExpectedThen{1017, "Expected 'Then'"};
inline constexpr CompileError kExpectedWend{1018, "Expected 'Wend'"};
inline constexpr CompileError kExpectedLoop{1019, "Expected 'Loop'"};
inline constexpr CompileError kExpectedNext{1020, "Expected 'Next'"};
inline constexpr CompileError kExpectedCase{1021, "Expected 'Case'"};
inline constexpr CompileError kExpectedSelect{1022, "Expected 'Select'"};
inline constexpr CompileError kExpectedExpression{1023, "Expected expression"};
inline constexpr CompileError kExpectedStatement{1024, "Expected statement"};
inline constexpr CompileError kExpectedEndOfStatement{1025, "Expected end of statement"};
inline constexpr CompileError kExpectedInteger{1026, "Expected integer constant"};
// A Do or a Loop may stand alone in VBScript, which is why the end of the statement is among the
// choices.
inline constexpr CompileError kExpectedWhileOrUntil{
    1028, "Expected 'While', 'Until' or end of statement"};
// From here on the entries do not follow the order of their numbers, so look through the whole
// list before adding one.
inline constexpr CompileError kUnterminatedString{1033, "Unterminated string constant"};
inline constexpr CompileError kInvalidCharacter{1032, "Invalid character"};
inline constexpr CompileError kInvalidNumber{1031, "Invalid number"};
inline constexpr CompileError kExpectedIn{1046, "Expected 'In'"};
inline constexpr CompileError kInvalidExit{1039, "Invalid 'exit' statement"};
// At run time a repeated Dim raises nothing, as the interpreter's Declare returns the existing
// variable.
inline constexpr CompileError kNameRedefined{1041, "Name redefined"};
inline constexpr CompileError kMustBeFirstStatement{1042, "Must be first statement on the line"};
inline constexpr CompileError kExpectedLiteral{1045, "Expected literal constant"};

}  // namespace qs::msg::vbscript
