// TcxWebFormControl: the base of the controls that take part in tab order and focus handling
// (buttons, edits, lists, upload fields), and TcxWebFormControlRenderer, the base of their
// renderers with the input element's type and value steps.
//
//   class TcxWebEdit : public TcxWebFormControl { ... };
//   class TcxWebEditRenderer : public TcxWebFormControlRenderer {
//     void WriteHTML() override {
//       HTMLTextBuilder().WriteSingleTag(TcxHTMLTagInput, true, true);
//       WriteName();    // the field name is the component name
//       WriteType();
//       WriteValue();
//     }
//   };
//
// Form controls publish Enabled, Hint, PopupMenu, PopupShowingType, Styles, TabOrder and
// TabStop besides the control properties.
#pragma once

#include <functional>

#include "framework/controls/ControlRenderer.h"
#include "framework/controls/WebControl.h"

namespace qs {

class TcxWebFormControl : public TcxWebControl, public IcxWebTabControl {
  QS_CLASS(TcxWebFormControl)
 public:
  using TcxWebControl::TcxWebControl;

  // The inherited events, then the focus handlers on eOnFocus and eOnBlur.
  void RegisterEvents() override;
  // The inherited scripts, then TcxWebFocusedScript.
  void RegisterScripts() override;

 protected:
  // The handler that posts the page back on the client event: the script with the name in it.
  void AddPostBackEvent(TcxHTMLEvent event, const char* script);
  // The actions "" and the named one, both running the step.
  void RegisterDefaultActions(const char* action, const std::function<void()>& run);
};

class TcxWebFormControlRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TcxWebFormControlRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;

  // The type attribute of the input element; nothing here.
  virtual void WriteType();
  // The value attribute of the input element; nothing here.
  virtual void WriteValue();

 protected:
  // The attributes that follow a form element's own ones: default style class, hint, tab
  // index, events, custom attributes and styles, size, position and z-index.
  void WriteFormElementAttributes();
};

}  // namespace qs
