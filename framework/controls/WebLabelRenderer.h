// The renderers of the labels: a div with the caption (TcxCustomWebLabelRenderer), a one-cell
// table for Netscape 4 (TcxCustomWebLabelNS4Renderer) and a div holding a link for URL labels
// (TcxWebURLLabelRenderer). Without WordWrap the caption is kept on one line: inside nobr, its
// blanks as "&nbsp;".
//
//   <div id="L1" align="left" style="height:17; width:262; "><nobr>a&nbsp;b.txt</nobr></div>
#pragma once

#include "framework/controls/ControlRenderer.h"

namespace qs {

class TcxCustomWebLabel;

class TcxCustomWebLabelRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxCustomWebLabelRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The rendered label; raises EInvalidCast for another component.
  TcxCustomWebLabel& Label() const;
  // The div with the label's attributes and styles and the caption, on one line.
  void WriteHTML() override;
  // align = the Alignment text.
  virtual void WriteAlignment();
  // The caption as the browser may wrap it (WordWrap) or inside nobr with "&nbsp;" blanks.
  void WriteCaption() override;
};

// Netscape 4: a table of one cell, always left aligned.
class TcxCustomWebLabelNS4Renderer : public TcxCustomWebLabelRenderer {
  QS_CLASS_META(TcxCustomWebLabelNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebLabelRenderer::TcxCustomWebLabelRenderer;
  void WriteHTML() override;
};

// Every browser: a div holding the link element with the caption.
class TcxWebURLLabelRenderer : public TcxCustomWebLabelRenderer {
  QS_CLASS_META(TcxWebURLLabelRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebLabelRenderer::TcxCustomWebLabelRenderer;
  void WriteHTML() override;
};

}  // namespace qs
