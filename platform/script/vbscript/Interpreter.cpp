/*
 * Runs a parsed program by walking its tree: ExecBlock takes the statements in turn, Exec acts on
 * each and Evaluate computes the expressions under them. A Flow value tells the enclosing blocks
 * of an Exit, while errors and the time-out travel as exceptions. ExecBlock notes the place of the
 * innermost failing statement and either hands the error to Err or lets it go on to Run, which
 * turns it into an ERunFailure. Variables live in the global scope and in one scope for each
 * procedure call, with scope_ pointing to the current one.
 */
#include "platform/script/vbscript/Interpreter.h"

#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/Messages.h"
#include "platform/script/OleVariant.h"
#include "platform/script/vbscript/CompileMessages.h"
#include "platform/script/vbscript/ErrObject.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {

namespace {

// Run-time error numbers the evaluator raises itself.
enum : int {
  kOverflowError = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kTypeMismatch = 13,
  kOutOfStack = 28,
  kObjectVariableNotSet = 91,
  kObjectRequired = 424,
  kNoSuchMember = 438,
  kWrongArgumentCount = 450,
  kNotACollection = 451,
  kUndefinedVariable = 500,
  kIllegalAssignment = 501,
};

// How deep procedures may call each other, for the native stack.
constexpr int kMaxCallDepth = 250;
// The most memory the elements of one array may take.
constexpr uint64_t kMaxArrayBytes = uint64_t{256} << 20;

// The time-out: not an error a script can pass over.
struct ETimedOut {};

// How a statement ends its block.
enum class Flow { kNext, kExitFor, kExitDo, kExitProcedure };

// One level of variables: Names finds them, and Storage owns those declared here.
struct Scope {
  // The variables by upper-case name; a ByRef parameter points to its caller's variable.
  std::unordered_map<std::string, OleVariant*> Names;
  // A deque, because Names and ByRef parameters hold pointers to its elements, and adding at the
  // end of a deque does not move them.
  std::deque<OleVariant> Storage;
  std::unordered_set<std::string> Constants;
  // Belongs to the scope, so that a procedure starts without On Error Resume Next whatever its
  // caller has set, and the caller's setting counts again after the return.
  bool ResumeNext = false;

  OleVariant* Find(const std::string& name) {
    const auto found = Names.find(name);
    return found == Names.end() ? nullptr : found->second;
  }
  OleVariant& Declare(const std::string& name) {
    // A second declaration returns the variable with its value, so that a Dim without bounds run
    // again in a loop does not reset it.
    if (OleVariant* existing = Find(name)) return *existing;
    OleVariant& slot = Storage.emplace_back();
    Names.emplace(name, &slot);
    return slot;
  }
};

VBOp BinaryOperator(const std::string& name) {
  static const std::unordered_map<std::string, VBOp> kOperators = {
      {"+", VBOp::Add},     {"-", VBOp::Sub},   {"*", VBOp::Mul},   {"/", VBOp::Div},
      {"\\", VBOp::IntDiv}, {"MOD", VBOp::Mod}, {"^", VBOp::Pow},   {"&", VBOp::Concat},
      {"=", VBOp::Eq},      {"<>", VBOp::Ne},   {"<", VBOp::Lt},    {">", VBOp::Gt},
      {"<=", VBOp::Le},     {">=", VBOp::Ge},   {"AND", VBOp::And}, {"OR", VBOp::Or},
      {"XOR", VBOp::Xor},   {"EQV", VBOp::Eqv}, {"IMP", VBOp::Imp}};
  // The word operators are listed in upper case only, and at throws std::out_of_range for a name
  // that is not in the table.
  return kOperators.at(name);
}

// An automation failure as the run-time error VBScript reports for it.
[[noreturn]] void RaiseAutomation(HResult result, const TExcepInfo& info) {
  switch (result) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
      RaiseRuntime(kNoSuchMember);
    case DISP_E_BADPARAMCOUNT:
      RaiseRuntime(kWrongArgumentCount);
    case DISP_E_TYPEMISMATCH:
      RaiseRuntime(kTypeMismatch);
    case DISP_E_OVERFLOW:
      RaiseRuntime(kOverflowError);
    case DISP_E_BADINDEX:
      RaiseRuntime(kSubscriptOutOfRange);
    case DISP_E_EXCEPTION: {
      const HResult code = info.SCode != 0 ? info.SCode : result;
      throw EVBRuntimeError(static_cast<int32_t>(code),
                            info.Description.empty() ? ResultText(code) : info.Description);
    }
    default:
      throw EVBRuntimeError(static_cast<int32_t>(result), ResultText(result));
  }
}

}  // namespace

