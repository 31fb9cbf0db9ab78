#include "framework/pages/WebPageModuleHelpers.h"

#include "framework/pages/WebModulePageProducer.h"
#include "framework/pages/WebPageModule.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {
namespace {

// The text as an attribute value: "&", double quotes, "<" and ">" as character references.
// Values come back from the post, so they must not end the attribute.
std::string AttributeText(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        encoded += "&amp;";
        break;
      case '"':
        encoded += "&quot;";
        break;
      case '<':
        encoded += "&lt;";
        break;
      case '>':
        encoded += "&gt;";
        break;
      default:
        encoded += c;
    }
  }
  return encoded;
}

void WriteHiddenInput(TcxHTMLTextBuilder& builder, std::string_view name, std::string_view value) {
  builder.WriteSingleTag(TcxHTMLTagInput, true, true);
  builder.WriteAttribute(aName, AttributeText(name));
  builder.WriteAttribute(aType, "hidden");
  builder.WriteAttribute(aValue, AttributeText(value));
}

}  // namespace

TcxWebPageModuleHelper::TcxWebPageModuleHelper(TComponent& module)
    : TcxWebModuleHelper(module), producer_(module.Create<TcxWebModulePageProducer>()) {}

void TcxWebModuleRenderHelper::RenderBegin(TcxHTMLTextBuilder& builder) {
  builder.WriteBeginTag(TcxHTMLTagForm, true, true);
  builder.WriteAttribute(aName, AttributeText(module_.Name()));
  builder.WriteAttribute(aAction, AttributeText(module_.GetFormAction()));
  builder.WriteAttribute(aMethod, "post");
  builder.WriteAttribute(aEnctype, module_.GetEncodingTypeText());
  WriteHiddenInput(builder, kFormNameField, module_.Name());
  WriteHiddenInput(builder, kFormStateField, module_.GetFormState());
  TStrings& values = module_.GetValueList();
  for (int i = 0; i < values.Count(); ++i) {
    const std::string name = values.Names(i);
    WriteHiddenInput(builder, name, values.Values(name));
  }
}

void TcxWebModuleRenderHelper::RenderEnd(TcxHTMLTextBuilder& builder) {
  builder.WriteEndTag(TcxHTMLTagForm, true, true);
}

}  // namespace qs
