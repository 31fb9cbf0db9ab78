#include "framework/scripting/WebScriptParser.h"

#include <initializer_list>

#include "framework/render/LineBreaks.h"
#include "framework/render/Parser.h"
#include "framework/render/TextHelpers.h"
#include "framework/scripting/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

EcxWebScriptParserException Expected(std::string_view what) {
  return EcxWebScriptParserException(Format(msg::scripting::kExpected, {what}), spekSyntax);
}

int Offset(const TcxParser& tokens) {
  return static_cast<int>(tokens.SourcePos());
}

bool IsToken(const TcxParser& tokens, char c) {
  return tokens.Token() == static_cast<TcxParserToken>(c);
}

// The length of the longest proper prefix of the delimiter that ends its first `matched`
// characters: where matching goes on after a mismatch ("---%>" still ends a comment).
size_t Overlap(std::string_view delimiter, size_t matched) {
  for (size_t k = matched - 1; k > 0; --k)
    if (delimiter.substr(matched - k, k) == delimiter.substr(0, k)) return k;
  return 0;
}

// Reads on from the current token through the delimiter, each of its characters a token of its
// own, so that blanks may stand between them. At the end of the text raises kind 6 naming it.
void ReadThrough(TcxParser& tokens, std::string_view delimiter) {
  size_t matched = 0;
  for (;; tokens.NextToken()) {
    if (tokens.IsEOF()) throw Expected(delimiter);
    while (matched > 0 && !IsToken(tokens, delimiter[matched]))
      matched = Overlap(delimiter, matched);
    if (IsToken(tokens, delimiter[matched])) ++matched;
    if (matched == delimiter.size()) return;
  }
}

enum class TDirectiveRead {
  kInclude,
  // Other text after "<!", which stays literal.
  kOther,
  // Other text that stopped at a "<", which may begin a construct of its own.
  kOtherBeforeTag,
};

TDirectiveRead NotADirective(const TcxParser& tokens) {
  return IsToken(tokens, '<') ? TDirectiveRead::kOtherBeforeTag : TDirectiveRead::kOther;
}

// Reads what follows "<!" as an include directive, leaving the tokenizer on its final ">".
TDirectiveRead ReadIncludeDirective(TcxParser& tokens, std::string& type, std::string& name) {
  for (const char c : {'-', '-', '#'}) {
    tokens.NextToken();
    if (!IsToken(tokens, c)) return NotADirective(tokens);
  }
  if (tokens.NextToken() != ptWord) return NotADirective(tokens);
  if (!SameText(tokens.ReadWord(), msg::scripting::kIncludeDirective))
    return TDirectiveRead::kOther;
  if (tokens.NextToken() != ptWord) throw Expected(msg::scripting::kIncludeType);
  type = tokens.ReadWord();
  if (!SameText(type, msg::scripting::kIncludePage) &&
      !SameText(type, msg::scripting::kIncludeFile) &&
      !SameText(type, msg::scripting::kIncludeVirtual))
    throw Expected(msg::scripting::kIncludeType);
  tokens.NextToken();
  if (!IsToken(tokens, '=')) throw Expected(msg::scripting::kEquals);
  tokens.NextToken();
  if (!IsToken(tokens, '"')) throw Expected(msg::scripting::kQuote);
  const int64_t valueStart = tokens.TextLength();
  for (tokens.NextToken(); !IsToken(tokens, '"'); tokens.NextToken())
    if (tokens.IsEOF() || IsToken(tokens, '>')) throw Expected(msg::scripting::kQuote);
  // The passed-over text has the blanks that stepping skipped: the name exactly as written.
  const std::string text = tokens.GetText();
  name = text.substr(valueStart, text.size() - 1 - valueStart);
  tokens.NextToken();
  ReadThrough(tokens, msg::scripting::kDirectiveEnd);
  return TDirectiveRead::kInclude;
}

}  // namespace

EcxWebScriptParserException::EcxWebScriptParserException(std::string message, int kind)
    : Exception(message) {
  info_.Message = std::move(message);
  info_.Kind = kind;
}

struct TcxWebScriptParser::Pass {
  explicit Pass(TcxParser& source) : tokens(source) {}
  TcxParser& tokens;
  // Where the text of the next literal starts.
  int literalOffset = 1;
  // The text of an include directive that failed, to be written with the next literal.
  std::string leftOver;
  int leftOverOffset = 0;
};

void TcxWebScriptParser::ParseStream(TStream& stream) {
  Assert(!parsed_, msg::scripting::kParserReused);
  parsed_ = true;
  items_.clear();
  script_.clear();
  scriptLine_ = 1;
  includeFiles_.Clear();
  includeFiles_.Push({}, stream);
  lineMap_.Clear();
  ParseTop();
}

void TcxWebScriptParser::ParseString(std::string_view text) {
  TPointerStream stream(text.data(), text.size());
  ParseStream(stream);
}

void TcxWebScriptParser::ParseTop() {
  const std::shared_ptr<const std::string> source = includeFiles_.TopContent();
  TPointerStream stream(source->data(), source->size());
  TcxParser tokens(stream);
  Pass pass(tokens);
  for (;;) {
    if (!IsToken(tokens, '<') && !tokens.IsEOF()) tokens.SkipTo('<');
    if (tokens.IsEOF()) break;
    // The passed-over text ends with this "<".
    const int64_t tagLength = tokens.TextLength();
    const int tagOffset = Offset(tokens);
    switch (tokens.NextToken()) {
      case '%':
        try {
          ReadScriptBlock(pass, tagLength, tagOffset);
        } catch (...) {
          ReportError(pass);
        }
        break;
      case '!':
        try {
          ReadDirective(pass, tagLength, tagOffset);
        } catch (...) {
          ReportError(pass);
        }
        break;
      case '#':
        ReadTransparentTag(pass, tagLength, tagOffset);
        break;
      default:  // a "<" of the text
        break;
    }
  }
  EmitLiteral(pass, tokens.GetText(), pass.literalOffset);
}

