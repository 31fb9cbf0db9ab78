#include "framework/pages/WebModulePageProducer.h"

#include <memory>

#include "framework/intf/ScriptErrors.h"
#include "framework/pages/HTMLProduction.h"
#include "framework/pages/Messages.h"
#include "framework/pages/TemplatePositions.h"
#include "framework/pages/TemplateTags.h"
#include "framework/render/Parser.h"
#include "framework/services/PageTemplate.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kServerScriptDirective = "serverscript";

const char* EngineName(TcxServerScript language) {
  // The enumeration's own names serve as engine names; PreParse looks names up in the same table
  // to get back to the value.
  return EnumTypeInfo(language).Names[language].c_str();
}

[[noreturn]] void RaisePreParsing(const char* message, const TcxParser& parser) {
  throw EcxWebPreParsingException(message, static_cast<int>(parser.SourcePos()));
}

// Requires the "%" ">" that ends a directive; the parser then stands on the ">".
void ReadDirectiveEnd(TcxParser& parser) {
  if (parser.NextToken() != '%') RaisePreParsing(msg::pages::kExpectedPercent, parser);
  if (parser.NextToken() != '>') RaisePreParsing(msg::pages::kExpectedGreater, parser);
}

// True when some "<" is followed, after blanks, by "%": only then can the text hold a
// directive, since the tokenizer steps over blanks between a directive's tokens.
bool MayHoldDirective(std::string_view text) {
  for (size_t less = text.find('<'); less != std::string_view::npos;
       less = text.find('<', less + 1)) {
    size_t next = less + 1;
    while (next < text.size() && static_cast<unsigned char>(text[next]) <= ' ') ++next;
    if (next < text.size() && text[next] == '%') return true;
  }
  return false;
}

// Takes the producer into its module's components while it produces without an owner.
class TemporaryOwnership {
 public:
  // A producer that already has an owner leaves module_ null, and then neither constructor nor
  // destructor does anything. Otherwise the destructor takes the producer out again even when the
  // production throws.
  TemporaryOwnership(TComponent& producer, TComponent* module)
      : producer_(producer), module_(producer.Owner() == nullptr ? module : nullptr) {
    if (module_ != nullptr) module_->InsertComponent(&producer_);
  }
  ~TemporaryOwnership() {
    if (module_ != nullptr) module_->RemoveComponent(&producer_);
  }
  TemporaryOwnership(const TemporaryOwnership&) = delete;
  TemporaryOwnership& operator=(const TemporaryOwnership&) = delete;

 private:
  TComponent& producer_;
  TComponent* module_;
};

// The tags of the template file the stream reads, read once and kept with the file's text,
// while the text to parse is that file's text: the output of script blocks is read anew.
const TcxTemplateTags* KeptTags(TStream& stream, const std::string& text) {
  const auto* file = As<TPageTemplateStream>(&stream);
  if (file == nullptr || file->Template().Text() != text) return nullptr;
  const TPageTemplate& page = file->Template();
  if (const auto* kept = page.Kept<TcxTemplateTags>()) return kept;
  auto tags = std::make_shared<const TcxTemplateTags>(ReadTemplateTags(text));
  return tags->WellFormed() ? page.Keep(std::move(tags)) : nullptr;
}

}  // namespace

const TClassInfo& TcxWebModulePageProducer::StaticClass() {
  static const TClass<TcxWebModulePageProducer> info("TcxWebModulePageProducer", "cxWebProd",
                                                     &TBasePageProducer::StaticClass());
  return info;
}

TcxWebModulePageProducer::TcxWebModulePageProducer(TComponent* owner)
    : TBasePageProducer(owner), module_(owner) {}

std::string TcxWebModulePageProducer::ContentFromStream(TStream& stream) {
  Assert(module_ != nullptr, "Page producer without module");
  TemporaryOwnership ownership(*this, module_);
  TcxWebHTMLProd production(*module_);
  const std::string text = ProduceScript(ReadRemaining(stream));
  if (const TcxTemplateTags* tags = KeptTags(stream, text))
    production.Parse(*tags);
  else
    production.Parse(text);
  std::string page;
  production.Render(page);
  return page;
}

