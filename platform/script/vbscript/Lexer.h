// The tokens of a VBScript program: names (keywords are names the parser recognises, letter
// case ignored), literals, operators and statement ends.
//
//   std::vector<Token> tokens = Tokenize("x = &HFF ' comment");  // x, =, 255, end
//
// A " _" at the end of a line joins it to the next; ':' and line ends both end a statement,
// and the last token of a program is always an end of statement followed by kEnd.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/script/OleVariant.h"
#include "platform/script/vbscript/CompileMessages.h"

namespace qs::vbscript {

enum class TokenKind { kName, kNumber, kString, kDate, kSymbol, kNewline, kColon, kEnd };

struct Token {
  TokenKind Kind = TokenKind::kEnd;
  // The name as written, the symbol ("<=", "(", ...) or the text of a date literal.
  std::string Text;
  // The value of a number or string literal.
  OleVariant Value;
  // Where the token starts, from 0.
  int Line = 0;
  int Column = 0;
  // Whether blanks stand between this token and the one before: `f (1)` passes a
  // parenthesised argument, `f(1)` an argument list.
  bool SpaceBefore = false;
};

// A compilation error at a place of the program.
class ECompileError : public std::exception {
 public:
  ECompileError(msg::vbscript::CompileError error, int line, int column)
      : error_(error), line_(line), column_(column) {}
  const char* what() const noexcept override { return error_.Description; }
  int Number() const { return error_.Number; }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  msg::vbscript::CompileError error_;
  int line_;
  int column_;
};

// Raises ECompileError for an unterminated string, an invalid number or character.
std::vector<Token> Tokenize(std::string_view program);

}  // namespace qs::vbscript
