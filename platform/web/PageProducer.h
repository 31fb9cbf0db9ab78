// Page producers: components that turn a template into page text by replacing its tags of the
// form "<#" name parameters ">", and the process-wide script production that runs templates
// with server-side script.
//
//   auto* producer = module->Create<TBasePageProducer>();
//   producer->SetOnHTMLTag([](TObject*, TTag, const std::string& name, TStrings& params,
//                             std::string& text) {
//     if (name == "user") text = params.Values("default");
//   });
//   producer->ContentFromString("Hello <#user default=\"you\">!");   // "Hello you!"
//
// Parameters are separated by blanks; a double-quoted part may hold blanks and ">". With
// StripParamQuotes (the default) the double quotes are taken out of each parameter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"
#include "platform/web/HandedStream.h"
#include "platform/web/WebAppServices.h"

namespace qs {

class ILocateFileService;

// The kind of a tag, by its name: "LINK", "IMAGE", "TABLE", "IMAGEMAP", "OBJECT", "EMBED" (any
// letter case); every other name is tgCustom.
QS_ENUM(TTag, tgCustom, tgLink, tgImage, tgTable, tgImageMap, tgObject, tgEmbed);

// The kind of the tag named so.
TTag TagKindOf(std::string_view tagName);

// Sender (the producer), tag kind, tag name, parameters (name=value lines), var replacement.
using THTMLTagEvent = TEvent<void(TObject* Sender, TTag Tag, const std::string& TagString,
                                  TStrings& TagParams, std::string& ReplaceText)>;

// Decides one tag: true with the replacement filled in, false to write the tag back unchanged.
using TTagReplacer =
    std::function<bool(const std::string& tagName, TStrings& params, std::string& replacement)>;

// The text with every "<#" tag handed to the replacer. A tag without its closing ">" stays
// text, as does everything after it.
std::string ReplaceTags(std::string_view text, bool stripParamQuotes, const TTagReplacer& replacer);

class TBasePageProducer : public TComponent, public ISetAppDispatcher {
  QS_CLASS(TBasePageProducer)
 public:
  // A producer owned by the owner, without dispatcher; double quotes are stripped.
  explicit TBasePageProducer(TComponent* owner);

  // The page text of the producer's own template; "" when it has none.
  std::string Content();
  // The text from the stream's position to its end with every "<#" tag replaced by the text
  // of HandleTag.
  virtual std::string ContentFromStream(TStream& stream);
  // The same for a text.
  std::string ContentFromString(std::string_view text);
  // The text from the stream's position to its end with every "<#" tag offered to
  // HandleScriptTag; the tags it does not take are written back unchanged.
  std::string ScriptTagContentFromStream(TStream& stream);

  // The replacement of one tag: the tag is classified by its name, the text starts empty and
  // OnHTMLTag may set it, so without a handler the tag disappears.
  virtual std::string HandleTag(const std::string& tagName, TStrings& params);

  // Raised for every tag the producer replaces.
  const THTMLTagEvent& OnHTMLTag() const { return onHTMLTag_; }
  void SetOnHTMLTag(THTMLTagEvent handler) { onHTMLTag_ = std::move(handler); }
  // True (the default): double quotes are taken out of tag parameters.
  bool StripParamQuotes() const { return stripParamQuotes_; }
  void SetStripParamQuotes(bool strip) { stripParamQuotes_ = strip; }

  // The component (the application services) that serves the producer's requests; nullptr
  // until set, and again once it is destroyed.
  TComponent* Dispatcher() const { return dispatcher_; }
  void SetAppDispatcher(TComponent* dispatcher) override;
  // The locate-file service of the dispatcher, or nullptr.
  ILocateFileService* LocateFileService() const;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // The producer's own template; none here.
  virtual THandedStream GetTemplateStream();
  // The hook of ScriptTagContentFromStream: true when it replaced the tag; false here.
  virtual bool HandleScriptTag(const std::string& tagName, TStrings& params,
                               std::string& replacement);

 private:
  THTMLTagEvent onHTMLTag_;
  bool stripParamQuotes_ = true;
  TComponent* dispatcher_ = nullptr;
};

// What the script production gets for one text of a template.
struct TScriptProductionArgs {
  // The template text to run.
  std::string_view Text;
  // The script engine: "JScript" or "VBScript".
  std::string EngineName;
  // Supplies the files of server-side includes; may be nullptr.
  ILocateFileService* LocateFileService = nullptr;
  // The module the producer works for.
  TComponent* Component = nullptr;
  // The producer whose tags the text holds.
  TBasePageProducer* PageProducer = nullptr;
  // The producer's setting, for the tags of the text.
  bool StripParamQuotes = true;
  // Replaces the "<#" tags of the text.
  TTagReplacer TagHandler;
};

// Runs one template text and returns what it wrote; raises the script's errors.
using TScriptProduction = std::function<std::string(const TScriptProductionArgs& args)>;

// Installs the process-wide script production (an empty function removes it). A production
// already running keeps the one it started with.
void SetScriptProduction(TScriptProduction production);
// The installed script production, or nullptr; the caller holds it while it runs.
std::shared_ptr<const TScriptProduction> ScriptProduction();

}  // namespace qs
