// The renderer of the panel, for every browser: a table frame drawn with spacer images, the
// caption in a table of its own that interrupts the top line, and a client cell whose span
// holds the children. WriteBeginHTML writes everything before the children, WriteEndHTML the
// rest.
//
//   <table id="P1" border="0" cellpadding="0" cellspacing="0" width="169" style="...">
//     ... the top line and the caption ...
//     <tr> <td bgcolor=...>...</td> <td align="left" valign="top" ...><span style="width:169; ">
//       (the children)
//     </span></td> <td bgcolor=...>...</td> </tr>
//     <tr> <td bgcolor=... colspan="3">...</td> </tr>
//   </table>
#pragma once

#include "framework/controls/ControlRenderer.h"

namespace qs {

class TcxWebPanel;

class TcxWebPanelRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxWebPanelRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The rendered panel; raises EInvalidCast for another component.
  TcxWebPanel& Panel() const;
  // The frame up to the client cell's span.
  void WriteBeginHTML() override;
  // The rest of the frame after the children.
  void WriteEndHTML() override;
  // "&nbsp;" and the caption with every blank as two "&nbsp;"; nothing without a caption.
  void WriteCaption() override;
};

}  // namespace qs