// Meant for one Run: the deadline counts from the constructor, and the globals and Err keep their
// values afterwards.
class Interpreter {
 public:
  Interpreter(const Program& program, IScriptSite* site, const std::vector<std::string>& names,
              std::chrono::milliseconds timeout)
      : program_(program), site_(site), err_(MakeDispatch<ErrObject>()) {
    // Only the names are entered here; NamedItem asks the site for an object when the script first
    // uses it.
    for (const std::string& name : names) namedItems_.emplace(UpperCase(name), DispatchPtr());
    // The map points into the program, which has to outlive the interpreter. Of two procedures
    // with one name the later wins.
    for (const auto& procedure : program.Procedures) procedures_[procedure->Name] = procedure.get();
    if (timeout.count() > 0) deadline_ = std::chrono::steady_clock::now() + timeout;
  }

  void Run() {
    try {
      ExecBlock(program_.Body);
    } catch (const ETimedOut&) {
      throw ERunFailure{E_ABORT, "", failureAt_};
    } catch (const EVBRuntimeError& error) {
      const int32_t number = error.Number();
      // A positive number such as 13 becomes 0x800A000D. Any other is taken for an HResult
      // already, as RaiseAutomation stores them, and keeps its bits.
      const HResult code = number > 0 ? 0x800A0000u | static_cast<uint32_t>(number & 0xFFFF)
                                      : static_cast<HResult>(number);
      throw ERunFailure{code, error.Message(), failureAt_};
    }
  }

 private:
  // Statements.
  Flow ExecBlock(const Block& block) {
    for (const StmtPtr& statement : block) {
      Flow flow;
      try {
        flow = ExecGuarded(*statement);
      } catch (const EVBRuntimeError& error) {
        // By now scope_ is the scope of this block again, even for an error out of a called
        // procedure, because its Restore ran while the exception unwound.
        if (!scope_->ResumeNext) {
          // The first block to see the error is the innermost one; the flag keeps the outer blocks
          // from replacing the place with that of their own statement.
          if (!failurePlaced_) failureAt_ = statement->At;
          failurePlaced_ = true;
          throw;
        }
        // A called procedure may already have placed this error. Without the reset the next error
        // would be reported at the old place.
        failurePlaced_ = false;
        const auto* raised = dynamic_cast<const ERaisedError*>(&error);
        err_->Set(error.Number(),
                  raised != nullptr ? raised->Source() : msg::vbscript::kRuntimeError,
                  error.Message());
        // The run goes on with the next statement of this block; if the error came out of a
        // procedure called here, the rest of that procedure is skipped.
        continue;
      } catch (const ETimedOut&) {
        if (!failurePlaced_) failureAt_ = statement->At;
        failurePlaced_ = true;
        throw;
      }
      if (flow != Flow::kNext) return flow;
    }
    return Flow::kNext;
  }

  // Other failures of the system's code under a statement (an object's conversion error,
  // memory) are run-time errors of the script too.
  Flow ExecGuarded(const Stmt& s) {
    try {
      return Exec(s);
    } catch (const EVBRuntimeError&) {
      throw;
    } catch (const Exception& error) {
      // E_FAIL is negative as an int32_t, so Run passes it on as the HResult it is.
      throw EVBRuntimeError(static_cast<int32_t>(E_FAIL), error.Message());
    } catch (const std::bad_alloc&) {
      RaiseRuntime(kOutOfMemory);
    }
  }

  // The clock is read only where this is called: on each pass of a loop, at a procedure call and
  // in Invoke. A long call into an object is not interrupted; the time-out shows at the next
  // check.
  void CheckTime() {
    if (deadline_ && std::chrono::steady_clock::now() > *deadline_) throw ETimedOut{};
  }

