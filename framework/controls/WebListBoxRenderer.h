// The renderers of TcxCustomWebListBox: a select element with one option per item
// (TcxCustomWebListBoxRenderer); Netscape 4 gets it without style class and width.
//
//   <select name="ListBox1" size="5" tabindex="1" ... style="width:100; ">
//     <option value="0">First</option>
//     <option selected value="1">Second</option>
//   </select>
#pragma once

#include "framework/controls/ControlRenderer.h"

namespace qs {

class TcxCustomWebListBox;

class TcxCustomWebListBoxRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxCustomWebListBoxRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The rendered list box; raises EInvalidCast for another component.
  TcxCustomWebListBox& ListBox() const;
  // The select element with its attributes and options.
  void WriteHTML() override;
  // value = the Value of the item at the index, on its option.
  virtual void WriteItemValue(int index);
  // The bare attribute multiple with MultiSelect.
  virtual void WriteMultiple();
  // The bare attribute selected when the item at the index is selected.
  virtual void WriteItemSelected(int index);
  // size = Size.
  virtual void WriteSizeAttribute();
  // The style width only: the rows set the height.
  void WriteSize() override;
};

// Netscape 4: no style class and no width.
class TcxCustomWebListBoxNS4Renderer : public TcxCustomWebListBoxRenderer {
  QS_CLASS_META(TcxCustomWebListBoxNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebListBoxRenderer::TcxCustomWebListBoxRenderer;

  // Nothing.
  void WriteDefaultStyleClass() override;
  void WriteSize() override;
};

}  // namespace qs
