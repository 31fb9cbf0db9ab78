// The renderers of TcxCustomWebEdit: an input element of type text or password
// (TcxCustomWebEditRenderer); Netscape 4 gets it without style class, size, position and
// z-index.
//
//   <input name="Edit1" type="text" value="abc" onblur=... onfocus=... tabindex="1" size="20"
//   style="height:22; width:124; " />
#pragma once

#include "framework/controls/FormControl.h"

namespace qs {

class TcxCustomWebEdit;

class TcxCustomWebEditRenderer : public TcxWebFormControlRenderer {
  QS_CLASS_META(TcxCustomWebEditRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebFormControlRenderer::TcxWebFormControlRenderer;

  // The rendered edit; raises EInvalidCast for another component.
  TcxCustomWebEdit& Edit() const;
  // The input element with its attributes.
  void WriteHTML() override;
  // type = "password" for a password field, else "text".
  void WriteType() override;
  // value = Text, as character references where HTML needs them.
  void WriteValue() override;
  // maxlength = MaxLength when it is 0 or more.
  virtual void WriteMaxLength();
  // The bare attribute readonly when ReadOnly is set.
  virtual void WriteReadOnly();
  // size = Size.
  virtual void WriteSizeAttribute();
};

// Netscape 4: no style class, size, position or z-index.
class TcxCustomWebEditNS4Renderer : public TcxCustomWebEditRenderer {
  QS_CLASS_META(TcxCustomWebEditNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxCustomWebEditRenderer::TcxCustomWebEditRenderer;

  // Nothing.
  void WriteDefaultStyleClass() override;
  void WriteSize() override;
  void WritePosition() override;
  void WriteZIndex() override;
};

}  // namespace qs