  Flow Exec(const Stmt& s) {
    switch (s.Kind) {
      case StmtKind::kDim:
        for (const Declared& declared : s.Names) {
          OleVariant& slot = scope_->Declare(declared.Name);
          if (!declared.Bounds.empty()) slot = NewArray(declared.Bounds);
        }
        return Flow::kNext;
      case StmtKind::kReDim:
        for (const Declared& declared : s.Names) ReDim(declared, s.Preserve);
        return Flow::kNext;
      case StmtKind::kConst:
        for (size_t i = 0; i < s.Names.size(); ++i) {
          const std::string& name = s.Names[i].Name;
          if (scope_->Constants.contains(name)) RaiseRuntime(kIllegalAssignment);
          // Declare makes the constant in the current scope, where SetVariable would look up a
          // name not yet declared here among the globals and write to that one.
          scope_->Declare(name) = Eval(*s.Values[i]);
          scope_->Constants.insert(name);
        }
        return Flow::kNext;
      case StmtKind::kAssign:
        // Set stores the object itself, a plain assignment what DefaultValue makes of the value.
        // Either way the value is computed before Assign computes any indexes of the target.
        Assign(*s.Target, s.IsSet ? EvalObject(*s.Value) : DefaultValue(Eval(*s.Value)), s.IsSet);
        return Flow::kNext;
      case StmtKind::kCall:
        Evaluate(*s.Target, false);
        return Flow::kNext;
      case StmtKind::kIf:
        for (size_t i = 0; i < s.Conditions.size(); ++i) {
          if (ToCondition(Eval(*s.Conditions[i]))) return ExecBlock(s.Blocks[i]);
        }
        return ExecBlock(s.Else);
      case StmtKind::kSelect:
        return ExecSelect(s);
      case StmtKind::kFor:
        return ExecFor(s);
      case StmtKind::kForEach:
        return ExecForEach(s);
      case StmtKind::kDo:
        return ExecDo(s);
      case StmtKind::kExit:
        if (s.Name == "FOR") return Flow::kExitFor;
        if (s.Name == "DO") return Flow::kExitDo;
        return Flow::kExitProcedure;
      case StmtKind::kOnErrorResume:
        scope_->ResumeNext = true;
        err_->Clear();
        return Flow::kNext;
      case StmtKind::kOnErrorGoto0:
        scope_->ResumeNext = false;
        err_->Clear();
        return Flow::kNext;
      case StmtKind::kErase:
        for (const Declared& declared : s.Names) {
          OleVariant& slot = Variable(declared.Name);
          if (!slot.IsArray()) RaiseRuntime(kTypeMismatch);
          // The bounds stay and only the elements are emptied. Unshare comes first, so that
          // another holder of the same array, such as a running For Each, keeps its elements.
          for (OleVariant& element : slot.Unshare().Elements) element = OleVariant();
        }
        return Flow::kNext;
    }
    return Flow::kNext;
  }

  Flow ExecSelect(const Stmt& s) {
    const OleVariant value = DefaultValue(Eval(*s.Value));
    for (const CaseClause& clause : s.Cases) {
      // A clause without tests is Case Else and matches at once. The first clause that matches
      // wins, and later tests are not computed.
      bool matched = clause.Tests.empty();
      for (const CaseClause::Test& test : clause.Tests) {
        if (matched) break;
        if (!test.Is.empty()) {
          matched = ToCondition(BinaryOp(BinaryOperator(test.Is), value, Eval(*test.Low)));
        } else if (test.High) {
          matched = ToCondition(BinaryOp(VBOp::Ge, value, Eval(*test.Low))) &&
                    ToCondition(BinaryOp(VBOp::Le, value, Eval(*test.High)));
        } else {
          const OleVariant low = Eval(*test.Low);
          const OleVariant equal = BinaryOp(VBOp::Eq, value, low);
          // A comparison with Null gives Null, which is no match here and must not reach
          // ToCondition.
          matched = !equal.IsNull() && ToCondition(equal);
        }
      }
      if (matched) return ExecBlock(clause.Body);
    }
    return Flow::kNext;
  }

