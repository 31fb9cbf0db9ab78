// Renderers: the objects that write a component's HTML for one browser, and the registry that
// lets an application replace the renderer of a component class.
//
// A renderer class is a class used as a value (TcxWebRendererClass): its metaclass carries the
// class-level operations (browser support, script files, the once-per-page writes) and the
// virtual constructor. A renderer instance lives for one render step and writes through the
// page's text builder. A descendant with class-level operations of its own derives a metaclass
// from its parent's and binds both with TcxWebRendererClassOf:
//
//   class TMyRendererMeta : public TcxWebRendererMeta {
//    public:
//     using TcxWebRendererMeta::TcxWebRendererMeta;
//     bool IsBrowserSupported(TcxWebBrowserClass b) const override {
//       return b == &TcxWebBrowserNS4::StaticClass();
//     }
//   };
//   class TMyRenderer : public TcxWebRenderer {
//     QS_CLASS_META(TMyRenderer, TcxWebRendererMeta)
//    public:
//     using TcxWebRenderer::TcxWebRenderer;
//     void WriteHTML() override { WriteSpacer(10, 1); }
//   };
//   // in the .cpp:
//   const TcxWebRendererMeta& TMyRenderer::StaticClass() {
//     static const TcxWebRendererClassOf<TMyRenderer, TMyRendererMeta> info(
//         "TMyRenderer", "MyUnit", &TcxWebRenderer::StaticClass());
//     return info;
//   }
//   TMyRenderer::StaticClass().CreateRenderer(component, builder)->WriteHTML();
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/render/Browsers.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebRenderer;
class TStrings;

// The metaclass of the renderer classes: their class-level operations, which the page calls
// once per distinct renderer class, and their virtual constructor.
class TcxWebRendererMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // A renderer of this class for one render step of the component.
  virtual std::unique_ptr<TcxWebRenderer> CreateRenderer(TComponent& component,
                                                         TcxHTMLTextBuilder& builder) const = 0;
  // True when this class renders for the browser (null: no browser); true for every browser.
  virtual bool IsBrowserSupported(TcxWebBrowserClass browser) const;
  // Adds the client script files the page must include; adds nothing.
  virtual void GetScriptFiles(TStrings& files) const;
  // Writes just after the page's form element and its hidden fields; nothing.
  virtual void WriteClassFormPrologue(TcxHTMLTextBuilder& builder) const;
  // Writes before the page's form element; nothing.
  virtual void WriteClassBeforeForm(TcxHTMLTextBuilder& builder) const;
  // Writes into the page's script element; nothing.
  virtual void WriteClassScripts(TcxHTMLTextBuilder& builder) const;
  // Writes into the page's style element; nothing.
  virtual void WriteClassStyles(TcxHTMLTextBuilder& builder) const;
};

// A renderer class reference; null stands for none.
using TcxWebRendererClass = const TcxWebRendererMeta*;

// The metaclass object of renderer class R with the class-level operations of Meta.
template <class R, class Meta = TcxWebRendererMeta>
class TcxWebRendererClassOf final : public TClass<R, Meta> {
 public:
  using TClass<R, Meta>::TClass;

  std::unique_ptr<TcxWebRenderer> CreateRenderer(TComponent& component,
                                                 TcxHTMLTextBuilder& builder) const override {
    return std::make_unique<R>(component, builder);
  }
};

// The base of every renderer; its write steps write nothing, except the two helpers.
// Writes a hidden input with the name as its name and id: what renderers and client scripts
// put into forms.
void WriteHiddenInput(TcxHTMLTextBuilder& builder, std::string_view name, std::string_view value);

class TcxWebRenderer : public TObject {
  QS_CLASS_META(TcxWebRenderer, TcxWebRendererMeta)
 public:
  // A renderer of the component writing to the builder; it owns neither.
  TcxWebRenderer(TComponent& component, TcxHTMLTextBuilder& builder);
  TcxWebRenderer(const TcxWebRenderer&) = delete;
  TcxWebRenderer& operator=(const TcxWebRenderer&) = delete;

  // The component being rendered.
  TComponent& Component() const { return component_; }
  // The builder being written to.
  TcxHTMLTextBuilder& HTMLTextBuilder() const { return builder_; }

  // Writes the indented line <input type="hidden" name="N" id="N" value="V" />.
  virtual void WriteHiddenField(std::string_view name, std::string_view value);
  // Writes the transparent spacer image of the given size, without indent or line break.
  virtual void WriteSpacer(int width, int height);
  // Writes before a container's children.
  virtual void WriteBeginHTML() {}
  // Writes the control's own element.
  virtual void WriteHTML() {}
  // Writes just after the page's form element, for every component.
  virtual void WriteFormPrologue() {}
  // Writes after a container's children.
  virtual void WriteEndHTML() {}
  // Writes before the page's form element, for every component (floating layers).
  virtual void WriteBeforeForm() {}
  // Writes into the page's script element, for every component.
  virtual void WriteScripts() {}
  // An extension point of descendants; no production step calls it.
  virtual void WriteExtraHTML() {}

 private:
  TComponent& component_;
  TcxHTMLTextBuilder& builder_;
};

// Renderer classes chosen per component class and browser, replacing the component's own
// renderers. Filled at start-up, then only read, from any thread, without a lock.
class TcxWebRendererFactory {
 public:
  // Makes the renderer class render components of exactly that class, for the browsers it
  // supports; a later registration wins over an earlier one.
  void RegisterRenderer(const TClassInfo& componentClass, const TcxWebRendererMeta& renderer);
  // The renderer class of the last registration for exactly this component class (no ancestor
  // matching) that supports the browser; null when none does.
  TcxWebRendererClass FindRendererClass(const TClassInfo* componentClass,
                                        TcxWebBrowserClass browser) const;
  // Forgets every registration.
  void Clear();

 private:
  struct Registration {
    const TClassInfo* componentClass;
    TcxWebRendererClass renderer;
  };
  std::vector<Registration> registrations_;
};

// The process-wide renderer registry; empty unless an application registers renderers.
TcxWebRendererFactory& RendererFactory();

}  // namespace qs