void TcxWebScriptParser::ReadScriptBlock(Pass& pass, int64_t tagLength, int tagOffset) {
  TcxParser& tokens = pass.tokens;
  bool expression = false;
  bool comment = false;
  tokens.NextToken();
  if (IsToken(tokens, '=')) {
    expression = true;
    tokens.NextToken();
  } else if (IsToken(tokens, '-')) {
    // A single "-" is the code's own: it cannot start the closing delimiter, so reading on
    // from the character after it finds the same end.
    tokens.NextToken();
    if (IsToken(tokens, '-')) {
      comment = true;
      tokens.NextToken();
    }
  }
  ReadThrough(tokens, comment ? msg::scripting::kCommentEnd : msg::scripting::kBlockEnd);
  const std::string text = tokens.GetText();
  const std::string_view all(text);
  EmitLiteral(pass, all.substr(0, tagLength - 1), pass.literalOffset);
  if (!comment) EmitBlock(all.substr(tagLength - 1), expression, tagOffset);
  pass.literalOffset = Offset(tokens);
  tokens.ClearText();
}

void TcxWebScriptParser::ReadDirective(Pass& pass, int64_t tagLength, int tagOffset) {
  TcxParser& tokens = pass.tokens;
  std::string type;
  std::string name;
  switch (ReadIncludeDirective(tokens, type, name)) {
    case TDirectiveRead::kOtherBeforeTag:
      // Left in the passed-over text, so that a block right after "<!--" still is one.
      return;
    case TDirectiveRead::kOther:
      EmitLiteral(pass, tokens.GetText(), tagOffset);
      break;
    case TDirectiveRead::kInclude: {
      std::string text = tokens.GetText();
      EmitLiteral(pass, std::string_view(text).substr(0, tagLength - 1), pass.literalOffset);
      try {
        Include(type, name);
      } catch (...) {
        // What stood before the directive is written already; the directive's own text
        // goes with the next literal.
        pass.leftOver = text.substr(tagLength - 1);
        pass.leftOverOffset = tagOffset;
        tokens.ClearText();
        throw;
      }
      break;
    }
  }
  pass.literalOffset = Offset(tokens);
  tokens.ClearText();
  if (!tokens.IsEOF()) tokens.NextToken();
}

void TcxWebScriptParser::ReadTransparentTag(Pass& pass, int64_t tagLength, int tagOffset) {
  TcxParser& tokens = pass.tokens;
  tokens.SkipTo('>');
  if (tokens.IsEOF()) throw Expected(msg::scripting::kTagEnd);
  const std::string text = tokens.GetText();
  EmitLiteral(pass, std::string_view(text).substr(0, tagLength - 1), pass.literalOffset);
  AddItem(text.substr(tagLength - 1), sikTransparentTag, tagOffset);
  pass.literalOffset = Offset(tokens);
  tokens.ClearText();
}

void TcxWebScriptParser::ReportError(const Pass& pass) {
  try {
    throw;
  } catch (EcxWebScriptParserException& error) {
    error.Info().Offset = Offset(pass.tokens);
    error.Info().FileName = includeFiles_.TopName();
    if (onError_) onError_(error);
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception& other) {
    EcxWebScriptParserException error(other.what(), spekOther);
    if (onError_) onError_(error);
  }
}

void TcxWebScriptParser::EmitLiteral(Pass& pass, std::string_view text, int offset) {
  if (pass.leftOver.empty()) return AddItem(std::string(text), sikText, offset);
  std::string joined = std::move(pass.leftOver);
  pass.leftOver.clear();
  joined.append(text);
  AddItem(std::move(joined), sikText, pass.leftOverOffset);
}

void TcxWebScriptParser::AddItem(std::string text, TcxWebScriptItemKind kind, int offset) {
  // Line breaks and spaces between blocks are not written.
  if (IsBlankText(text)) return;
  items_.push_back({std::move(text), kind});
  AppendScript(
      Format(msg::scripting::kWriteItemLine, {msg::scripting::kResponseObject, ItemCount() - 1}),
      offset);
}

void TcxWebScriptParser::EmitBlock(std::string_view block, bool expression, int offset) {
  const size_t opening = block.find(expression ? '=' : '%');
  std::string_view body = block.substr(opening + 1);
  body = body.substr(0, body.rfind('%'));
  if (IsBlankText(body)) return;
  // The offset of the script text's first character.
  offset += static_cast<int>(opening) + 1;
  hasBlocks_ = true;
  if (expression)
    AppendScript(Format(msg::scripting::kWriteLine, {msg::scripting::kResponseObject, body}),
                 offset);
  else
    AppendScript(body, offset);
}

void TcxWebScriptParser::AppendScript(std::string_view text, int offset) {
  // Every text appended ends its line, so each starts a line of its own: column 0.
  lineMap_.Add({offset, scriptLine_, 0, includeFiles_.TopName(), includeFiles_.TopContent()});
  script_.append(text).append("\r\n");
  scriptLine_ += CountLineBreaks(text) + 1;
}

}  // namespace qs