  Flow ExecFor(const Stmt& s) {
    // Start, limit and step are computed once, before the first pass, so the body cannot change
    // them through the variables they came from.
    const OleVariant start = DefaultValue(Eval(*s.Value));
    const OleVariant limit = DefaultValue(Eval(*s.Limit));
    const OleVariant step = s.StepBy ? DefaultValue(Eval(*s.StepBy)) : OleVariant::Smallint(1);
    // The sign of the step picks the comparison: For i = 3 To 1 Step -1 tests with >= and runs
    // three times. A step of 0 counts as upward.
    const bool down = ToVBDouble(step) < 0;
    SetVariable(s.Name, start);
    for (;;) {
      CheckTime();
      // Read from the variable each time, as the body may have changed it. After For i = 1 To 3
      // the variable is left at 4.
      const OleVariant current = Variable(s.Name);
      if (!ToCondition(BinaryOp(down ? VBOp::Ge : VBOp::Le, current, limit))) break;
      const Flow flow = ExecBlock(s.Body);
      if (flow == Flow::kExitFor) break;
      if (flow != Flow::kNext) return flow;
      SetVariable(s.Name, BinaryOp(VBOp::Add, Variable(s.Name), step));
    }
    return Flow::kNext;
  }

  Flow ExecForEach(const Stmt& s) {
    // Held by value for the whole loop, so that the collection stays alive when the body assigns
    // something else to its variable.
    const OleVariant collection = Eval(*s.Value);
    auto body = [&](const OleVariant& item) {
      CheckTime();
      SetVariable(s.Name, item);
      return ExecBlock(s.Body);
    };
    if (collection.IsArray()) {
      // Over the array as it was when the loop began.
      const std::shared_ptr<TOleArray> array = collection.ArrayPart();
      for (const OleVariant& item : array->Elements) {
        const Flow flow = body(item);
        if (flow == Flow::kExitFor) break;
        if (flow != Flow::kNext) return flow;
      }
      return Flow::kNext;
    }
    if (!collection.IsObject()) RaiseRuntime(kNotACollection);
    if (!collection.Object()) RaiseRuntime(kObjectRequired);
    OleVariant enumerator;
    TExcepInfo info;
    const HResult result = collection.Object()->Invoke(
        DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &enumerator, &info);
    // An error the object raised itself is reported as it is; any other refusal only means that
    // the object cannot be enumerated.
    if (result == DISP_E_EXCEPTION) RaiseAutomation(result, info);
    if (Failed(result)) RaiseRuntime(kNotACollection);
    const DispatchPtr holder = enumerator.Object();
    auto* items = dynamic_cast<IEnumVARIANT*>(holder.Get());
    if (items == nullptr) RaiseRuntime(kNotACollection);
    for (;;) {
      OleVariant item;
      uint32_t fetched = 0;
      if (items->Next(1, &item, fetched) != S_OK || fetched != 1) break;
      const Flow flow = body(item);
      if (flow == Flow::kExitFor) break;
      if (flow != Flow::kNext) return flow;
    }
    return Flow::kNext;
  }

  Flow ExecDo(const Stmt& s) {
    // While goes on when the condition is true and Until when it is false; comparing with s.Until
    // covers both.
    auto holds = [&] { return ToCondition(Eval(*s.Value)) != s.Until; };
    for (;;) {
      CheckTime();
      // A Do without a condition has no Value and ends only by an Exit, an error or the time-out.
      if (s.TestFirst && s.Value && !holds()) break;
      const Flow flow = ExecBlock(s.Body);
      if (flow == Flow::kExitDo) break;
      if (flow != Flow::kNext) return flow;
      if (!s.TestFirst && s.Value && !holds()) break;
    }
    return Flow::kNext;
  }

  // Arrays.
  // An array larger than kMaxArrayBytes is out of memory: one script may not take the
  // server's memory.
  std::vector<TOleArray::Bound> BoundsOf(const std::vector<ExprPtr>& upper) {
    std::vector<TOleArray::Bound> bounds;
    uint64_t elements = 1;
    for (const ExprPtr& expr : upper) {
      const int32_t last = ToVBLong(Eval(*expr));
      // An upper bound of -1 is allowed: it gives a count of 0, an array without elements.
      if (last < -1) RaiseRuntime(kSubscriptOutOfRange);
      bounds.push_back({0, last + 1});
      // For -1 the cast wraps to the largest value and adding 1 gives 0. Because the limit is
      // tested after each dimension, the product stays below 2^28 * 2^31 and cannot overflow 64
      // bits.
      elements *= static_cast<uint64_t>(last) + 1;
      if (elements > kMaxArrayBytes / sizeof(OleVariant)) RaiseRuntime(kOutOfMemory);
    }
    return bounds;
  }
  OleVariant NewArray(const std::vector<ExprPtr>& upper) {
    return OleVariant::Array(BoundsOf(upper));
  }

