// TcxWebHTMLProd: one HTML production of a page module. Parse reads the page text (after the
// server-side script blocks ran) into a tree of items — template text and one item per "loom"
// tag, whose component the component producer finds — and Render writes the tree through an
// HTML text builder for the page's browser.
//
//   <loom:form id="It">
//     <loom:button id="Button1" Caption="OK, go" Font.Size=10>
//     <loom:panel id="Panel1" renderchildren=endRender layout=wclFlow> ... </loom:panel>
//   </loom:form>
//
//   TcxWebHTMLProd production(page);
//   production.Parse(text);        // EcxWebHTMLParserException for malformed tags
//   production.Parse(tags);        // or the tags of a template file, read once
//   std::string html;
//   production.Render(html);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/pages/HTMLItems.h"
#include "framework/render/Renderers.h"

namespace qs {

class TComponent;
class TcxHTMLTextBuilder;
class IcxWebComponentProducer;
class IcxWebPageModule;
struct TcxTemplateTags;

// Makes a component item with the given parent; what GetItemClass chooses.
using TcxHTMLItemClass = TcxComponentHTMLItem& (*)(TcxCustomHTMLItem& parent);

class TcxWebHTMLProd {
 public:
  // A production for the page module (not owned).
  explicit TcxWebHTMLProd(TComponent& module);
  virtual ~TcxWebHTMLProd();
  TcxWebHTMLProd(const TcxWebHTMLProd&) = delete;
  TcxWebHTMLProd& operator=(const TcxWebHTMLProd&) = delete;

  // Builds the item tree of the text. Raises EcxWebHTMLParserException.
  void Parse(const std::string& text);
  // The same for the tags read from a text before (TemplateTags.h).
  void Parse(const TcxTemplateTags& tags);
  // Writes the page: collects the used components and their renderer classes, lets them
  // register their client scripts with the thread's script factory, renders the items.
  void Render(std::string& result);

  TComponent& Module() const { return module_; }
  // The top of the tree (no component).
  TcxComponentHTMLItem& Root() const { return *root_; }
  // The page module's item, or nullptr.
  TcxWebModuleHTMLItem* FormItem() const { return formItem_; }
  // The components of tags outside every container tag.
  const std::vector<TComponent*>& TopComponents() const { return topComponents_; }
  // The components that go on the page, each once, in collection order.
  const std::vector<TComponent*>& UsedComponents() const { return usedComponents_; }
  // Their renderer classes, each once.
  const std::vector<TcxWebRendererClass>& RendererClasses() const { return rendererClasses_; }
  // Adds the component unless it is there, then the components it relies on the same way.
  void AddUsedComponent(TComponent* component);
  // The page module behind the module, or nullptr.
  IcxWebPageModule* PageModule() const;

  // True; handed to the component producer.
  virtual bool GetCreateFlag() const { return true; }
  // The item class of a tag: the module item for a page module, the container item for a
  // container, the control item for a control, the plain component item otherwise. The
  // component decides; without one, its class.
  virtual TcxHTMLItemClass GetItemClass(const TClassInfo* componentClass,
                                        TComponent* component) const;
  // True: the tags' properties are assigned to the components made for them.
  virtual bool GetAssignProperties() const { return true; }
  // The component's renderer class for the page's browser, null when it has none.
  virtual TcxWebRendererClass GetRendererClass(TComponent& component) const;
  // Every used component's text inside the form, just after the form's own fields.
  virtual void WriteFormPrologues(TcxHTMLTextBuilder& builder);
  // Every used component's scripts and every renderer class's scripts.
  virtual void WriteComponentScripts(TcxHTMLTextBuilder& builder);
  // The style rules of every used style controller and every renderer class's styles.
  virtual void WriteComponentStyles(TcxHTMLTextBuilder& builder);
  // The style element.
  virtual void WriteStyleBlock(TcxHTMLTextBuilder& builder);
  // The script element.
  virtual void WriteScriptBlock(TcxHTMLTextBuilder& builder);
  // The version script and one script include per client script file of the renderer classes.
  virtual void WriteScriptIncludes(TcxHTMLTextBuilder& builder);
  // Every used component's text before the form.
  virtual void WriteBeforeForms(TcxHTMLTextBuilder& builder);
  // Every renderer class's text before the form.
  virtual void WriteClassBeforeForm(TcxHTMLTextBuilder& builder);
  // Every renderer class's text just inside the form.
  virtual void WriteClassFormPrologue(TcxHTMLTextBuilder& builder);
  // WriteFormPrologues, then WriteScriptFields.
  virtual void WriteFormFields(TcxHTMLTextBuilder& builder);
  // The hidden fields of the registered client scripts.
  virtual void WriteScriptFields(TcxHTMLTextBuilder& builder);
  // The texts of the registered client scripts.
  virtual void WriteScriptTexts(TcxHTMLTextBuilder& builder);
  // The module's IsFirstRequest; true for a module that is no page.
  virtual bool IsFirstRequest() const;

 protected:
  // Run at the very start and the very end of rendering; nothing here.
  virtual void BeginRender(TcxHTMLTextBuilder& builder);
  virtual void EndRender(TcxHTMLTextBuilder& builder);
  // The producer that finds or makes the components of the tags, made on the first tag.
  virtual std::unique_ptr<IcxWebComponentProducer> CreateComponentProducer();

 private:
  class Parser;
  IcxWebComponentProducer& ComponentProducer();

  TComponent& module_;
  std::unique_ptr<IcxWebComponentProducer> componentProducer_;
  std::unique_ptr<TcxComponentHTMLItem> root_;
  TcxWebModuleHTMLItem* formItem_ = nullptr;
  std::vector<TComponent*> topComponents_;
  std::vector<TComponent*> usedComponents_;
  std::vector<TcxWebRendererClass> rendererClasses_;
  // The page's browser while it is rendered.
  TcxWebBrowserClass browser_ = nullptr;
};

}  // namespace qs
