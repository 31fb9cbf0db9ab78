// The renderers of TcxCustomWebComboBox: the list box's select element of one row
// (TcxWebComboBoxRenderer), and without style class and width for Netscape 4.
//
//   <select name="ComboBox1" size="1" tabindex="1" ... style="width:100; ">
//     <option selected value="0">First</option>
//   </select>
#pragma once

#include "framework/controls/WebListBoxRenderer.h"

namespace qs {

class TcxWebComboBoxRenderer : public TcxCustomWebListBoxRenderer {
  QS_CLASS_META(TcxWebComboBoxRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebListBoxRenderer::TcxCustomWebListBoxRenderer;

  // size = 1.
  void WriteSizeAttribute() override;
};

class TcxWebComboBoxNS4Renderer : public TcxCustomWebListBoxNS4Renderer {
  QS_CLASS_META(TcxWebComboBoxNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebListBoxNS4Renderer::TcxCustomWebListBoxNS4Renderer;

  // size = 1.
  void WriteSizeAttribute() override;
};

}  // namespace qs