  void ReDim(const Declared& declared, bool preserve) {
    OleVariant* slot = Lookup(declared.Name);
    // A name not declared before becomes a variable of the current scope, even under Option
    // Explicit.
    if (slot == nullptr) slot = &scope_->Declare(declared.Name);
    // The new array is complete before the slot changes, so a bad bound or too large a size leaves
    // the old one in place.
    OleVariant resized = NewArray(declared.Bounds);
    if (preserve && slot->IsArray()) {
      const TOleArray& old = *slot->ArrayPart();
      TOleArray& fresh = resized.Unshare();
      if (old.Bounds.size() != fresh.Bounds.size()) RaiseRuntime(kSubscriptOutOfRange);
      // Every element whose indexes lie in both shapes keeps its value.
      for (size_t offset = 0; offset < old.Elements.size(); ++offset) {
        size_t rest = offset;
        size_t target = 0;
        size_t stride = 1;
        bool inside = true;
        // Splits the old offset into its indexes, the first varying fastest, and builds the new
        // offset from them. From counts (2, 3) to (3, 3), offset 5 is index (1, 2) and moves to 1
        // + 2 * 3 = 7.
        for (size_t d = 0; d < old.Bounds.size(); ++d) {
          const size_t index = rest % static_cast<size_t>(old.Bounds[d].Count);
          rest /= static_cast<size_t>(old.Bounds[d].Count);
          if (index >= static_cast<size_t>(fresh.Bounds[d].Count)) inside = false;
          target += index * stride;
          stride *= static_cast<size_t>(fresh.Bounds[d].Count);
        }
        if (inside) fresh.Elements[target] = old.Elements[offset];
      }
    }
    *slot = std::move(resized);
  }

  size_t ElementOffset(const TOleArray& array, const std::vector<OleVariant>& indexes) {
    if (indexes.size() != array.Bounds.size()) RaiseRuntime(kSubscriptOutOfRange);
    size_t offset = 0;
    size_t stride = 1;
    for (size_t d = 0; d < indexes.size(); ++d) {
      const int64_t index = int64_t{ToVBLong(indexes[d])} - array.Bounds[d].Lower;
      if (index < 0 || index >= array.Bounds[d].Count) RaiseRuntime(kSubscriptOutOfRange);
      // With counts 2 and 3, the indexes (1, 2) give 1 + 2 * 2 = 5: the first index varies
      // fastest.
      offset += static_cast<size_t>(index) * stride;
      stride *= static_cast<size_t>(array.Bounds[d].Count);
    }
    return offset;
  }

  // Variables.
  OleVariant* Lookup(const std::string& name) {
    if (OleVariant* local = scope_->Find(name)) return local;
    return scope_ != &global_ ? global_.Find(name) : nullptr;
  }
  bool IsConstant(const std::string& name) {
    // The scope that holds the variable decides, so a local variable or parameter hides a global
    // constant of its name.
    if (scope_->Find(name) != nullptr) return scope_->Constants.contains(name);
    return global_.Constants.contains(name);
  }
  // The variable of the name, made on first use unless Option Explicit asks for declarations.
  OleVariant& Variable(const std::string& name) {
    if (OleVariant* slot = Lookup(name)) return *slot;
    if (program_.OptionExplicit) throw EVBRuntimeError(kUndefinedVariable, UndefinedText(name));
    return scope_->Declare(name);
  }
  static std::string UndefinedText(const std::string& name) {
    return std::string(RuntimeErrorDescription(kUndefinedVariable)) + ": '" + name + "'";
  }
  void SetVariable(const std::string& name, OleVariant value) {
    if (IsConstant(name)) RaiseRuntime(kIllegalAssignment);
    Variable(name) = std::move(value);
  }

