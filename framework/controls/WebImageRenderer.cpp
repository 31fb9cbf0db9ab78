#include "framework/controls/WebImageRenderer.h"

#include "framework/controls/WebImage.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {

const TcxWebComponentRendererMeta& TcxCustomWebImageRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxCustomWebImageRenderer, TcxWebComponentRendererMeta> info(
      "TcxCustomWebImageRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

TcxCustomWebImage& TcxCustomWebImageRenderer::Image() const {
  return ComponentAs<TcxCustomWebImage>();
}

void TcxCustomWebImageRenderer::WriteHTML() {
  TcxHTMLTextBuilder& builder = HTMLTextBuilder();
  const TcxCustomWebImage& image = Image();
  builder.WriteSingleTag(TcxHTMLTagImg, true, true);
  WriteName();
  WriteID();
  WriteSource();
  WriteDefaultStyleClass();
  WriteEventAttributes();
  builder.WriteAttribute(aHspace, image.HorzSpace());
  builder.WriteAttribute(aVspace, image.VertSpace());
  WriteCustomAttributes();
  WriteCustomStyles();
  WritePosition();
  WriteZIndex();
  const bool height = image.DisplayStyle() == wdsStretch ||
                      (image.DisplayStyle() == wdsProportional && image.Width() < image.Height());
  const bool width = image.DisplayStyle() == wdsStretch ||
                     (image.DisplayStyle() == wdsProportional && image.Height() < image.Width());
  if (height) builder.WriteAttribute(aHeight, image.Height());
  if (width) builder.WriteAttribute(aWidth, image.Width());
}

void TcxCustomWebImageRenderer::WriteSource() {
  HTMLTextBuilder().WriteAttribute(aSrc, Image().GetPictureURL());
  HTMLTextBuilder().WriteAttribute(aAlt, Image().AltText());
}

}  // namespace qs
