/*
 * Renders a file input and gives access to the file posted for it. The component name links the
 * two sides: it names the input in the page and selects the part in the posted body. Lookups go to
 * the current request each time they are made, and only the last extracted file is kept, owned by
 * the control.
 */
#include "framework/controls/WebFileUpload.h"

#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TClassInfo& TcxWebFileUpload::StaticClass() {
  using C = TcxWebFileUpload;
  static const TClass<C> info("TcxWebFileUpload", "cxWebFileUpload",
                              &TcxWebFormControl::StaticClass(), [](TPropertyTable<C>& p) {
                                p.String("Device", &C::Device, &C::SetDevice);
                                p.String("Accept", &C::Accept, &C::SetAccept);
                              });
  return info;
}

TcxWebFileUpload::TcxWebFileUpload(TComponent* owner) : TcxWebFormControl(owner) {}

TcxWebFileUpload::~TcxWebFileUpload() = default;

bool TcxWebFileUpload::HasFile() const {
  // No request is passed, so the extractor takes the one of the current web context.
  return TWebFileExtractor::HasFile(Name());
}

TWebFile* TcxWebFileUpload::GetUploadedFile() {
  // Dropped before the new lookup, so a pointer from the previous call is dead even when this call
  // finds nothing.
  file_.reset();
  // The file object scans the body as HasFile would and has no stream when there is no file.
  auto file = std::make_unique<TWebFile>(Name());
  // Keeping only an object with a stream lets the caller test the result for nullptr alone.
  if (file->Stream() != nullptr) file_ = std::move(file);
  return file_.get();
}

void TcxWebFileUpload::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxWebFileUploadRenderer::StaticClass());
}

const TcxWebComponentRendererMeta& TcxWebFileUploadRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebFileUploadRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebFileUploadRenderer", "cxWebFileUpload", &TcxWebFormControlRenderer::StaticClass());
  return info;
}

void TcxWebFileUploadRenderer::WriteHTML() {
  // Opens the tag that the following steps add their attributes to.
  HTMLTextBuilder().WriteSingleTag(TcxHTMLTagInput, true, true);
  WriteName();
  WriteType();
  WriteDisabled();
  WriteFormElementAttributes();
}

void TcxWebFileUploadRenderer::WriteType() {
  HTMLTextBuilder().WriteAttribute(aType, "file");
}

}  // namespace qs