  // Assignment to a variable, an array element or an object's property.
  void Assign(const Expr& target, OleVariant value, bool isSet) {
    if (target.Kind == ExprKind::kName) {
      // A procedure's name can be assigned only where a variable of that name exists, as inside a
      // function, where CallProcedure declares it for the result.
      if (procedures_.contains(target.Name) && !Lookup(target.Name))
        RaiseRuntime(kIllegalAssignment);
      return SetVariable(target.Name, std::move(value));
    }
    if (target.Kind == ExprKind::kMember) {
      std::vector<OleVariant> args{std::move(value)};
      Put(EvalObject(*target.Left), target.Name, args, isSet);
      return;
    }
    if (target.Kind == ExprKind::kCall) {
      // The indexes come before the lookup, because computing them can call a procedure that
      // changes the variable.
      std::vector<OleVariant> args = EvalArgs(target.Args);
      const Expr& callee = *target.Left;
      if (callee.Kind == ExprKind::kName) {
        if (OleVariant* slot = Lookup(callee.Name); slot != nullptr && slot->IsArray()) {
          // Computed and checked before Unshare, so that a bad index leaves the array untouched.
          const size_t offset = ElementOffset(*slot->ArrayPart(), args);
          slot->Unshare().Elements[offset] = std::move(value);
          return;
        }
      }
      // A property put takes the new value as its last argument: `d("a") = 1` passes "a" and then
      // 1.
      args.push_back(std::move(value));
      if (callee.Kind == ExprKind::kMember) {
        Put(EvalObject(*callee.Left), callee.Name, args, isSet);
      } else {
        Invoke(EvalObject(callee), DISPID_VALUE,
               isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, args);
      }
      return;
    }
    RaiseRuntime(kIllegalAssignment);
  }

  // Expressions.
  OleVariant Eval(const Expr& expr) { return Evaluate(expr, true); }

  OleVariant EvalObject(const Expr& expr) {
    OleVariant value = Eval(expr);
    if (!value.IsObject()) RaiseRuntime(kObjectRequired);
    return value;
  }

  std::vector<OleVariant> EvalArgs(const std::vector<ExprPtr>& args) {
    std::vector<OleVariant> values;
    values.reserve(args.size());
    for (const ExprPtr& arg : args) values.push_back(Eval(*arg));
    return values;
  }

  // `wanted`: whether the caller uses the value (a statement's call discards it).
  OleVariant Evaluate(const Expr& expr, bool wanted) {
    switch (expr.Kind) {
      case ExprKind::kLiteral:
        return expr.Value;
      case ExprKind::kName:
        return EvalName(expr.Name, wanted);
      case ExprKind::kMember:
        return CallMember(EvalObject(*expr.Left), expr.Name, {});
      case ExprKind::kCall:
        return EvalCall(expr);
      case ExprKind::kUnary: {
        const OleVariant operand = Eval(*expr.Left);
        return expr.Name == "NOT" ? Not(operand) : Negate(operand);
      }
      case ExprKind::kBinary: {
        // Both sides are computed whatever the left one gives, so And and Or do not stop early.
        const OleVariant left = Eval(*expr.Left);
        const OleVariant right = Eval(*expr.Right);
        return BinaryOp(BinaryOperator(expr.Name), left, right);
      }
      case ExprKind::kIs: {
        const OleVariant left = Eval(*expr.Left);
        const OleVariant right = Eval(*expr.Right);
        if (!left.IsObject() || !right.IsObject()) RaiseRuntime(kObjectRequired);
        return OleVariant(left.Object() == right.Object());
      }
    }
    return {};
  }

  // The order of the tests is the precedence of names: a variable hides Err, then come procedures,
  // named items, constants and built-in functions. When a value is wanted, a name left over
  // becomes a new variable, or an error under Option Explicit.
  OleVariant EvalName(const std::string& name, bool wanted) {
    if (OleVariant* slot = Lookup(name)) return *slot;
    if (name == "ERR") return OleVariant(DispatchPtr(err_));
    if (const auto procedure = procedures_.find(name); procedure != procedures_.end()) {
      // Inside a function its own name does not get here, as Lookup has already found the result's
      // variable.
      return CallProcedure(*procedure->second, {});
    }
    if (DispatchPtr item = NamedItem(name)) {
      // A named item used as a statement calls its default member: `Response` alone.
      if (!wanted) return Invoke(OleVariant(item), DISPID_VALUE, DISPATCH_METHOD, {});
      return OleVariant(item);
    }
    OleVariant constant;
    if (FindConstant(name, constant)) return constant;
    if (const VBBuiltin* builtin = FindBuiltin(name)) return CallBuiltin(*builtin, {});
    // A statement of a name alone calls a procedure, and there is none of that name.
    if (!wanted) {
      if (program_.OptionExplicit) throw EVBRuntimeError(kUndefinedVariable, UndefinedText(name));
      RaiseRuntime(kTypeMismatch);
    }
    return Variable(name);
  }

