/*
 * Supplies the defaults a renderer class inherits, which support every browser and write nothing,
 * helpers that emit small elements, and the registry that maps a component class to a replacement
 * renderer. A renderer only references its component and builder, so both must outlive it.
 */
#include "framework/render/Renderers.h"

#include "framework/render/ClientFileURLs.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/StringList.h"

namespace qs {

bool TcxWebRendererMeta::IsBrowserSupported(TcxWebBrowserClass) const {
  return true;
}

void TcxWebRendererMeta::GetScriptFiles(TStrings&) const {}

void TcxWebRendererMeta::WriteClassFormPrologue(TcxHTMLTextBuilder&) const {}

void TcxWebRendererMeta::WriteClassBeforeForm(TcxHTMLTextBuilder&) const {}

void TcxWebRendererMeta::WriteClassScripts(TcxHTMLTextBuilder&) const {}

void TcxWebRendererMeta::WriteClassStyles(TcxHTMLTextBuilder&) const {}

const TcxWebRendererMeta& TcxWebRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebRenderer> info("TcxWebRenderer", "cxWebRender",
                                                          &TObject::StaticClass());
  return info;
}

TcxWebRenderer::TcxWebRenderer(TComponent& component, TcxHTMLTextBuilder& builder)
    : component_(component), builder_(builder) {}

void WriteHiddenInput(TcxHTMLTextBuilder& builder, std::string_view name, std::string_view value) {
  // The line break is written together with the tag, yet the attributes below still land inside
  // it, because the builder inserts them at its attribute point.
  builder.WriteSingleTag(TcxHTMLTagInput, true, true);
  builder.WriteAttribute(aType, "hidden");
  builder.WriteAttribute(aName, name);
  builder.WriteAttribute(aId, name);
  builder.WriteAttribute(aValue, value);
}

void TcxWebRenderer::WriteHiddenField(std::string_view name, std::string_view value) {
  WriteHiddenInput(builder_, name, value);
}

void TcxWebRenderer::WriteSpacer(int width, int height) {
  builder_.WriteSingleTag(TcxHTMLTagImg, false, false);
  builder_.WriteAttribute(aSrc, GetImageURL("1x1.gif"));
  builder_.WriteAttribute(aWidth, width);
  builder_.WriteAttribute(aHeight, height);
  // An empty value still writes the quotes, unlike the overload without a value, which writes the
  // bare name.
  builder_.WriteAttribute(aAlt, "");
  builder_.WriteAttribute(aBorder, 0);
}

void TcxWebRendererFactory::RegisterRenderer(const TClassInfo& componentClass,
                                             const TcxWebRendererMeta& renderer) {
  // Only addresses are stored, so both class objects must live until Clear; duplicates are kept.
  registrations_.push_back({&componentClass, &renderer});
}

TcxWebRendererClass TcxWebRendererFactory::FindRendererClass(const TClassInfo* componentClass,
                                                             TcxWebBrowserClass browser) const {
  // Goes backwards so that the latest registration wins. One that does not support the browser is
  // passed over, and an older one for the same class can still match.
  for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
    if (it->componentClass == componentClass && it->renderer->IsBrowserSupported(browser)) {
      return it->renderer;
    }
  }
  return nullptr;
}

void TcxWebRendererFactory::Clear() {
  registrations_.clear();
}

TcxWebRendererFactory& RendererFactory() {
  static TcxWebRendererFactory factory;
  return factory;
}

}  // namespace qs
