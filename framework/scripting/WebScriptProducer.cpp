/*
 * Turns one template into page text. Parsing fills the parser with items and a program, while a
 * callback set in the constructor gathers parse errors in errors_. Execute, which needs that parse
 * first, writes the items itself if the program does nothing more, or else runs it through a
 * scripter whose "Response" is this object, so either way the text lands in output_. Errors
 * collected on the way leave Execute as one exception that also carries the output.
 */
#include "framework/scripting/WebScriptProducer.h"

#include "framework/scripting/Messages.h"
#include "framework/scripting/WebScripter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// A parse error in template terms: its kind is the code; it has no line of its own.
TcxWebScriptError ParseError(const TcxWebParserExcptionInfo& info) {
  return TcxWebScriptError(info.Offset, 0, static_cast<uint16_t>(info.Kind), info.Message,
                           info.FileName, 0, msg::scripting::kParserErrorTitle, "");
}

// True when the program does nothing but write the items in order: the template has no
// script, and its items can be written without an engine.
bool OnlyWritesItems(const TcxWebScriptParser& parser) {
  // Each script block that is not blank adds a program line of its own, so for "A<%=x%>B" the
  // program has three lines and the two expected here cannot equal it.
  std::string expected;
  for (int i = 0; i < parser.ItemCount(); ++i)
    expected += Format("Response.WriteItem(%d)\r\n", {i});
  return expected == parser.GetScript();
}

}  // namespace

const TClassInfo& TcxWebScriptProducer::StaticClass() {
  static const TClass<TcxWebScriptProducer> info("TcxWebScriptProducer", "cxWebScriptProd",
                                                 &TObject::StaticClass());
  return info;
}

TcxWebScriptProducer::TcxWebScriptProducer(TComponent* component,
                                           ILocateFileService* locateFileService,
                                           std::string engineName, TTagReplacer tagHandler,
                                           bool stripParamQuotes)
    : component_(component),
      locateFileService_(locateFileService),
      engineName_(std::move(engineName)),
      tagHandler_(std::move(tagHandler)),
      stripParamQuotes_(stripParamQuotes) {
  // An error handed to this callback does not end the parse, so one template can add several.
  parser_.SetOnError(
      [this](EcxWebScriptParserException& error) { errors_.push_back(ParseError(error.Info())); });
  parser_.SetOnGetIncludeStream([this](const std::string& name) {
    return locateFileService_ != nullptr ? locateFileService_->LocateFileStream(nullptr, name)
                                         : THandedStream();
  });
}

// Defined here because the unique_ptr to TcxWebScripter needs the complete type, which the header
// only declares.
TcxWebScriptProducer::~TcxWebScriptProducer() = default;

void TcxWebScriptProducer::ParseStream(THandedStream stream) {
  parser_.ParseStream(*stream);
}

void TcxWebScriptProducer::ParseString(std::string_view text) {
  parser_.ParseString(text);
}

std::string TcxWebScriptProducer::ExpandTag(const std::string& text) const {
  if (!tagHandler_) return text;
  return ReplaceTags(text, stripParamQuotes_, tagHandler_);
}

std::string TcxWebScriptProducer::Execute() {
  if (errors_.empty() && OnlyWritesItems(parser_)) {
    for (int i = 0; i < parser_.ItemCount(); ++i) WriteItem(i);
    return output_;
  }
  scripter_ = std::make_unique<TcxWebScripter>(*this);
  scripter_->SetScriptEngine(engineName_);
  scripter_->Execute(parser_.GetScript());
  if (errors_.empty()) {
    for (const TcxScriptError& report : scripter_->Errors()) {
      int line = report.Line + 1;
      int position = report.CharPosition + 1;
      int sourceOffset = 0;
      std::string sourceName;
      parser_.TranslatePosition(line, position, sourceOffset, sourceName);
      // Only the low 16 bits of the code are kept: 0x800A03EA becomes 0x03EA, or 1002.
      errors_.emplace_back(sourceOffset, position, static_cast<uint16_t>(report.Code & 0xFFFF),
                           report.Description, std::move(sourceName), line, report.Source,
                           report.LineText);
    }
  }
  // The wrappers of the run go with its scripter, before the objects they wrap can.
  scripter_.reset();
  if (!errors_.empty()) throw EcxScriptError(std::move(errors_), output_);
  return output_;
}

void TcxWebScriptProducer::WriteItem(int index) {
  // The program passes this index and the parser reads its vector unchecked, so with two items -1
  // and 2 must be stopped here.
  if (index < 0 || index >= parser_.ItemCount())
    throw EListError(Format(msg::kListIndexError, {index}));
  if (parser_.ItemKind(index) == sikTransparentTag)
    Write(ExpandTag(parser_.Item(index)));
  else
    Write(parser_.Item(index));
}

}  // namespace qs
