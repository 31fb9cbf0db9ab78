// Parses a VBScript program to its tree.
//
//   Program program = Parse(Tokenize(text));   // raises ECompileError
#pragma once

#include <vector>

#include "platform/script/vbscript/Lexer.h"
#include "platform/script/vbscript/Syntax.h"

namespace qs::vbscript {

Program Parse(const std::vector<Token>& tokens);

}  // namespace qs::vbscript
