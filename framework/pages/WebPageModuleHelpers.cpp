/*
 * Writes the page's HTML form: RenderBegin opens the form tag and adds the hidden fields that
 * bring the page's name, state and values back with the next post, and RenderEnd closes it. The
 * page's content has to be written between the two calls, so that its inputs are posted with the
 * form.
 */
#include "framework/pages/WebPageModuleHelpers.h"

#include "framework/intf/PostBackFields.h"
#include "framework/pages/WebModulePageProducer.h"
#include "framework/pages/WebPageModule.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

// Encoding keeps a quote in a value from ending the attribute early; the browser decodes it, so
// the post brings back the plain text.
void WriteHiddenInput(TcxHTMLTextBuilder& builder, std::string_view name, std::string_view value) {
  builder.WriteSingleTag(TcxHTMLTagInput, true, true);
  builder.WriteAttribute(aName, HTMLEncode(name));
  builder.WriteAttribute(aType, "hidden");
  builder.WriteAttribute(aValue, HTMLEncode(value));
}

}  // namespace

TcxWebPageModuleHelper::TcxWebPageModuleHelper(TComponent& module)
    : TcxWebModuleHelper(module), producer_(module.Create<TcxWebModulePageProducer>()) {}

void TcxWebModuleRenderHelper::RenderBegin(TcxHTMLTextBuilder& builder) {
  builder.WriteBeginTag(TcxHTMLTagForm, true, true);
  builder.WriteAttribute(aName, HTMLEncode(module_.Name()));
  builder.WriteAttribute(aAction, HTMLEncode(module_.GetFormAction()));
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
