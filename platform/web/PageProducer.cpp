/*
 * Turns template text into page text by finding tags that open with "<#" and splicing in what a
 * callback supplies. Content reads the template stream and passes through ContentFromStream and
 * ContentFromString to ReplaceTags, the one scanner, which calls back into HandleTag and so the
 * OnHTMLTag handler. ScriptTagContentFromStream uses the same scanner but lets HandleScriptTag
 * decline a tag. The process-wide script production is separate state, kept behind a mutex.
 */
#include "platform/web/PageProducer.h"

#include <array>
#include <mutex>

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// The parameter text split at blanks outside double quotes.
void ParseTagParams(std::string_view text, bool stripQuotes, TStrings& params) {
  // With stripQuotes, a="x y" b gives two entries, a=x y and b; without it the first keeps its
  // quotes.
  std::string param;
  bool quoted = false;
  // Empty pieces are dropped, so runs of blanks add no entries. The clear is needed because a
  // moved-from string has unspecified content.
  auto flush = [&] {
    if (!param.empty()) params.Add(std::move(param));
    param.clear();
  };
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      if (stripQuotes) continue;
    } else if (!quoted && IsBlank(c)) {
      flush();
      continue;
    }
    param += c;
  }
  flush();
}

// The lock guards only the pointer, not a run of the production it points to.
struct ScriptProductionSetting {
  std::mutex lock;
  std::shared_ptr<const TScriptProduction> production;
};

ScriptProductionSetting& Setting() {
  static ScriptProductionSetting setting;
  return setting;
}

}  // namespace

TTag TagKindOf(std::string_view tagName) {
  static constexpr std::array<std::pair<const char*, TTag>, 6> kKinds{{{"LINK", tgLink},
                                                                       {"IMAGE", tgImage},
                                                                       {"TABLE", tgTable},
                                                                       {"IMAGEMAP", tgImageMap},
                                                                       {"OBJECT", tgObject},
                                                                       {"EMBED", tgEmbed}}};
  for (const auto& [name, kind] : kKinds)
    if (SameText(tagName, name)) return kind;
  return tgCustom;
}

std::string ReplaceTags(std::string_view text, bool stripParamQuotes,
                        const TTagReplacer& replacer) {
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  // In "Hi <#u>!" start is 3, the name is "u", i stops at 6 on the ">", and scanning resumes at 7.
  for (size_t start; (start = text.find("<#", pos)) != std::string_view::npos;) {
    result.append(text.substr(pos, start - pos));
    size_t i = start + 2;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != '>') ++i;
    const std::string name(text.substr(start + 2, i - start - 2));
    const size_t paramsStart = i;
    // A ">" inside double quotes does not end the tag, so an unbalanced quote can run on into
    // later text.
    for (bool quoted = false; i < text.size() && (quoted || text[i] != '>'); ++i)
      if (text[i] == '"') quoted = !quoted;
    // No closing ">" was found. Moving pos back to the "<#" makes the final append copy the tag
    // and all that follows verbatim.
    if (i == text.size()) {
      pos = start;
      break;
    }
    TStringList params;
    ParseTagParams(text.substr(paramsStart, i - paramsStart), stripParamQuotes, params);
    std::string replacement;
    if (replacer(name, params, replacement))
      result += replacement;
    else
      result.append(text.substr(start, i + 1 - start));
    // Scanning goes on in the source text, so tags inside a replacement are not expanded.
    pos = i + 1;
  }
  result.append(text.substr(pos));
  return result;
}

const TClassInfo& TBasePageProducer::StaticClass() {
  static const TClass<TBasePageProducer> info(
      "TBasePageProducer", "HTTPProd", &TComponent::StaticClass(),
      [](TPropertyTable<TBasePageProducer>& p) {
        // The declared default has to agree with the initial value of stripParamQuotes_.
        p.Bool("StripParamQuotes", &TBasePageProducer::StripParamQuotes,
               &TBasePageProducer::SetStripParamQuotes)
            .Default(true);
        p.Event("OnHTMLTag", &TBasePageProducer::OnHTMLTag, &TBasePageProducer::SetOnHTMLTag);
      });
  return info;
}

TBasePageProducer::TBasePageProducer(TComponent* owner) : TComponent(owner) {}

std::string TBasePageProducer::Content() {
  THandedStream stream = GetTemplateStream();
  return stream ? ContentFromStream(*stream) : std::string();
}

// Content comes through here too, so an override changes both.
std::string TBasePageProducer::ContentFromStream(TStream& stream) {
  return ContentFromString(ReadRemaining(stream));
}

std::string TBasePageProducer::ContentFromString(std::string_view text) {
  return ReplaceTags(text, stripParamQuotes_,
                     [this](const std::string& name, TStrings& params, std::string& replacement) {
                       // Answering true even for an empty replacement is what removes unhandled
                       // tags from the page.
                       replacement = HandleTag(name, params);
                       return true;
                     });
}

// Bypasses HandleTag, so OnHTMLTag is not raised unless an override of HandleScriptTag does so.
std::string TBasePageProducer::ScriptTagContentFromStream(TStream& stream) {
  return ReplaceTags(ReadRemaining(stream), stripParamQuotes_,
                     [this](const std::string& name, TStrings& params, std::string& replacement) {
                       return HandleScriptTag(name, params, replacement);
                     });
}

std::string TBasePageProducer::HandleTag(const std::string& tagName, TStrings& params) {
  std::string replacement;
  if (onHTMLTag_) onHTMLTag_(this, TagKindOf(tagName), tagName, params, replacement);
  return replacement;
}

// Registers for the dispatcher's free notification, which lets Notification clear the pointer
// before it dangles. The old dispatcher is unregistered first.
void TBasePageProducer::SetAppDispatcher(TComponent* dispatcher) {
  if (dispatcher == dispatcher_) return;
  if (dispatcher_ != nullptr) dispatcher_->RemoveFreeNotification(this);
  dispatcher_ = dispatcher;
  if (dispatcher_ != nullptr) dispatcher_->FreeNotification(this);
}

ILocateFileService* TBasePageProducer::LocateFileService() const {
  auto* provider = As<IGetLocateFileService>(dispatcher_);
  return provider != nullptr ? provider->GetLocateFileService() : nullptr;
}

void TBasePageProducer::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Notifications may concern other components, hence the comparison.
  if (operation == opRemove && component == dispatcher_) dispatcher_ = nullptr;
}

THandedStream TBasePageProducer::GetTemplateStream() {
  return {};
}

bool TBasePageProducer::HandleScriptTag(const std::string&, TStrings&, std::string&) {
  return false;
}

void SetScriptProduction(TScriptProduction production) {
  ScriptProductionSetting& setting = Setting();
  std::lock_guard guard(setting.lock);
  // An empty function is stored as a null pointer, so callers need only one test.
  setting.production =
      production ? std::make_shared<const TScriptProduction>(std::move(production)) : nullptr;
}

std::shared_ptr<const TScriptProduction> ScriptProduction() {
  ScriptProductionSetting& setting = Setting();
  std::lock_guard guard(setting.lock);
  // The copy is made under the lock and shares ownership, so a replacement installed meanwhile
  // cannot destroy a production the caller still holds.
  return setting.production;
}

}  // namespace qs
