// TcxWebScriptParser: turns a page template with server-side script into the literal items of
// the template, one generated program that writes them and runs the template's code, and the
// map from positions in that program back to the template and its included files.
//
//   TcxWebScriptParser parser;
//   parser.SetOnError([&](EcxWebScriptParserException& e) { errors.push_back(e.Info()); });
//   parser.ParseString("A<%=x%>B");
//   parser.GetScript();
//   // "Response.WriteItem(0)\r\nResponse.Write(x)\r\nResponse.WriteItem(1)\r\n"
//   parser.ItemCount();   // 2: "A" and "B", both literal text
//
// Template syntax: <% code %>, <%= expression %>, <%-- comment --%>,
// <!--#include file|page|virtual="name" --> and the transparent "<#" tags, which stay items
// for the page producer's tag replacement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// One source being parsed: its name (empty for the top-level template) and its whole text,
// shared with the line map entries that point into it.
struct TcxIncludeFile {
  std::string Name;
  std::shared_ptr<const std::string> Content;
};

// The stack of the sources being parsed, the innermost last.
class TcxIncludeFiles {
 public:
  // Reads the stream from its start to its end as the content.
  void Push(std::string name, TStream& stream);
  void Pop();
  bool Empty() const { return files_.empty(); }
  const std::string& TopName() const;
  const std::shared_ptr<const std::string>& TopContent() const;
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
  std::shared_ptr<const std::string> SourceText;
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
  // program's for the top-level template. A line outside the program keeps line, column and
  // file name. Lines end at CR LF, LF or a lone CR, in the program and the sources alike.
  void TranslatePosition(int& line, int& column, int& sourceOffset, std::string& fileName) const;

 private:
  struct ParsedItem {
    std::string Text;
    TcxWebScriptItemKind Kind;
  };
  // What one pass over one source keeps between its constructs.
  struct Pass;

  // Parses the source on top of the include stack.
  void ParseTop();
  void ReadScriptBlock(Pass& pass, int64_t tagLength, int tagOffset);
  void ReadDirective(Pass& pass, int64_t tagLength, int tagOffset);
  void ReadTransparentTag(Pass& pass, int64_t tagLength, int tagOffset);
  // Parses the include file or page in place, between the items around its directive.
  void Include(const std::string& type, const std::string& name);
  THandedStream IncludedPage(const std::string& name) const;
  THandedStream IncludedFile(const std::string& name) const;
  // Hands the exception being handled to OnError; assertion failures go on.
  void ReportError(const Pass& pass);
  // A literal piece: its text follows what a failed construct left over.
  void EmitLiteral(Pass& pass, std::string_view text, int offset);
  void AddItem(std::string text, TcxWebScriptItemKind kind, int offset);
  void EmitBlock(std::string_view block, bool expression, int offset);
  // Appends a line of the program and its line map entry.
  void AppendScript(std::string_view text, int offset);

  std::vector<ParsedItem> items_;
  std::string script_;
  // The program line the next appended text starts on.
  int scriptLine_ = 1;
  TcxLineNumberMap lineMap_;
  TcxIncludeFiles includeFiles_;
  TErrorHandler onError_;
  TIncludeStreamHandler onGetInclude_;
  bool parsed_ = false;
};

}  // namespace qs
