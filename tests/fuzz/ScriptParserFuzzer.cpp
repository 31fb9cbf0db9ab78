// Script templates through the script template parser: code, expression and comment blocks,
// include directives and "<#" tags, and the translation of program positions. Input: a line with
// the include file "a", a line with the include file "b", then the template. Other include
// names give an empty file, except names starting with "x", whose stream cannot be read; no
// include reaches the disk.
//
// Besides memory errors and hangs it checks that the program writes every item once and in
// order, that items are never blank and transparent tags are whole, that the line map follows
// the program's lines and points into its sources, that a template without include files is
// cut into items in its own order (no text written twice), that only an unterminated "<#" tag
// ends a parse, and that every position translates into its source.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/render/TextHelpers.h"
#include "framework/scripting/WebScriptParser.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "tests/fuzz/FuzzInput.h"

namespace qs::fuzz {
namespace {

// The program has a line writing each item, in the items' order.
void CheckProgram(const TcxWebScriptParser& parser) {
  const std::string script = "\r\n" + parser.GetScript();
  size_t at = 0;
  for (int i = 0; i < parser.ItemCount(); ++i) {
    at = script.find("\r\nResponse.WriteItem(" + std::to_string(i) + ")\r\n", at);
    Expect(at != std::string::npos, "an item not written, or out of order");
    ++at;
  }
  for (int i = 0; i < parser.ItemCount(); ++i) {
    const std::string& item = parser.Item(i);
    Expect(!IsBlankText(item), "a blank item");
    if (parser.ItemKind(i) == sikTransparentTag)
      Expect(item.front() == '<' && item.back() == '>', "a transparent tag cut short");
  }
}

void CheckLineMap(const TcxWebScriptParser& parser) {
  const TcxLineNumberMap& map = parser.LineMap();
  int previous = 0;
  for (int i = 0; i < map.Count(); ++i) {
    const TcxLineNumbers& entry = map.Item(i);
    Expect(entry.ScriptLine > previous, "line map entries out of the program's order");
    previous = entry.ScriptLine;
    Expect(entry.SourceText != nullptr && entry.SourceOffset >= 1 &&
               entry.SourceOffset <= static_cast<int64_t>(entry.SourceText->size()) + 1,
           "a line map entry outside its source");
  }
}

// Without include files every item is a piece of the template, each after the one before.
void CheckItemsFollowTheTemplate(const TcxWebScriptParser& parser, std::string_view text) {
  size_t at = 0;
  for (int i = 0; i < parser.ItemCount(); ++i) {
    const size_t found = text.find(parser.Item(i), at);
    Expect(found != std::string_view::npos, "an item that is not the template's next text");
    at = found + parser.Item(i).size();
  }
}

void CheckTranslation(const TcxWebScriptParser& parser) {
  const TcxLineNumberMap& map = parser.LineMap();
  const int lastLine = map.Count() > 0 ? map.Item(map.Count() - 1).ScriptLine : 0;
  for (int line = 0; line <= lastLine + 2; ++line) {
    for (const int column : {1, 2, 40}) {
      int l = line;
      int c = column;
      int offset = -1;
      std::string fileName = "?";
      parser.TranslatePosition(l, c, offset, fileName);
      Expect(offset >= 0, "no source offset");
      if (!fileName.empty() && fileName != "?")
        Expect(l >= 1 && c >= 1, "a position before its source's start");
    }
  }
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  const std::string fileA(input.Line());
  const std::string fileB(input.Line());
  const std::string_view text = input.Rest();

  TcxWebScriptParser parser;
  int served = 0;
  parser.SetOnError([&](EcxWebScriptParserException& e) {
    const TcxWebParserExcptionInfo& info = e.Info();
    Expect(info.Kind >= spekOther && info.Kind <= spekSyntax, "an unknown error kind");
    Expect(!info.Message.empty() && info.Offset >= 0, "an error without message or place");
  });
  parser.SetOnGetIncludeStream([&](const std::string& name) {
    if (!name.empty() && (name[0] == 'x' || name[0] == 'X')) throw EReadError("Stream read error");
    ++served;
    const std::string content = SameText(name, "a") ? fileA : SameText(name, "b") ? fileB : "";
    return THandedStream::Owned(std::make_unique<TStringStream>(content));
  });
  try {
    parser.ParseString(text);
  } catch (const EcxWebScriptParserException& e) {
    Expect(e.Info().Kind == spekSyntax && e.Message() == "Expected '>'",
           "a parse ended by another error than an unterminated tag");
    return 0;
  }
  CheckProgram(parser);
  CheckLineMap(parser);
  if (served == 0) CheckItemsFollowTheTemplate(parser, text);
  CheckTranslation(parser);
  return 0;
}
