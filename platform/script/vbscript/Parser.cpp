/*
 * Turns the token list into a program tree by recursive descent, in one pass and without
 * backtracking. Control runs from the top-level block to statements, which call back into blocks
 * for their bodies and into expressions for their values; expressions descend one method per group
 * of precedence levels down to literals and name chains. The methods share one position in the
 * tokens, plus counters for open blocks, loops, one-line Ifs and expression depth that decide what
 * is legal at that point. Procedures are collected apart from the main body. The first error
 * throws and ends the parse.
 */
#include "platform/script/vbscript/Parser.h"

#include <initializer_list>
#include <string_view>

#include "platform/rtl/SysUtils.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;

// Words that end an expression or start a statement: never names of variables.
constexpr std::string_view kReserved[] = {
    "AND",  "BYREF",    "BYVAL",   "CALL",   "CASE",  "CONST",  "DIM", "DO",       "EACH",
    "ELSE", "ELSEIF",   "END",     "EQV",    "ERASE", "EXIT",   "FOR", "FUNCTION", "IF",
    "IMP",  "IN",       "IS",      "LOOP",   "MOD",   "NEXT",   "NOT", "ON",       "OPTION",
    "OR",   "PRESERVE", "PRIVATE", "PUBLIC", "REDIM", "SELECT", "SET", "STEP",     "SUB",
    "THEN", "TO",       "UNTIL",   "WEND",   "WHILE", "XOR"};

// Compares exactly, so the caller must pass upper case: "DIM" is found, "Dim" is not. EXPLICIT,
// ERROR, RESUME and GOTO are not in the table; they have a meaning only where the grammar looks
// for them, and `resume = 1` parses as an assignment.
bool IsReserved(std::string_view upper) {
  for (std::string_view word : kReserved) {
    if (word == upper) return true;
  }
  return false;
}

