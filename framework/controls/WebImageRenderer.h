// The renderer of the image, for every browser: one img element, whose width and height
// attributes follow the image's DisplayStyle.
//
//   <img name="Logo" id="Logo" src="/logo.gif" alt="Logo" hspace="0" vspace="0" width="80" />
#pragma once

#include "framework/controls/ControlRenderer.h"

namespace qs {

class TcxCustomWebImage;

class TcxCustomWebImageRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxCustomWebImageRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The rendered image; raises EInvalidCast for another component.
  TcxCustomWebImage& Image() const;
  // The img element; no title.
  void WriteHTML() override;
  // src = the picture's URL, then alt = AltText.
  virtual void WriteSource();
};

}  // namespace qs
