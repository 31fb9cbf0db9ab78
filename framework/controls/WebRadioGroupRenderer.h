// The renderers of the radio group: a div with one radio input per item, each followed by its
// text and a br (TcxCustomWebRadioGroupRenderer), and for Netscape 4 a table with a row per
// item, the input in its first cell and the text in its second
// (TcxCustomWebRadioGroupNS4Renderer).
//
//   <div nowrap style="height:32; width:100; ">
//   <input id="R1_A" name="R1" type="radio" value="A" checked />A<br />
//   <input id="R1_B" name="R1" type="radio" value="B" />B<br />
//   </div>
#pragma once

#include "framework/controls/FormControl.h"

namespace qs {

class TcxCustomWebRadioGroup;

class TcxCustomWebRadioGroupRenderer : public TcxWebFormControlRenderer {
  QS_CLASS_META(TcxCustomWebRadioGroupRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebFormControlRenderer::TcxWebFormControlRenderer;

  // The rendered radio group; raises EInvalidCast for another component.
  TcxCustomWebRadioGroup& RadioGroup() const;
  // The div with the items' inputs and texts.
  void WriteHTML() override;
  // type = "radio".
  void WriteType() override;
  // value = the text of the item.
  virtual void WriteItemValue(int index);

 protected:
  // The bare attribute checked on the input of the checked item.
  void WriteItemChecked(int index);
};

// Netscape 4: a table with a row per item.
class TcxCustomWebRadioGroupNS4Renderer : public TcxCustomWebRadioGroupRenderer {
  QS_CLASS_META(TcxCustomWebRadioGroupNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebRadioGroupRenderer::TcxCustomWebRadioGroupRenderer;
  void WriteHTML() override;
};

}  // namespace qs
