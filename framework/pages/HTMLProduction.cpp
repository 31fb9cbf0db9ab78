#include "framework/pages/HTMLProduction.h"

#include <algorithm>

#include "framework/controls/WebContainerControl.h"
#include "framework/intf/WebComponents.h"
#include "framework/intf/WebControls.h"
#include "framework/intf/WebPageModule.h"
#include "framework/intf/WebStyles.h"
#include "framework/pages/Messages.h"
#include "framework/pages/WebComponentProducer.h"
#include "framework/pages/WebPageModule.h"
#include "framework/render/Browsers.h"
#include "framework/render/ClientFileURLs.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

namespace qs {
namespace {

constexpr const char* kScriptLanguage = "JavaScript1.2";
constexpr const char* kScriptType = "text/javascript";
constexpr const char* kCommentStart = "<!--";
// Inside the script element the leading slashes make this line a script comment, so the closing
// marker is not run as code.
constexpr const char* kCommentEnd = "// -->";

// Each instantiation has the signature of TcxHTMLItemClass, so GetItemClass can return its address
// and the parser can make the item later.
template <class Item>
TcxComponentHTMLItem& MakeItem(TcxCustomHTMLItem& parent) {
  return parent.AddChild<Item>();
}

// Whether the tag's component offers the interface. A tag whose component does not exist (on
// a post-back) still needs the item of its class, so that a container's closing tag matches:
// the framework's base class stands for the interface then.
template <class Interface>
bool Offers(const TClassInfo* componentClass, TComponent* component, const TClassInfo& base) {
  if (component != nullptr) return As<Interface>(component) != nullptr;
  return componentClass != nullptr && componentClass->InheritsFrom(&base);
}

bool Contains(const std::vector<TComponent*>& list, const TComponent* component) {
  return std::find(list.begin(), list.end(), component) != list.end();
}

// Empties the thread's script factory when the page is written, also when writing fails.
class ScriptRegistration {
 public:
  // Clearing at the start as well keeps scripts that are still registered on this thread out of
  // the new page.
  ScriptRegistration() { ScriptFactory().ClearScripts(); }
  ~ScriptRegistration() { ScriptFactory().ClearScripts(); }
  // A copy would empty the factory when it is destroyed, possibly while the page is still being
  // written.
  ScriptRegistration(const ScriptRegistration&) = delete;
  ScriptRegistration& operator=(const ScriptRegistration&) = delete;
};

}  // namespace

TcxWebHTMLProd::TcxWebHTMLProd(TComponent& module)
    : module_(module), root_(std::make_unique<TcxComponentHTMLItem>(*this, nullptr)) {}

// Defined here because the header merely declares IcxWebComponentProducer, and unique_ptr needs
// the complete type to delete it.
TcxWebHTMLProd::~TcxWebHTMLProd() = default;

IcxWebPageModule* TcxWebHTMLProd::PageModule() const {
  return As<IcxWebPageModule>(&module_);
}

// The first match wins, so the order matters: a page module that also offers the container
// interface must still get the module item, and a container that is also a control must get the
// container item.
TcxHTMLItemClass TcxWebHTMLProd::GetItemClass(const TClassInfo* componentClass,
                                              TComponent* component) const {
  if (Offers<IcxWebPageModule>(componentClass, component, TcxCustomWebPageModule::StaticClass()))
    return &MakeItem<TcxWebModuleHTMLItem>;
  if (Offers<IcxWebContainerControl>(componentClass, component,
                                     TcxWebContainerControl::StaticClass()))
    return &MakeItem<TcxWebContainerControlHTMLItem>;
  if (Offers<IcxWebControl>(componentClass, component, TcxWebControl::StaticClass()))
    return &MakeItem<TcxWebControlHTMLItem>;
  return &MakeItem<TcxComponentHTMLItem>;
}

void TcxWebHTMLProd::AddUsedComponent(TComponent* component) {
  if (component == nullptr || Contains(usedComponents_, component)) return;
  usedComponents_.push_back(component);
  if (auto* dependencies = As<IcxWebComponentDependencies>(component)) {
    std::vector<TComponent*> list;
    dependencies->ListDependencies(list);
    for (TComponent* dependency : list) AddUsedComponent(dependency);
  }
}

void TcxWebHTMLProd::Render(std::string& result) {
  auto* client = As<IcxWebClientData>(&module_);
  browser_ = client != nullptr ? client->GetBrowser() : &TcxWebBrowserIE::StaticClass();
  TcxHTMLTextBuilder builder(browser_);
  usedComponents_.clear();
  rendererClasses_.clear();
  root_->CollectUsedComponents();
  for (TComponent* component : usedComponents_) {
    TcxWebRendererClass renderer = GetRendererClass(*component);
    if (renderer != nullptr && std::find(rendererClasses_.begin(), rendererClasses_.end(),
                                         renderer) == rendererClasses_.end())
      rendererClasses_.push_back(renderer);
  }
  ScriptRegistration scripts;
  for (TComponent* component : usedComponents_)
    if (auto* owner = As<IcxWebScriptsOwner>(component)) owner->RegisterScripts();
  BeginRender(builder);
  for (const auto& item : root_->Children()) item->RenderItem(builder);
  EndRender(builder);
  // A tag a renderer left open would break the page; it fails here instead of going out.
  builder.Finish();
  result = builder.Text();
}

TcxWebRendererClass TcxWebHTMLProd::GetRendererClass(TComponent& component) const {
  auto* render = As<IcxWebRender>(&component);
  return render != nullptr ? render->GetRendererClass(browser_) : nullptr;
}

void TcxWebHTMLProd::WriteFormPrologues(TcxHTMLTextBuilder& builder) {
  for (TComponent* component : usedComponents_)
    if (auto* render = As<IcxWebRender>(component)) render->WriteFormPrologue(builder);
}

void TcxWebHTMLProd::WriteComponentScripts(TcxHTMLTextBuilder& builder) {
  for (TComponent* component : usedComponents_)
    if (auto* render = As<IcxWebRender>(component)) render->WriteScripts(builder);
  for (TcxWebRendererClass renderer : rendererClasses_) renderer->WriteClassScripts(builder);
}

void TcxWebHTMLProd::WriteComponentStyles(TcxHTMLTextBuilder& builder) {
  for (TComponent* component : usedComponents_)
    if (auto* sheet = As<IcxWebStyleSheet>(component)) sheet->WriteStyles(builder);
  for (TcxWebRendererClass renderer : rendererClasses_) renderer->WriteClassStyles(builder);
}

void TcxWebHTMLProd::WriteStyleBlock(TcxHTMLTextBuilder& builder) {
  builder.WriteBeginTag(TcxHTMLTagStyle, true, true);
  builder.WriteText(kCommentStart, true, true);
  WriteComponentStyles(builder);
  builder.WriteText(kCommentEnd, true, true);
  builder.WriteEndTag(TcxHTMLTagStyle, true, true);
}

void TcxWebHTMLProd::WriteScriptBlock(TcxHTMLTextBuilder& builder) {
  builder.WriteBeginTag(TcxHTMLTagScript, true, true);
  builder.WriteAttribute(aLanguage, kScriptLanguage);
  builder.WriteAttribute(aType, kScriptType);
  builder.WriteText(kCommentStart, true, true);
  WriteComponentScripts(builder);
  WriteScriptTexts(builder);
  builder.WriteText(kCommentEnd, true, true);
  builder.WriteEndTag(TcxHTMLTagScript, true, true);
}

// Merges the file lists of the renderer classes, keeping the first occurrence: a.js, b.js from one
// class and b.js, c.js from the next give a.js, b.js, c.js.
void TcxWebHTMLProd::WriteScriptIncludes(TcxHTMLTextBuilder& builder) {
  TStringList files;
  for (TcxWebRendererClass renderer : rendererClasses_) {
    TStringList own;
    renderer->GetScriptFiles(own);
    for (int i = 0; i < own.Count(); ++i)
      if (files.IndexOf(own.Strings(i)) < 0) files.Add(own.Strings(i));
  }
  // Without client files the version script is left out too.
  if (files.Count() == 0) return;
  builder.WriteBeginTag(TcxHTMLTagScript, true, false);
  builder.WriteAttribute(aLanguage, kScriptLanguage);
  builder.WriteAttribute(aType, kScriptType);
  // Gives var LoomVersion = "1.0.7"; from major 1 and minor 0.7. It stands ahead of the includes
  // so that the variable is defined when those files run.
  builder.WriteText(
      Format(msg::pages::kVersionScript, {msg::pages::kVersionMajor, msg::pages::kVersionMinor}),
      false, false);
  builder.WriteEndTag(TcxHTMLTagScript, false, true);
  for (int i = 0; i < files.Count(); ++i) {
    builder.WriteBeginTag(TcxHTMLTagScript, true, false);
    builder.WriteAttribute(aLanguage, kScriptLanguage);
    builder.WriteAttribute(aSrc, GetScriptFileURL(files.Strings(i)));
    builder.WriteAttribute(aType, kScriptType);
    builder.WriteEndTag(TcxHTMLTagScript, false, true);
  }
}

void TcxWebHTMLProd::WriteBeforeForms(TcxHTMLTextBuilder& builder) {
  for (TComponent* component : usedComponents_)
    if (auto* render = As<IcxWebRender>(component)) render->WriteBeforeForm(builder);
}

void TcxWebHTMLProd::WriteClassBeforeForm(TcxHTMLTextBuilder& builder) {
  for (TcxWebRendererClass renderer : rendererClasses_) renderer->WriteClassBeforeForm(builder);
}

void TcxWebHTMLProd::WriteClassFormPrologue(TcxHTMLTextBuilder& builder) {
  for (TcxWebRendererClass renderer : rendererClasses_) renderer->WriteClassFormPrologue(builder);
}

void TcxWebHTMLProd::WriteFormFields(TcxHTMLTextBuilder& builder) {
  WriteFormPrologues(builder);
  WriteScriptFields(builder);
}

void TcxWebHTMLProd::WriteScriptFields(TcxHTMLTextBuilder& builder) {
  // The factory needs the page, so a module that is no page gets no hidden fields, even if scripts
  // were registered.
  if (IcxWebPageModule* page = PageModule()) ScriptFactory().WriteAllHiddenFields(builder, *page);
}

void TcxWebHTMLProd::WriteScriptTexts(TcxHTMLTextBuilder& builder) {
  if (IcxWebPageModule* page = PageModule()) ScriptFactory().WriteAllScripts(builder, *page);
}

bool TcxWebHTMLProd::IsFirstRequest() const {
  auto* client = As<IcxWebClientData>(&module_);
  return client == nullptr || client->IsFirstRequest();
}

std::unique_ptr<IcxWebComponentProducer> TcxWebHTMLProd::CreateComponentProducer() {
  return std::make_unique<TcxWebComponentProducer>(module_);
}

IcxWebComponentProducer& TcxWebHTMLProd::ComponentProducer() {
  // Made on first use, not in the constructor, where the virtual call would not reach an override.
  // The same producer then serves all tags of the production.
  if (!componentProducer_) componentProducer_ = CreateComponentProducer();
  return *componentProducer_;
}

// An override runs after the scripts are registered and before the first item is written.
void TcxWebHTMLProd::BeginRender(TcxHTMLTextBuilder&) {}

void TcxWebHTMLProd::EndRender(TcxHTMLTextBuilder&) {}

}  // namespace qs