  // Whether the name stands for something other than a variable.
  bool NamesOther(const std::string& name) {
    OleVariant constant;
    // Has to cover what EvalName tries before it makes a variable, but without calling a procedure
    // or asking the site for an object.
    return name == "ERR" || procedures_.contains(name) || namedItems_.contains(name) ||
           FindConstant(name, constant) || FindBuiltin(name) != nullptr;
  }

  OleVariant EvalCall(const Expr& call) {
    const Expr& callee = *call.Left;
    if (callee.Kind == ExprKind::kName) {
      const std::string& name = callee.Name;
      // Inside a function its name is also its result's variable: with arguments it is a call.
      if (const auto procedure = procedures_.find(name); procedure != procedures_.end()) {
        return CallProcedure(*procedure->second, call.Args);
      }
      if (OleVariant* slot = Lookup(name)) {
        if (slot->IsArray()) {
          const std::vector<OleVariant> indexes = EvalArgs(call.Args);
          return slot->ArrayPart()->Elements[ElementOffset(*slot->ArrayPart(), indexes)];
        }
        if (slot->IsObject()) {
          std::vector<OleVariant> args = EvalArgs(call.Args);
          return Invoke(*slot, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
        }
        RaiseRuntime(kTypeMismatch);
      }
      if (name == "ERR" || NamedItem(name)) {
        std::vector<OleVariant> args = EvalArgs(call.Args);
        return Invoke(EvalName(name, true), DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      args);
      }
      if (const VBBuiltin* builtin = FindBuiltin(name)) {
        std::vector<OleVariant> args = EvalArgs(call.Args);
        return CallBuiltin(*builtin, args);
      }
      if (program_.OptionExplicit) throw EVBRuntimeError(kUndefinedVariable, UndefinedText(name));
      RaiseRuntime(kTypeMismatch);
    }
    if (callee.Kind == ExprKind::kMember) {
      const OleVariant object = EvalObject(*callee.Left);
      std::vector<OleVariant> args = EvalArgs(call.Args);
      return CallMember(object, callee.Name, args);
    }
    // The callee is itself a value, as in `a(1)(2)`: it is computed first and then indexed or
    // asked for its default member.
    const OleVariant value = Eval(callee);
    std::vector<OleVariant> args = EvalArgs(call.Args);
    if (value.IsArray())
      return value.ArrayPart()->Elements[ElementOffset(*value.ArrayPart(), args)];
    if (value.IsObject())
      return Invoke(value, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
    RaiseRuntime(kTypeMismatch);
  }

  OleVariant CallBuiltin(const VBBuiltin& builtin, std::span<OleVariant> args) {
    // A negative MaxArgs takes any number (Array).
    if (static_cast<int>(args.size()) < builtin.MinArgs ||
        (builtin.MaxArgs >= 0 && static_cast<int>(args.size()) > builtin.MaxArgs))
      RaiseRuntime(kWrongArgumentCount);
    return builtin.Fn(args);
  }

  // A procedure's call: ByRef parameters (the default) given a variable share it with the
  // caller; other arguments are copies.
  OleVariant CallProcedure(const Procedure& procedure, const std::vector<ExprPtr>& args) {
    if (args.size() != procedure.Params.size()) RaiseRuntime(kWrongArgumentCount);
    CheckTime();
    if (callDepth_ >= kMaxCallDepth) RaiseRuntime(kOutOfStack);
    Scope local;
    for (size_t i = 0; i < args.size(); ++i) {
      const Procedure::Param& param = procedure.Params[i];
      const Expr& arg = *args[i];
      OleVariant* shared = nullptr;
      // Parentheses around the name, as in `p (x)`, make it an expression and pass a copy. A
      // constant is copied too, so that the procedure cannot change it.
      if (!param.ByVal && arg.Kind == ExprKind::kName && !arg.Parenthesized &&
          !IsConstant(arg.Name)) {
        // A name not yet used becomes the caller's variable, for the procedure to fill.
        shared = Lookup(arg.Name);
        if (shared == nullptr && !NamesOther(arg.Name)) shared = &Variable(arg.Name);
      }
      if (shared != nullptr) {
        local.Names[param.Name] = shared;
      } else {
        // scope_ is still the caller's here, so the argument sees the caller's variables and not
        // the parameters set up so far.
        local.Declare(param.Name) = Eval(arg);
      }
    }
    // Starts as Empty, which is the result when the body never assigns to the name.
    if (procedure.IsFunction) local.Declare(procedure.Name);
    Scope* caller = scope_;
    scope_ = &local;
    ++callDepth_;
    // A destructor, so that an exception also restores the scope and the depth before a caller's
    // ExecBlock handles it.
    struct Restore {
      Interpreter& self;
      Scope* caller;
      ~Restore() {
        self.scope_ = caller;
        --self.callDepth_;
      }
    } restore{*this, caller};
    // The flow is dropped: an Exit has done its work once the body has ended.
    ExecBlock(procedure.Body);
    return procedure.IsFunction ? *local.Find(procedure.Name) : OleVariant();
  }

  // Automation.
  DispatchPtr NamedItem(const std::string& name) {
    const auto found = namedItems_.find(name);
    if (found == namedItems_.end()) return nullptr;
    if (!found->second && site_ != nullptr) {
      DispatchPtr item;
      // Kept only on success, so an item the site refused is asked for again at its next use.
      if (site_->GetItemInfo(name, item) == S_OK) found->second = item;
    }
    return found->second;
  }

  DISPID MemberId(const OleVariant& object, const std::string& name) {
    if (!object.Object()) RaiseRuntime(kObjectRequired);
    DISPID id = DISPID_UNKNOWN;
    const HResult result = object.Object()->GetIDsOfNames(name, id);
    if (Failed(result)) RaiseAutomation(result, {});
    return id;
  }

  // `Request.QueryFields("a")`: a property without parameters given arguments is read, and
  // its value indexed (an array) or asked for its default member with them (an object).
  OleVariant CallMember(const OleVariant& object, const std::string& name,
                        std::span<OleVariant> args) {
    const DISPID id = MemberId(object, name);
    constexpr uint16_t kCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    if (args.empty()) return Invoke(object, id, kCall, args);
    OleVariant result;
    TExcepInfo info;
    HResult answer = object.Object()->Invoke(id, kCall, args, &result, &info);
    if (answer == DISP_E_BADPARAMCOUNT) {
      OleVariant value;
      if (Succeeded(object.Object()->Invoke(id, kCall, {}, &value, &info))) {
        if (value.IsArray()) {
          const std::vector<OleVariant> indexes(args.begin(), args.end());
          return value.ArrayPart()->Elements[ElementOffset(*value.ArrayPart(), indexes)];
        }
        if (value.IsObject() && value.Object()) return Invoke(value, DISPID_VALUE, kCall, args);
      }
    }
    // When the second try led nowhere, answer still holds the first refusal, and the script gets
    // the wrong argument count.
    if (Failed(answer)) RaiseAutomation(answer, info);
    return result;
  }

  void Put(const OleVariant& object, const std::string& name, std::span<OleVariant> args,
           bool isSet) {
    Invoke(object, MemberId(object, name), isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT,
           args);
  }

  OleVariant Invoke(const OleVariant& object, DISPID id, uint16_t flags,
                    std::span<OleVariant> args) {
    if (!object.IsObject()) RaiseRuntime(kObjectRequired);
    // The call keeps the object alive even when it drops the script's last reference.
    const DispatchPtr target = object.Object();
    if (!target) RaiseRuntime(kObjectRequired);
    CheckTime();
    OleVariant result;
    TExcepInfo info;
    const HResult answer = target->Invoke(id, flags, args, &result, &info);
    if (Failed(answer)) RaiseAutomation(answer, info);
    return result;
  }

  const Program& program_;
  IScriptSite* site_;
  TComPtr<ErrObject> err_;
  std::map<std::string, DispatchPtr> namedItems_;
  std::unordered_map<std::string, const Procedure*> procedures_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  Scope global_;
  // Points to global_ or to the local scope of a running CallProcedure, and owns neither.
  Scope* scope_ = &global_;
  int callDepth_ = 0;
  Place failureAt_;
  bool failurePlaced_ = false;
};

void RunProgram(const Program& program, IScriptSite* site, const std::vector<std::string>& names,
                std::chrono::milliseconds timeout) {
  // The interpreter is a temporary, so its variables and its references to objects end with the
  // run, also when Run throws.
  Interpreter(program, site, names, timeout).Run();
}

}  // namespace qs::vbscript
