// The renderers of the custom control: a div holding the content, whatever overflows its size
// hidden (TcxWebCustomControlRenderer), and for Netscape 4 a table of one cell
// (TcxWebCustomControlNS4Renderer).
//
//   <div id="Notice" style="height:50; width:100; overflow:hidden; ">
//     <b>Closed on Sunday</b>
//   </div>
#pragma once

#include "framework/controls/ControlRenderer.h"

namespace qs {

class TcxWebCustomControl;

class TcxWebCustomControlRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxWebCustomControlRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The rendered control; raises EInvalidCast for another component.
  TcxWebCustomControl& CustomControl() const;
  // The div with the content.
  void WriteHTML() override;
};

// Netscape 4: a table of one cell holding the content.
class TcxWebCustomControlNS4Renderer : public TcxWebCustomControlRenderer {
  QS_CLASS_META(TcxWebCustomControlNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebCustomControlRenderer::TcxWebCustomControlRenderer;
  void WriteHTML() override;
};

}  // namespace qs
