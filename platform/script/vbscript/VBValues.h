// VBScript's values: run-time errors, the operators with the language's coercion rules, the
// conversions, the built-in functions and the named constants, all over OleVariant.
//
//   OleVariant sum = BinaryOp(VBOp::Add, OleVariant::Smallint(32767), OleVariant::Smallint(1));
//   sum.Type();                                  // vtInteger (Long): Integer overflowed
//   const VBBuiltin* len = FindBuiltin("LEN");   // letter case ignored
//
// VBScript's Integer is vtSmallint, its Long vtInteger.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/script/OleVariant.h"

namespace qs::vbscript {

// A VBScript run-time error: its number (13 type mismatch, 6 overflow, 9 subscript out of
// range, 11 division by zero, 94 invalid use of Null, 424 object required, 438 object doesn't
// support this property or method, 5 invalid procedure call or argument, ...) and its
// description, VBScript's own text.
class EVBRuntimeError : public Exception {
 public:
  EVBRuntimeError(int number, std::string description);
  int Number() const;
  const char* ClassName() const noexcept override { return "EVBRuntimeError"; }

 private:
  int number_;
};
// The standard description of a run-time error number ("Unknown runtime error" if none).
const char* RuntimeErrorDescription(int number);
[[noreturn]] void RaiseRuntime(int number);  // with the standard description of that number

enum class VBOp {
  Add,
  Sub,
  Mul,
  Div,
  IntDiv,
  Mod,
  Pow,
  Concat,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  And,
  Or,
  Xor,
  Eqv,
  Imp
};
// The operator on two values with VBScript's rules (numeric subtype promotion and overflow to
// Long/Double, string/number comparison, Null propagation, "+" on two strings concatenates,
// objects compared/used through their default member). Raises EVBRuntimeError.
OleVariant BinaryOp(VBOp op, const OleVariant& left, const OleVariant& right);
OleVariant Negate(const OleVariant& value);
OleVariant Not(const OleVariant& value);
// Conditions (If, While, ...): Null raises 94; strings convert ("True", numbers).
bool ToCondition(const OleVariant& value);
// Conversions as CStr / CDbl / CLng / CInt... with VBScript's errors.
std::string ToVBString(const OleVariant& value);
double ToVBDouble(const OleVariant& value);
int32_t ToVBLong(const OleVariant& value);
int16_t ToVBInteger(const OleVariant& value);
uint8_t ToVBByte(const OleVariant& value);
float ToVBSingle(const OleVariant& value);
Currency ToVBCurrency(const OleVariant& value);
bool ToVBBoolean(const OleVariant& value);
TDateTime ToVBDate(const OleVariant& value);
// The value an object stands for: its default member read (DISPID_VALUE); other values as they
// are. Nothing raises 91, an object without a default member 438.
OleVariant DefaultValue(const OleVariant& value);
// Rounds half to even, as VBScript's integer conversions do.
double RoundHalfEven(double value);
// A string read as a number as VBScript reads it (blanks around, sign, decimals, exponent,
// &H and &O prefixes); false when it is none.
bool ParseVBNumber(std::string_view text, double& number);
// A string read as a date (m/d/yyyy, yyyy-mm-dd, month names, with or without a time of day,
// or a time of day alone); false when it is none.
bool ParseVBDate(std::string_view text, TDateTime& date);

// Built-in functions: arguments already evaluated (ByVal), in call order; MaxArgs -1 takes any
// number. A left-out optional argument may be passed as the error value DISP_E_PARAMNOTFOUND.
using VBBuiltinFn = OleVariant (*)(std::span<OleVariant> args);
struct VBBuiltin {
  std::string_view Name;
  int MinArgs;
  int MaxArgs;
  VBBuiltinFn Fn;
};
const VBBuiltin* FindBuiltin(std::string_view name);  // letter case ignored; nullptr if none
bool FindConstant(std::string_view name, OleVariant& value);  // vbCrLf, vbTextCompare, ...

}  // namespace qs::vbscript
