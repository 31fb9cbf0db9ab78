// The renderers of the check box: a div holding the input and the caption
// (TcxCustomWebCheckBoxRenderer), and for Netscape 4 a table of one row whose first cell holds
// the input and whose second the caption (TcxCustomWebCheckBoxNS4Renderer). The events sit on
// the div, on the input for Netscape 4.
//
//   <div nowrap onblur=... style="..."><input name="C1" type="checkbox" value="true" checked
//   tabindex="1" />&nbsp;Caption</div>
#pragma once

#include "framework/controls/FormControl.h"

namespace qs {

class TcxCustomWebCheckBox;

class TcxCustomWebCheckBoxRenderer : public TcxWebFormControlRenderer {
  QS_CLASS_META(TcxCustomWebCheckBoxRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebFormControlRenderer::TcxWebFormControlRenderer;

  // The rendered check box; raises EInvalidCast for another component.
  TcxCustomWebCheckBox& CheckBox() const;
  // The div with the input and the caption, on one line.
  void WriteHTML() override;
  // type = "checkbox".
  void WriteType() override;
  // value = Value, or "true" when it is empty.
  void WriteValue() override;
  // The bare attribute checked when the box is checked.
  virtual void WriteChecked();
};

// Netscape 4: a table with the input in one cell and the caption in the next.
class TcxCustomWebCheckBoxNS4Renderer : public TcxCustomWebCheckBoxRenderer {
  QS_CLASS_META(TcxCustomWebCheckBoxNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebCheckBoxRenderer::TcxCustomWebCheckBoxRenderer;
  void WriteHTML() override;
};

}  // namespace qs