// The "Is" operator is a name token, not a symbol, so ParseComparison tests for it separately.
bool IsComparison(const Token& token) {
  if (token.Kind != TokenKind::kSymbol) return false;
  const std::string& op = token.Text;
  return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// Serves a single parse: Run moves the finished tree out, and a throw leaves the counters raised.
class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  Program Run() {
    SkipEnds();
    // Option Explicit is taken only here, ahead of the first statement. ParseStatement answers an
    // OPTION met later with kMustBeFirstStatement.
    if (Word("OPTION")) {
      Advance();
      ExpectWord("EXPLICIT", m::kSyntaxError);
      program_.OptionExplicit = true;
      EndStatement();
    }
    program_.Body = ParseBlock();
    // ParseBlock also stops at words such as NEXT or END. At the top level no statement is waiting
    // for them, so a stray `Next` is an error here.
    if (Peek().Kind != TokenKind::kEnd) Fail(m::kSyntaxError);
    // The move is required: a member is not moved implicitly on return, and the tree's unique_ptrs
    // cannot be copied.
    return std::move(program_);
  }

 private:
  // Tokens.
  const Token& Peek(size_t ahead = 0) const {
    const size_t at = pos_ + ahead;
    // Looking past the end gives the last token again, so callers need no bounds check.
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
  }
  // Returns the token being passed over, not the new one. The position stays on the last token, so
  // kEnd can be met any number of times; the list must not be empty, or size() - 1 wraps around.
  const Token& Advance() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  Place Here() const { return {Peek().Line, Peek().Column}; }
  // The error is placed at the current token, so checks call this before they advance past the
  // offending token.
  [[noreturn]] void Fail(m::CompileError error) const {
    throw ECompileError(error, Peek().Line, Peek().Column);
  }

  bool Word(std::string_view upper, size_t ahead = 0) const {
    const Token& token = Peek(ahead);
    // Only name tokens match, so the string literal "end" is not mistaken for the keyword.
    return token.Kind == TokenKind::kName && SameText(token.Text, upper);
  }
  bool Symbol(std::string_view symbol) const {
    return Peek().Kind == TokenKind::kSymbol && Peek().Text == symbol;
  }
  bool Accept(std::string_view symbol) {
    if (!Symbol(symbol)) return false;
    Advance();
    return true;
  }
  bool AcceptWord(std::string_view upper) {
    if (!Word(upper)) return false;
    Advance();
    return true;
  }
  void ExpectWord(std::string_view upper, m::CompileError error) {
    if (!AcceptWord(upper)) Fail(error);
  }
  void Expect(std::string_view symbol, m::CompileError error) {
    if (!Accept(symbol)) Fail(error);
  }
  std::string ExpectName() {
    const Token& token = Peek();
    if (token.Kind != TokenKind::kName || IsReserved(UpperCase(token.Text)))
      Fail(m::kExpectedIdentifier);
    Advance();
    // The reference is still valid after Advance, which moves an index and leaves the token list
    // alone. Upper case lets later comparisons of names ignore letter case.
    return UpperCase(token.Text);
  }

  bool AtLineEnd() const {
    const TokenKind kind = Peek().Kind;
    return kind == TokenKind::kNewline || kind == TokenKind::kEnd;
  }
  bool AtStatementEnd() const {
    // In a one-line If, ELSE also ends a statement. In `If c Then Beep Else x = 1` it keeps
    // ParseAssignment from reading Else as an argument of Beep.
    return AtLineEnd() || Peek().Kind == TokenKind::kColon || (inlineIf_ > 0 && Word("ELSE"));
  }
  void SkipEnds() {
    while (Peek().Kind == TokenKind::kNewline || Peek().Kind == TokenKind::kColon) Advance();
  }
  void EndStatement() {
    if (!AtStatementEnd()) Fail(m::kExpectedEndOfStatement);
    // Within a one-line If the separator is left standing, because InlineStatements looks for the
    // ':' and ParseInlineIf for the line end.
    if (inlineIf_ == 0) SkipEnds();
  }

  // Blocks: statements up to a word that closes or divides the block.
  bool AtBlockEnd() const {
    // Does not consume the closing word or check that it fits; the statement that opened the block
    // does that. A `Loop` inside a For ends the body, and then ExpectWord("NEXT") fails.
    if (Peek().Kind == TokenKind::kEnd) return true;
    for (std::string_view word : {"END", "ELSE", "ELSEIF", "CASE", "NEXT", "LOOP", "WEND"}) {
      if (Word(word)) return true;
    }
    return false;
  }
  Block ParseBlock() {
    // Bounds the recursion of nested blocks. The program's main block counts as 1, which
    // ParseProcedure relies on.
    if (++blocks_ > kMaxDepth) Fail(m::kSyntaxError);
    Block block;
    SkipEnds();
    while (!AtBlockEnd()) {
      // A procedure definition gives a null statement, as it is stored in program_.Procedures and
      // has nothing to execute in place.
      if (StmtPtr statement = ParseStatement()) block.push_back(std::move(statement));
      EndStatement();
    }
    --blocks_;
    return block;
  }
  void ExpectEnd(std::string_view word, m::CompileError error) {
    if (!Word("END")) Fail(m::kExpectedEnd);
    Advance();
    ExpectWord(word, error);
  }

  StmtPtr NewStmt(StmtKind kind, Place at) {
    auto statement = std::make_unique<Stmt>();
    statement->Kind = kind;
    statement->At = at;
    return statement;
  }

  StmtPtr ParseStatement() {
    const Place at = Here();
    if (Word("PUBLIC") || Word("PRIVATE")) {
      Advance();
      // The recursive call takes its place afresh, so `Public Sub F` is recorded as starting at
      // Sub. Before a variable the modifier acts like Dim and leaves no mark in the tree.
      if (Word("SUB") || Word("FUNCTION")) return ParseStatement();
      return ParseDim(at);
    }
    if (AcceptWord("DIM")) return ParseDim(at);
    if (AcceptWord("REDIM")) return ParseReDim(at);
    if (AcceptWord("CONST")) return ParseConst(at);
    if (AcceptWord("SET")) return ParseAssignment(at, true);
    if (AcceptWord("IF")) return ParseIf(at);
    if (AcceptWord("SELECT")) return ParseSelect(at);
    if (AcceptWord("FOR")) return ParseFor(at);
    if (AcceptWord("DO")) return ParseDo(at);
    if (AcceptWord("WHILE")) return ParseWhile(at);
    if (AcceptWord("EXIT")) return ParseExit(at);
    if (AcceptWord("ON")) return ParseOnError(at);
    if (AcceptWord("ERASE")) return ParseErase(at);
    if (AcceptWord("CALL")) {
      auto statement = NewStmt(StmtKind::kCall, at);
      // With false, a parenthesis after a blank still opens an argument list: `Call f (1, 2)`
      // passes two arguments.
      statement->Target = ParseChain(false);
      return statement;
    }
    if (Word("SUB") || Word("FUNCTION")) {
      ParseProcedure(at);
      return nullptr;
    }
    if (Word("OPTION")) Fail(m::kMustBeFirstStatement);
    // Closing words normally end the block before this point. Other reserved words, such as THEN
    // or TO, cannot start a statement and are refused here.
    if (Peek().Kind != TokenKind::kName || IsReserved(UpperCase(Peek().Text)))
      Fail(m::kExpectedStatement);
    return ParseAssignment(at, false);
  }

  // `target = value`, `Set target = value`, or a call without parentheses:
  // `Response.Write "a", 1`.
  StmtPtr ParseAssignment(Place at, bool isSet) {
    ExprPtr target = ParseChain(true);
    // Only the first "=" assigns, since the chain stops in front of it. In `x = y = 2` the rest is
    // an expression, so x receives the result of comparing y with 2.
    if (Accept("=")) {
      auto statement = NewStmt(StmtKind::kAssign, at);
      statement->Target = std::move(target);
      statement->Value = ParseExpression();
      statement->IsSet = isSet;
      return statement;
    }
    if (isSet) Fail(m::kExpectedEqual);
    auto statement = NewStmt(StmtKind::kCall, at);
    // Arguments without parentheses are wrapped in a kCall node. With none, the chain itself is
    // the target: `Foo` leaves a kName, while `Foo()` leaves a kCall with empty Args.
    if (!AtStatementEnd()) {
      auto call = NewExpr(ExprKind::kCall, target->At);
      call->Left = std::move(target);
      do {
        call->Args.push_back(ParseExpression());
      } while (Accept(","));
      target = std::move(call);
    }
    statement->Target = std::move(target);
    return statement;
  }

  StmtPtr ParseDim(Place at) {
    auto statement = NewStmt(StmtKind::kDim, at);
    do {
      Declared declared;
      declared.Name = ExpectName();
      if (Accept("(")) {
        // `Dim a, b(), c(3, 4)` gives a scalar, a Dynamic array without bounds and an array with
        // two bounds. Bounds are kept as expressions, with no check of their values here.
        if (Accept(")")) {
          declared.Dynamic = true;
        } else {
          do {
            declared.Bounds.push_back(ParseExpression());
          } while (Accept(","));
          Expect(")", m::kExpectedRightParen);
        }
      }
      statement->Names.push_back(std::move(declared));
    } while (Accept(","));
    return statement;
  }

  StmtPtr ParseReDim(Place at) {
    auto statement = NewStmt(StmtKind::kReDim, at);
    statement->Preserve = AcceptWord("PRESERVE");
    do {
      Declared declared;
      declared.Name = ExpectName();
      // Unlike Dim, the parentheses and at least one bound are required: ParseExpression refuses
      // an immediate ")".
      Expect("(", m::kSyntaxError);
      do {
        declared.Bounds.push_back(ParseExpression());
      } while (Accept(","));
      Expect(")", m::kExpectedRightParen);
      statement->Names.push_back(std::move(declared));
    } while (Accept(","));
    return statement;
  }

  StmtPtr ParseConst(Place at) {
    auto statement = NewStmt(StmtKind::kConst, at);
    do {
      Declared declared;
      declared.Name = ExpectName();
      statement->Names.push_back(std::move(declared));
      Expect("=", m::kExpectedEqual);
      // Names and Values grow together, so Values[i] belongs to Names[i].
      statement->Values.push_back(ParseExpression());
    } while (Accept(","));
    return statement;
  }

  StmtPtr ParseErase(Place at) {
    auto statement = NewStmt(StmtKind::kErase, at);
    do {
      Declared declared;
      declared.Name = ExpectName();
      statement->Names.push_back(std::move(declared));
    } while (Accept(","));
    return statement;
  }

  StmtPtr ParseIf(Place at) {
    auto statement = NewStmt(StmtKind::kIf, at);
    statement->Conditions.push_back(ParseExpression());
    ExpectWord("THEN", m::kExpectedThen);
    // What follows Then selects the form: a line end opens a block closed by End If, anything else
    // is the one-line form, which has no End If.
    if (!AtLineEnd()) return ParseInlineIf(std::move(statement));
    statement->Blocks.push_back(ParseBlock());
    for (;;) {
      if (AcceptWord("ELSEIF")) {
        statement->Conditions.push_back(ParseExpression());
        ExpectWord("THEN", m::kExpectedThen);
        statement->Blocks.push_back(ParseBlock());
      } else if (AcceptWord("ELSE")) {
        statement->Else = ParseBlock();
        // Else must come last. An ElseIf or second Else after it reaches ExpectEnd and fails with
        // kExpectedEnd.
        break;
      } else {
        break;
      }
    }
    ExpectEnd("IF", m::kExpectedIf);
    return statement;
  }

  // `If c Then a : b Else c : d` on one line.
  StmtPtr ParseInlineIf(StmtPtr statement) {
    ++inlineIf_;
    statement->Blocks.push_back(InlineStatements());
    // An Else belongs to the nearest If: in `If a Then If b Then c Else d` the inner call takes it
    // before the outer one looks.
    if (AcceptWord("ELSE")) statement->Else = InlineStatements();
    --inlineIf_;
    if (!AtLineEnd()) Fail(m::kExpectedEndOfStatement);
    return statement;
  }
  Block InlineStatements() {
    Block block;
    for (;;) {
      if (StmtPtr inner = ParseStatement()) block.push_back(std::move(inner));
      if (Peek().Kind != TokenKind::kColon) break;
      Advance();
      // A ':' may close the list as well as divide it, as in `a : Else b` or a ':' before the line
      // end.
      if (AtStatementEnd()) break;
    }
    return block;
  }

  StmtPtr ParseSelect(Place at) {
    ExpectWord("CASE", m::kExpectedCase);
    auto statement = NewStmt(StmtKind::kSelect, at);
    statement->Value = ParseExpression();
    EndStatement();
    while (AcceptWord("CASE")) {
      CaseClause clause;
      if (!AcceptWord("ELSE")) {
        do {
          CaseClause::Test test;
          // Tests are alternatives in written order.
          if (AcceptWord("IS")) {
            const Token& op = Peek();
            if (!IsComparison(op)) Fail(m::kSyntaxError);
            test.Is = op.Text;
            Advance();
            // Reads an operand without comparisons or logical operators, as the comparison itself
            // is already given by Is. `Case 1, 5 To 9, Is > 20` makes three tests: Low 1; Low 5
            // with High 9; Is ">" with Low 20.
            test.Low = ParseComparand();
          } else {
            test.Low = ParseExpression();
            if (AcceptWord("TO")) test.High = ParseExpression();
          }
          clause.Tests.push_back(std::move(test));
        } while (Accept(","));
      }
      clause.Body = ParseBlock();
      // No tests means Case Else, which ends the list, so only End Select may follow. The flag is
      // read before the clause is moved away.
      const bool last = clause.Tests.empty();
      statement->Cases.push_back(std::move(clause));
      if (last) break;
    }
    ExpectEnd("SELECT", m::kExpectedSelect);
    return statement;
  }

  StmtPtr ParseFor(Place at) {
    StmtPtr statement;
    if (AcceptWord("EACH")) {
      statement = NewStmt(StmtKind::kForEach, at);
      statement->Name = ExpectName();
      ExpectWord("IN", m::kExpectedIn);
      statement->Value = ParseExpression();
    } else {
      statement = NewStmt(StmtKind::kFor, at);
      statement->Name = ExpectName();
      Expect("=", m::kExpectedEqual);
      statement->Value = ParseExpression();
      ExpectWord("TO", m::kExpectedTo);
      statement->Limit = ParseExpression();
      if (AcceptWord("STEP")) statement->StepBy = ParseExpression();
    }
    // Raised only around the body, so Exit For is accepted there and not in the loop's header.
    ++loops_[kFor];
    statement->Body = ParseBlock();
    --loops_[kFor];
    ExpectWord("NEXT", m::kExpectedNext);
    // The optional variable in `Next i` is read and dropped; a reserved word is left for the
    // caller.
    if (Peek().Kind == TokenKind::kName && !IsReserved(UpperCase(Peek().Text))) Advance();
    return statement;
  }

  StmtPtr ParseDo(Place at) {
    auto statement = NewStmt(StmtKind::kDo, at);
    if (Word("WHILE") || Word("UNTIL")) {
      statement->TestFirst = true;
      statement->Until = Word("UNTIL");
      Advance();
      statement->Value = ParseExpression();
    }
    ++loops_[kDo];
    statement->Body = ParseBlock();
    --loops_[kDo];
    ExpectWord("LOOP", m::kExpectedLoop);
    if (Word("WHILE") || Word("UNTIL")) {
      // The condition may stand at Do or at Loop, not at both. `Do ... Loop Until c` leaves
      // TestFirst false and sets Until; a plain `Do ... Loop` leaves Value null.
      if (statement->Value) Fail(m::kExpectedEndOfStatement);
      statement->Until = Word("UNTIL");
      Advance();
      statement->Value = ParseExpression();
    }
    return statement;
  }

  StmtPtr ParseWhile(Place at) {
    // While...Wend becomes a kDo that tests first with Until false, the same tree as `Do While c
    // ... Loop`.
    auto statement = NewStmt(StmtKind::kDo, at);
    statement->TestFirst = true;
    statement->Value = ParseExpression();
    ++loops_[kWhile];
    statement->Body = ParseBlock();
    --loops_[kWhile];
    ExpectWord("WEND", m::kExpectedWend);
    return statement;
  }

  StmtPtr ParseExit(Place at) {
    auto statement = NewStmt(StmtKind::kExit, at);
    const Token& what = Peek();
    if (what.Kind != TokenKind::kName) Fail(m::kInvalidExit);
    statement->Name = UpperCase(what.Text);
    const bool valid =
        (statement->Name == "FOR" && loops_[kFor] > 0) ||
        (statement->Name == "DO" && loops_[kDo] > 0) ||
        (statement->Name == "SUB" && procedure_ != nullptr && !procedure_->IsFunction) ||
        (statement->Name == "FUNCTION" && procedure_ != nullptr && procedure_->IsFunction);
    // Exit must name a construct that is open here, and Sub and Function must match the kind of
    // the current procedure. The check precedes Advance, so the error points at the word.
    if (!valid) Fail(m::kInvalidExit);
    Advance();
    return statement;
  }

  StmtPtr ParseOnError(Place at) {
    ExpectWord("ERROR", m::kSyntaxError);
    if (AcceptWord("RESUME")) {
      ExpectWord("NEXT", m::kSyntaxError);
      return NewStmt(StmtKind::kOnErrorResume, at);
    }
    ExpectWord("GOTO", m::kSyntaxError);
    const Token& zero = Peek();
    // Only a small integer literal 0 is accepted; the type test refuses a zero of another numeric
    // type.
    if (zero.Kind != TokenKind::kNumber || zero.Value.IntegerPart() != 0 ||
        zero.Value.Type() != vtSmallint)
      Fail(m::kSyntaxError);
    Advance();
    return NewStmt(StmtKind::kOnErrorGoto0, at);
  }

  void ParseProcedure(Place at) {
    // Procedures stand only in the main block, where blocks_ is 1: not in another procedure, a
    // loop or an If.
    if (procedure_ != nullptr || blocks_ > 1 || inlineIf_ > 0) Fail(m::kSyntaxError);
    auto procedure = std::make_unique<Procedure>();
    procedure->IsFunction = Word("FUNCTION");
    procedure->At = at;
    Advance();
    procedure->Name = ExpectName();
    if (Accept("(")) {
      if (!Accept(")")) {
        do {
          Procedure::Param param;
          if (AcceptWord("BYVAL")) {
            param.ByVal = true;
          } else {
            // ByRef is the default, so the word is skipped and ByVal stays false.
            AcceptWord("BYREF");
          }
          param.Name = ExpectName();
          // Empty parentheses after a parameter, as in `a()`, are accepted and not recorded.
          if (Accept("(")) Expect(")", m::kExpectedRightParen);
          procedure->Params.push_back(std::move(param));
        } while (Accept(","));
        Expect(")", m::kExpectedRightParen);
      }
    }
    for (const auto& other : program_.Procedures) {
      // Both names are upper case, so `Sub f` clashes with `Function F`. The error is placed at
      // the start of the second definition, not at the current token.
      if (other->Name == procedure->Name)
        throw ECompileError(m::kNameRedefined, at.Line, at.Column);
    }
    // A borrowed pointer that lets ParseExit see the procedure's kind. It is cleared before
    // ownership moves into program_.
    procedure_ = procedure.get();
    const int savedLoops[3] = {loops_[0], loops_[1], loops_[2]};
    // An Exit in the body must find a loop of the procedure's own.
    loops_[0] = loops_[1] = loops_[2] = 0;
    procedure->Body = ParseBlock();
    for (int i = 0; i < 3; ++i) loops_[i] = savedLoops[i];
    procedure_ = nullptr;
    ExpectEnd(procedure->IsFunction ? "FUNCTION" : "SUB",
              procedure->IsFunction ? m::kExpectedFunction : m::kExpectedSub);
    program_.Procedures.push_back(std::move(procedure));
  }

  // Expressions, lowest precedence first.
  ExprPtr NewExpr(ExprKind kind, Place at) {
    auto expr = std::make_unique<Expr>();
    expr->Kind = kind;
    expr->At = at;
    return expr;
  }
  // Operator and member chains nest to the left; their depth is bounded like parentheses, for
  // the evaluation's native stack.
  void Deepen(Expr& expr, const Expr& inner) {
    // Leaves have depth 0, so in `a + b + c` the node for a + b has 1 and the whole has 2.
    expr.Depth = inner.Depth + 1;
    if (expr.Depth > kMaxChain) Fail(m::kSyntaxError);
  }
  ExprPtr Binary(std::string op, ExprPtr left, ExprPtr right, Place at) {
    auto expr = NewExpr(ExprKind::kBinary, at);
    // Depth follows the deeper operand. This must come before the moves below, which leave left
    // and right null.
    Deepen(*expr, left->Depth > right->Depth ? *left : *right);
    expr->Name = std::move(op);
    expr->Left = std::move(left);
    expr->Right = std::move(right);
    return expr;
  }

  ExprPtr ParseExpression() {
    ++depth_;
    // Each parenthesis or argument re-enters here: the value in `x = ((1))` reaches depth 3.
    if (depth_ > kMaxDepth) Fail(m::kSyntaxError);
    ExprPtr expr = ParseLogical();
    --depth_;
    return expr;
  }

  // A level of left-associative binary operators: names (Mod, And, ...) or symbols.
  struct OperatorLevel {
    bool Names;
    std::string_view Operators[2];
  };
  // Imp < Eqv < Xor < Or < And.
  static constexpr OperatorLevel kLogical[] = {
      {true, {"IMP"}}, {true, {"EQV"}}, {true, {"XOR"}}, {true, {"OR"}}, {true, {"AND"}}};
  // & < + - < Mod < \ < * /.
  static constexpr OperatorLevel kArithmetic[] = {
      {false, {"&"}}, {false, {"+", "-"}}, {true, {"MOD"}}, {false, {"\\"}}, {false, {"*", "/"}}};

  // The operator of the level that stands here, or "".
  std::string_view OperatorHere(const OperatorLevel& level) const {
    // A level with one operator leaves its second slot empty. It is skipped, as an empty result
    // means that no operator stands here.
    for (std::string_view op : level.Operators)
      if (!op.empty() && (level.Names ? Word(op) : Symbol(op))) return op;
    return {};
  }

  // Levels[level] and the tighter levels after it, then `inner`.
  template <size_t N>
  ExprPtr ParseLevels(const OperatorLevel (&levels)[N], size_t level, ExprPtr (Parser::*inner)()) {
    // Past the last level, the operand comes from `inner`. Each level reads its operands from the
    // next tighter one, so in `2 + 3 * 4` the right side of + is already 3 * 4. The loop makes
    // repeats nest to the left: `1 - 2 - 3` is (1 - 2) - 3, or -4.
    if (level == N) return (this->*inner)();
    ExprPtr left = ParseLevels(levels, level + 1, inner);
    for (std::string_view op; !(op = OperatorHere(levels[level])).empty();) {
      const Place at = Here();
      Advance();
      left = Binary(std::string(op), std::move(left), ParseLevels(levels, level + 1, inner), at);
    }
    return left;
  }

  ExprPtr ParseLogical() { return ParseLevels(kLogical, 0, &Parser::ParseNot); }

  ExprPtr ParseNot() {
    if (Word("NOT")) {
      const Place at = Here();
      Advance();
      auto expr = NewExpr(ExprKind::kUnary, at);
      expr->Name = "NOT";
      // Not sits between And and the comparisons: `Not a = b And c` means (Not (a = b)) And c.
      expr->Left = Nested(&Parser::ParseNot);
      return expr;
    }
    return ParseComparison();
  }

  ExprPtr ParseComparison() {
    ExprPtr left = ParseConcat();
    for (;;) {
      const Place at = Here();
      if (Word("IS")) {
        Advance();
        auto expr = NewExpr(ExprKind::kIs, at);
        expr->Left = std::move(left);
        expr->Right = ParseConcat();
        left = std::move(expr);
        continue;
      }
      const Token& token = Peek();
      if (!IsComparison(token)) return left;
      const std::string& op = token.Text;
      Advance();
      // Comparisons share one level with Is and group to the left: `1 < 2 = True` compares the
      // result of 1 < 2 with True.
      left = Binary(op, std::move(left), ParseConcat(), at);
    }
  }
  // The value after `Case Is <op>`.
  ExprPtr ParseComparand() { return ParseConcat(); }

  ExprPtr ParseConcat() { return ParseLevels(kArithmetic, 0, &Parser::ParseUnary); }
  // Unary minus binds looser than "^": -2 ^ 2 is -4.
  ExprPtr ParseUnary() {
    if (Symbol("-") || Symbol("+")) {
      const Place at = Here();
      const bool negate = Advance().Text == "-";
      ExprPtr operand = Nested(&Parser::ParseUnary);
      // A plus sign adds no node; the operand is returned as it is.
      if (!negate) return operand;
      auto expr = NewExpr(ExprKind::kUnary, at);
      expr->Name = "-";
      expr->Left = std::move(operand);
      return expr;
    }
    return ParsePower();
  }
  ExprPtr ParsePower() {
    ExprPtr left = ParsePrimary();
    while (Symbol("^")) {
      const Place at = Here();
      Advance();
      ExprPtr right;
      if (Symbol("-") || Symbol("+")) {
        // ParsePrimary would refuse a sign, so a signed exponent goes through ParseUnary, which
        // also takes the powers after it: `2 ^ -3 ^ 2` is 2 ^ -9. Without a sign, powers group to
        // the left: `2 ^ 3 ^ 2` is 8 ^ 2, or 64.
        right = Nested(&Parser::ParseUnary);
      } else {
        right = ParsePrimary();
      }
      left = Binary("^", std::move(left), std::move(right), at);
    }
    return left;
  }

  // Guards the native stack against deeply nested input.
  ExprPtr Nested(ExprPtr (Parser::*parse)()) {
    // Shares depth_ with ParseExpression, so signs, Nots and parentheses count towards one limit.
    if (++depth_ > kMaxDepth) Fail(m::kSyntaxError);
    ExprPtr expr = (this->*parse)();
    --depth_;
    return expr;
  }

  ExprPtr ParsePrimary() {
    const Token& token = Peek();
    const Place at = Here();
    switch (token.Kind) {
      case TokenKind::kNumber:
      case TokenKind::kString: {
        auto expr = NewExpr(ExprKind::kLiteral, at);
        expr->Value = token.Value;
        Advance();
        return expr;
      }
      case TokenKind::kDate: {
        auto expr = NewExpr(ExprKind::kLiteral, at);
        TDateTime value = 0;
        // Dates are converted while parsing, so a malformed one is a compilation error at the
        // literal.
        if (!ParseVBDate(token.Text, value)) Fail(m::kSyntaxError);
        expr->Value = OleVariant::Date(value);
        Advance();
        return expr;
      }
      case TokenKind::kSymbol:
        if (token.Text == "(") {
          Advance();
          ExprPtr inner = ParseExpression();
          Expect(")", m::kExpectedRightParen);
          // The mark goes on the inner node and no node is added for the parentheses: `(x)` is
          // still a kName.
          inner->Parenthesized = true;
          return inner;
        }
        if (token.Text == ".") Fail(m::kExpectedExpression);
        Fail(m::kExpectedExpression);
      case TokenKind::kName: {
        const std::string upper = UpperCase(token.Text);
        OleVariant literal;
        // Tested before the name is treated as a variable, so True or Nothing in an expression
        // yields a literal node.
        if (LiteralWord(upper, literal)) {
          Advance();
          auto expr = NewExpr(ExprKind::kLiteral, at);
          expr->Value = std::move(literal);
          return expr;
        }
        if (IsReserved(upper)) Fail(m::kExpectedExpression);
        return ParseChain(false);
      }
      default:
        Fail(m::kExpectedExpression);
    }
  }

  static bool LiteralWord(const std::string& upper, OleVariant& value) {
    if (upper == "TRUE" || upper == "FALSE") {
      value = OleVariant(upper == "TRUE");
    } else if (upper == "NULL") {
      value = OleVariant::Null();
    } else if (upper == "EMPTY") {
      value = OleVariant();
    } else if (upper == "NOTHING") {
      value = OleVariant(DispatchPtr());
    } else {
      return false;
    }
    return true;
  }

  // name(.member | (arguments))*. In a statement an argument list that follows a blank is the
  // call's unparenthesised arguments instead: `Response.Write (1) & "a"`.
  ExprPtr ParseChain(bool statement) {
    const Token& first = Peek();
    if (first.Kind != TokenKind::kName) Fail(m::kExpectedIdentifier);
    ExprPtr expr = NewExpr(ExprKind::kName, Here());
    expr->Name = UpperCase(first.Text);
    Advance();
    for (;;) {
      if (Symbol(".") && !Peek().SpaceBefore) {
        Advance();
        const Token& member = Peek();
        // Any name will do after the dot, even a reserved one, so `Response.End` is a member
        // access and does not close a block.
        if (member.Kind != TokenKind::kName) Fail(m::kExpectedIdentifier);
        auto access = NewExpr(ExprKind::kMember, {member.Line, member.Column});
        access->Name = member.Text;
        Deepen(*access, *expr);
        access->Left = std::move(expr);
        Advance();
        expr = std::move(access);
      } else if (Symbol("(") && !(statement && Peek().SpaceBefore)) {
        auto call = NewExpr(ExprKind::kCall, Here());
        Advance();
        Deepen(*call, *expr);
        call->Left = std::move(expr);
        if (!Accept(")")) {
          do {
            call->Args.push_back(ParseExpression());
            // Keeps the call deeper than its deepest argument: a call of depth 1 with an argument
            // of depth 5 becomes 6.
            if (call->Args.back()->Depth >= call->Depth) Deepen(*call, *call->Args.back());
          } while (Accept(","));
          Expect(")", m::kExpectedRightParen);
        }
        expr = std::move(call);
      } else {
        return expr;
      }
    }
  }

  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxChain = 1000;
  enum { kFor, kDo, kWhile };

  // Held by reference, so the token list must outlive the parser.
  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  Program program_;
  Procedure* procedure_ = nullptr;
  int inlineIf_ = 0;
  int depth_ = 0;
  int blocks_ = 0;
  int loops_[3] = {0, 0, 0};
};

}  // namespace

// Needs a non-empty list that ends with kEnd, as Tokenize supplies; ParseBlock relies on that
// token to stop.
Program Parse(const std::vector<Token>& tokens) {
  return Parser(tokens).Run();
}

}  // namespace qs::vbscript
