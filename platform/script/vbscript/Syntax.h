// The tree a VBScript program parses to: expressions and statements, each with the place in
// the program where it starts (errors name it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/script/OleVariant.h"

namespace qs::vbscript {

struct Place {
  int Line = 0;
  int Column = 0;
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
  kLiteral,  // Value
  kName,     // Name: a variable, constant, procedure, built-in or named item
  kMember,   // Left.Name
  kCall,     // Left(Args): a call, an array element or an object's default member
  kUnary,    // Op ("-", "Not") Left
  kBinary,   // Left Op Right
  kIs,       // Left Is Right
};

struct Expr {
  ExprKind Kind;
  Place At;
  OleVariant Value;
  // The name, upper case for kName; as written for kMember; the operator of kUnary/kBinary
  // ("-", "NOT", "+", "MOD", "<=", ...).
  std::string Name;
  ExprPtr Left;
  ExprPtr Right;
  std::vector<ExprPtr> Args;
  // Written in parentheses: never passed ByRef.
  bool Parenthesized = false;
  // The longest path to a leaf of this expression's operator and member chains.
  int Depth = 0;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class StmtKind {
  kDim,      // Names with Bounds (empty: a scalar; Dynamic: "()")
  kReDim,    // Targets with Bounds; Preserve
  kConst,    // Names = Values
  kAssign,   // Target = Value; IsSet for Set
  kCall,     // Target: a call expression
  kIf,       // Conditions[i] → Blocks[i]; Else
  kSelect,   // Value; Cases
  kFor,      // Name = Value To Limit Step StepBy; Body
  kForEach,  // Name In Value; Body
  kDo,       // Value: the condition (may be none); TestFirst; Until
  kExit,     // Name: "FOR", "DO", "SUB", "FUNCTION"
  kOnErrorResume,
  kOnErrorGoto0,
  kErase,  // Names
};

struct Declared {
  std::string Name;  // upper case
  std::vector<ExprPtr> Bounds;
  bool Dynamic = false;
};

struct CaseClause {
  // Each test: a value (Left only), a range (Left To Right) or an "Is" comparison (Name is the
  // operator, Left the value).
  struct Test {
    ExprPtr Low;
    ExprPtr High;
    std::string Is;
  };
  std::vector<Test> Tests;  // empty: Case Else
  Block Body;
};

struct Stmt {
  StmtKind Kind;
  Place At;
  std::string Name;
  std::vector<Declared> Names;
  std::vector<ExprPtr> Values;
  ExprPtr Target;
  ExprPtr Value;
  ExprPtr Limit;
  ExprPtr StepBy;
  bool IsSet = false;
  bool Preserve = false;
  bool TestFirst = false;
  bool Until = false;
  std::vector<ExprPtr> Conditions;
  std::vector<Block> Blocks;
  Block Else;
  Block Body;
  std::vector<CaseClause> Cases;
};

struct Procedure {
  std::string Name;  // upper case
  bool IsFunction = false;
  struct Param {
    std::string Name;  // upper case
    bool ByVal = false;
  };
  std::vector<Param> Params;
  Block Body;
  Place At;
};

struct Program {
  bool OptionExplicit = false;
  Block Body;
  std::vector<std::unique_ptr<Procedure>> Procedures;
};

}  // namespace qs::vbscript
