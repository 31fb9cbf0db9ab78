// TcxWebComponentRenderer: the base of the renderers of web components, with the steps that
// write a component's style class and its client event handlers.
//
//   void TMyRenderer::WriteHTML() {
//     HTMLTextBuilder().WriteBeginTag(TcxHTMLTagSpan, true, false);
//     WriteDefaultStyleClass();   // class="ItBlue"
//     WriteEventAttributes();     // onmouseover="...", onclick="..."
//     HTMLTextBuilder().WriteEndTag(TcxHTMLTagSpan, false, true);
//   }
#pragma once

#include "framework/render/Renderers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace qs {

class TcxWebComponent;

// The class-level operations of component renderers.
class TcxWebComponentRendererMeta : public TcxWebRendererMeta {
 public:
  using TcxWebRendererMeta::TcxWebRendererMeta;
  // Adds "common.js".
  void GetScriptFiles(TStrings& files) const override;
};

// The class-level operations of a component renderer for one browser only.
template <const TcxWebBrowserMeta& (*Browser)()>
class TcxOneBrowserRendererMeta : public TcxWebComponentRendererMeta {
 public:
  using TcxWebComponentRendererMeta::TcxWebComponentRendererMeta;
  bool IsBrowserSupported(TcxWebBrowserClass browser) const override {
    return browser == &Browser();
  }
};

class TcxWebComponentRenderer : public TcxWebRenderer {
  QS_CLASS_META(TcxWebComponentRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebRenderer::TcxWebRenderer;

  // The rendered component; raises EInvalidCast when it is not a TcxWebComponent.
  TcxWebComponent& Component() const;
  // Writes the event procedures.
  void WriteScripts() override;
  // Writes the attribute class with the Default style item's class name, when one is set.
  virtual void WriteDefaultStyleClass();
  // The events helper's event attributes, into the element being written.
  virtual void WriteEventAttributes();
  // The events helper's generated handler functions.
  virtual void WriteEventProcedures();

 protected:
  // The rendered component as the class its renderer is for; raises EInvalidCast when it is
  // not one.
  template <class T>
  T& ComponentAs() const {
    auto* component = As<T>(&TcxWebRenderer::Component());
    if (component == nullptr) throw EInvalidCast(msg::kInvalidCast);
    return *component;
  }
};

}  // namespace qs
