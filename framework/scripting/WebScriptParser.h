// TcxWebScriptParser: turns a page template with server-side script into the literal items of
// the template, one generated program that writes them and runs the template's code, and the
// map from positions in that program back to the template and its included files.
//
//   TcxWebScriptParser parser;
//   parser.SetOnError([&](EcxWebScriptParserException& e) { errors.push_back(e.Info()); });
//   parser.ParseString("A<%=x%>B");
//   parser.GetScript();   //
//   "Response.WriteItem(0)\r\nResponse.Write(x)\r\nResponse.WriteItem(1)\r\n" parser.ItemCount();
//   // 2: "A" and "B", both literal text
//
// Template syntax: <% code %>, <%= expression %>, <%-- comment --%>,
// <!--#include file|page|virtual="name" --> and the transparent "<#" tags, which stay items
// for the page producer's tag replacement.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/web/HandedStream.h"

namespace qs {

// The kinds of parse errors (EcxWebScriptParserException's Kind).
enum TcxWebScriptParserErrorKind : int {
  spekOther = 0,               // any other exception during a construct: its message
  spekUnsupportedInclude = 1,  // "Unsupported include type '%s'"
  spekRecursiveInclude = 2,    // "The %s %s recursively includes itself"
  spekPageNotFound = 3,        // "Cannot find included page: %s"
  spekFileNotFound = 4,        // "Cannot find included file: %s"
  spekPageWithoutContent = 5,  // "Page %s does not support inclusion"
  spekSyntax = 6,              // "Expected '%s'"
};

// Where and what a parse error is.
struct TcxWebParserExcptionInfo {
  // The tokenizer's offset (from 1) when the error was reported.
  int Offset = 0;
  std::string Message;
  int Kind = spekOther;
  // The include file being parsed; empty for the top-level template.
  std::string FileName;
};

class EcxWebScriptParserException : public Exception {
 public:
  EcxWebScriptParserException(std::string message, int kind);
  const char* ClassName() const noexcept override { return "EcxWebScriptParserException"; }
  TcxWebParserExcptionInfo& Info() { return info_; }
  const TcxWebParserExcptionInfo& Info() const { return info_; }

 private:
  TcxWebParserExcptionInfo info_;
};

// One source being parsed: its name (empty for the top-level template) and its whole text.
struct TcxIncludeFile {
  std::string Name;
  std::string Content;
};

// The stack of the sources being parsed, the innermost last.
class TcxIncludeFiles {
 public:
  // Reads the stream from its start to its end as the content.
  void Push(std::string name, TStream& stream);
  void Pop();
  bool Empty() const { return files_.empty(); }
  const std::string& TopName() const;
  const std::string& TopContent() const;
  // The position of the source of that name (letter case ignored), or -1.
  int IndexOf(std::string_view name) const;
  void Clear() { files_.clear(); }

 private:
  std::vector<TcxIncludeFile> files_;
};

// One line of the generated program that writes an item or carries a block.
struct TcxLineNumbers {
  // Where the item or the block's script text starts in its source (from 1).
  int SourceOffset = 0;
  // The program line the text starts on (from 1) and the characters before it on that line.
  int ScriptLine = 0;
  int ScriptColumn = 0;
  // The source: its name (empty for the top-level template) and its text.
  std::string FileName;
  std::string SourceText;
};

class TcxLineNumberMap {
 public:
  void Add(TcxLineNumbers entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const TcxLineNumbers& Item(int index) const { return entries_[index]; }

 private:
  std::vector<TcxLineNumbers> entries_;
};

// The kinds of items.
enum TcxWebScriptItemKind : int { sikText = 0, sikTransparentTag = 1 };

class TcxWebScriptParser {
 public:
  using TErrorHandler = std::function<void(EcxWebScriptParserException& error)>;
  // The stream of an include file of that name, or none.
  using TIncludeStreamHandler = std::function<THandedStream(const std::string& name)>;

  // Receives every parse error; without it errors are dropped.
  void SetOnError(TErrorHandler handler) { onError_ = std::move(handler); }
  // Asked for an include file's stream when the file-manager hook has none.
  void SetOnGetIncludeStream(TIncludeStreamHandler handler) { onGetInclude_ = std::move(handler); }

  // Parses the template read from the stream. Only the first top-level parse of a parser is
  // taken; a second raises EAssertionFailed. An unterminated "<#" tag raises
  // EcxWebScriptParserException (kind 6, "Expected '>'").
  void ParseStream(TStream& stream);
  void ParseString(std::string_view text);

  // The generated program.
  const std::string& GetScript() const { return script_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_[index].Text; }
  TcxWebScriptItemKind ItemKind(int index) const { return items_[index].Kind; }
  const TcxLineNumberMap& LineMap() const { return lineMap_; }

  // Maps a program position (line and column from 1) to its source: the offset in it (from 1)
  // and its name; line and column become the source's own for an included file and stay the
  // program's for the top-level template.
  void TranslatePosition(int& line, int& column, int& sourceOffset, std::string& fileName) const;

 private:
  struct ParsedItem {
    std::string Text;
    TcxWebScriptItemKind Kind;
  };
  std::vector<ParsedItem> items_;
  std::string script_;
  TcxLineNumberMap lineMap_;
  TcxIncludeFiles includeFiles_;
  TErrorHandler onError_;
  TIncludeStreamHandler onGetInclude_;
  const TStream* mainStream_ = nullptr;
};

}  // namespace qs
