// The renderers of TcxCustomWebMemo: a textarea holding the memo's lines
// (TcxCustomWebMemoRenderer); Netscape 4 sizes it with the cols and rows attributes instead of
// style class, size, position and z-index.
//
//   <textarea name="Memo1" tabindex="1" wrap="soft" ... style="height:..; width:..; ">first
//   second</textarea>
#pragma once

#include "framework/controls/WebEditRenderer.h"

namespace qs {

class TcxCustomWebMemo;

class TcxCustomWebMemoRenderer : public TcxCustomWebEditRenderer {
  QS_CLASS_META(TcxCustomWebMemoRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebEditRenderer::TcxCustomWebEditRenderer;

  // The rendered memo; raises EInvalidCast for another component.
  TcxCustomWebMemo& Memo() const;
  // The textarea with its attributes and the text.
  void WriteHTML() override;
  // cols = Cols.
  virtual void WriteCols();
  // rows = Rows.
  virtual void WriteRows();
  // wrap = "soft" with WordWrap, else "off".
  virtual void WriteWrap();

 protected:
  // The text of the lines, as character references where HTML needs them, and the end tag.
  void WriteTextAndEndTag();
};

// Netscape 4: cols and rows in place of style class, size, position and z-index.
class TcxCustomWebMemoNS4Renderer : public TcxCustomWebMemoRenderer {
  QS_CLASS_META(TcxCustomWebMemoNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebMemoRenderer::TcxCustomWebMemoRenderer;

  void WriteHTML() override;
};

}  // namespace qs
