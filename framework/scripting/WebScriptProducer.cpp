#include "framework/scripting/WebScriptProducer.h"

#include "framework/scripting/Messages.h"
#include "framework/scripting/ParsedTemplates.h"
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
      stripParamQuotes_(stripParamQuotes) {}

TcxWebScriptProducer::~TcxWebScriptProducer() = default;

std::shared_ptr<TcxWebScriptParser> TcxWebScriptProducer::NewParser() {
  Assert(parsed_ == nullptr, msg::scripting::kParserReused);
  auto parser = std::make_shared<TcxWebScriptParser>();
  parser->SetOnError(
      [this](EcxWebScriptParserException& error) { errors_.push_back(ParseError(error.Info())); });
  parser->SetOnGetIncludeStream([this](const std::string& name) {
    return locateFileService_ != nullptr ? locateFileService_->LocateFileStream(nullptr, name)
                                         : THandedStream();
  });
  return parser;
}

void TcxWebScriptProducer::Adopt(std::shared_ptr<TcxWebScriptParser> parser,
                                 const std::string_view* text) {
  parser->SetOnError({});
  parser->SetOnGetIncludeStream({});
  if (text != nullptr && errors_.empty() && !parser->HasIncludes())
    KeepParsedTemplate(*text, parser);
  parsed_ = std::move(parser);
}

const TcxWebScriptParser& TcxWebScriptProducer::Parsed() const {
  Assert(parsed_ != nullptr, msg::scripting::kProducerNotParsed);
  return *parsed_;
}

void TcxWebScriptProducer::ParseStream(THandedStream stream) {
  std::shared_ptr<TcxWebScriptParser> parser = NewParser();
  parser->ParseStream(*stream);
  Adopt(std::move(parser), nullptr);
}

void TcxWebScriptProducer::ParseString(std::string_view text) {
  if (parsed_ == nullptr) {
    if (std::shared_ptr<const TcxWebScriptParser> kept = FindParsedTemplate(text)) {
      parsed_ = std::move(kept);
      return;
    }
  }
  std::shared_ptr<TcxWebScriptParser> parser = NewParser();
  parser->ParseString(text);
  Adopt(std::move(parser), &text);
}

std::string TcxWebScriptProducer::ExpandTag(const std::string& text) const {
  if (!tagHandler_) return text;
  return ReplaceTags(text, stripParamQuotes_, tagHandler_);
}

std::string TcxWebScriptProducer::Execute() {
  const TcxWebScriptParser& parsed = Parsed();
  // A program that only writes the items in order needs no engine.
  if (errors_.empty() && !parsed.HasBlocks()) {
    for (int i = 0; i < parsed.ItemCount(); ++i) WriteItem(i);
    return output_;
  }
  scripter_ = std::make_unique<TcxWebScripter>(*this);
  scripter_->SetScriptEngine(engineName_);
  scripter_->Execute(parsed.GetScript());
  if (errors_.empty()) {
    for (const TcxScriptError& report : scripter_->Errors()) {
      int line = report.Line + 1;
      int position = report.CharPosition + 1;
      int sourceOffset = 0;
      std::string sourceName;
      parsed.TranslatePosition(line, position, sourceOffset, sourceName);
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
  const TcxWebScriptParser& parsed = Parsed();
  if (index < 0 || index >= parsed.ItemCount())
    throw EListError(Format(msg::kListIndexError, {index}));
  if (parsed.ItemKind(index) == sikTransparentTag)
    Write(ExpandTag(parsed.Item(index)));
  else
    Write(parsed.Item(index));
}

}  // namespace qs