std::string TcxWebModulePageProducer::ProduceScript(const std::string& templateText) {
  // The script production is installed once for the process by the scripting layer; the copy
  // taken here stays in force for this production whatever other threads do.
  std::shared_ptr<const TScriptProduction> production = ScriptProduction();
  const std::string engine = GetScriptEngine();
  TTagReplacer tags = [this](const std::string& name, TStrings& params, std::string& text) {
    text = HandleTag(name, params);
    return true;
  };
  if (production == nullptr || engine.empty())
    return ReplaceTags(templateText, StripParamQuotes(), tags);
  try {
    PreParse(templateText);
  } catch (const EcxWebPreParsingException& e) {
    throw PreParsingScriptError(e, templateText);
  }
  std::string result;
  for (const TcxScriptBlock& block : blocks_) {
    TScriptProductionArgs args;
    args.Text = block.Text;
    args.EngineName = EngineName(block.Language);
    args.LocateFileService = LocateFileService();
    args.Component = module_;
    args.PageProducer = this;
    args.StripParamQuotes = StripParamQuotes();
    args.TagHandler = tags;
    try {
      result += (*production)(args);
    } catch (const EcxScriptError& e) {
      // The script layer sees one block at a time, so the block's start offset is passed along to
      // relate the error to the full template.
      throw TemplateScriptError(e, block.StartOffset, templateText);
    }
  }
  return result;
}

std::string TcxWebModulePageProducer::GetScriptEngine() const {
  auto* page = As<IcxWebPageModule>(module_);
  return EngineName(page != nullptr ? page->GetServerScript() : JScript);
}

void TcxWebModulePageProducer::PreParse(const std::string& text) {
  blocks_.clear();
  const TEnumInfo& languages = EnumTypeInfo(TcxServerScript{});
  const auto defaultLanguage = static_cast<TcxServerScript>(languages.IndexOf(GetScriptEngine()));
  // A text without directives is one block; finding that out needs no tokenizer.
  if (!MayHoldDirective(text)) {
    blocks_.push_back({text, defaultLanguage, 0});
    return;
  }
  TcxServerScript language = defaultLanguage;
  int start = 0;
  TStringStream stream(text);
  TcxParser parser(stream);
  // Ends the current block before the "<" that began a directive, which ends at the parser.
  auto endBlock = [&](int64_t lengthWithLess, TcxServerScript next) {
    blocks_.push_back({parser.GetText().substr(0, lengthWithLess - 1), language, start});
    ReadDirectiveEnd(parser);
    parser.ClearText();
    start = static_cast<int>(parser.SourcePos());
    language = next;
    parser.NextToken();
  };
  parser.NextToken();
  while (!parser.IsEOF()) {
    if (parser.Token() != '<') {
      parser.SkipTo('<');
      continue;
    }
    const int64_t length = parser.TextLength();
    if (parser.NextToken() != '%') continue;
    const TcxParserToken afterPercent = parser.NextToken();
    if (afterPercent == '/' && parser.NextToken() != ptWord) continue;
    if (parser.Token() != ptWord) continue;
    if (!SameText(parser.ReadWord(), kServerScriptDirective)) {
      parser.NextToken();
      continue;
    }
    if (afterPercent == '/') {
      endBlock(length, defaultLanguage);
      continue;
    }
    if (parser.NextToken() != '=') RaisePreParsing(msg::pages::kExpectedEquals, parser);
    if (parser.NextToken() != ptWord) continue;
    const int namePosition = static_cast<int>(parser.SourcePos());
    const int named = languages.IndexOf(parser.ReadWord());
    if (named < 0) throw EcxWebPreParsingException(msg::pages::kExpectedScriptEngine, namePosition);
    endBlock(length, static_cast<TcxServerScript>(named));
  }
  blocks_.push_back({parser.GetText(), language, start});
}

}  // namespace qs
