// The renderers of TcxWebButton: a button element for push buttons and input elements for the
// other kinds (TcxWebButtonRenderer); Netscape 4 and 6 get input elements for push buttons too,
// and Netscape 4 neither the style class nor size styles but size attributes.
//
//   <button name="OK1" tabindex="1" onblur=... style="height:25; width:100; ">
//     &nbsp;OK&nbsp;
//   </button>
//   <input name="Upload" type="submit" value="Upload File" tabindex="1" ... />
#pragma once

#include "framework/controls/FormControl.h"

namespace qs {

class TcxWebButton;

class TcxWebButtonRenderer : public TcxWebFormControlRenderer {
  QS_CLASS_META(TcxWebButtonRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebFormControlRenderer::TcxWebFormControlRenderer;

  // The rendered button; raises EInvalidCast for another component.
  TcxWebButton& Button() const;
  // btButton: the button element; btSubmit, btReset: the input element; btImage: the input
  // element with its image source.
  void WriteHTML() override;
  // type = the button kind's text.
  void WriteType() override;
  // value = Caption, also when it is empty.
  void WriteValue() override;
  // The glyph's img element with align="absmiddle", when the button has a glyph.
  virtual void WriteGlyph();
  // src = the glyph's URL and alt = the button's name, when the button has a glyph.
  virtual void WriteImageSource();
  // The button element: its attributes, the glyph and the caption between blanks.
  virtual void WriteButtonElement();
  // The input element with its attributes.
  virtual void WriteInputElement();
};

// Netscape 4: input elements for every kind, no style class, size as attributes.
class TcxWebButtonNS4Renderer : public TcxWebButtonRenderer {
  QS_CLASS_META(TcxWebButtonNS4Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebButtonRenderer::TcxWebButtonRenderer;

  void WriteHTML() override;
  // Nothing.
  void WriteDefaultStyleClass() override;
  // The attributes height and width.
  void WriteSize() override;
};

// Netscape 6: input elements for every kind.
class TcxWebButtonNS6Renderer : public TcxWebButtonRenderer {
  QS_CLASS_META(TcxWebButtonNS6Renderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebButtonRenderer::TcxWebButtonRenderer;

  void WriteHTML() override;
};

}  // namespace qs
