// The item tree of one HTML production (HTMLProduction.h): the text of a page template and one
// item per "loom" tag, each rendering itself into the page's text builder.
//
//   Root
//     text "<html><body>"
//     TcxWebModuleHTMLItem (the page form)          <loom:form id="It"> ... </loom:form>
//       text "\r\n"
//       TcxWebControlHTMLItem (Button1)             <loom:button id="Button1">
//       text "\r\n"
//     text "</body></html>"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/intf/WebControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TClassInfo;
class TComponent;
class TcxHTMLTextBuilder;
class TcxWebHTMLProd;
class TcxComponentHTMLItem;

// Where a container writes the children that the template does not place itself: not at all,
// before (beginRender, beginTableRender) or after (endRender, endTableRender) its child items;
// the table forms lay them out as a grid table on grid pages.
QS_ENUM(TcxRenderChildren, noRender, beginRender, beginTableRender, endRender, endTableRender);

// A malformed template: the text read up to the error (IsReadText) or the offending tag's text.
class EcxWebHTMLParserException : public Exception {
 public:
  // The message and the text read so far (isReadText) or the tag's text.
  EcxWebHTMLParserException(std::string message, std::string sourceText, bool isReadText)
      : Exception(std::move(message)),
        sourceText_(std::move(sourceText)),
        isReadText_(isReadText) {}
  const char* ClassName() const noexcept override { return "EcxWebHTMLParserException"; }
  // The template text read up to the error, or the offending tag's text.
  const std::string& SourceText() const { return sourceText_; }
  // True when SourceText is the text read.
  bool IsReadText() const { return isReadText_; }

 private:
  std::string sourceText_;
  bool isReadText_;
};

// The base of the items: the production, the parent item and the child items.
class TcxCustomHTMLItem {
 public:
  // An item of the production under the parent (nullptr for the root).
  TcxCustomHTMLItem(TcxWebHTMLProd& prod, TcxCustomHTMLItem* parent)
      : prod_(prod), parent_(parent) {}
  virtual ~TcxCustomHTMLItem() = default;
  TcxCustomHTMLItem(const TcxCustomHTMLItem&) = delete;
  TcxCustomHTMLItem& operator=(const TcxCustomHTMLItem&) = delete;

  // The production the item belongs to.
  TcxWebHTMLProd& Prod() const { return prod_; }
  // The item that holds this one; nullptr for the root.
  TcxCustomHTMLItem* Parent() const { return parent_; }
  // The child items in template order, owned.
  const std::vector<std::unique_ptr<TcxCustomHTMLItem>>& Children() const { return children_; }
  // Appends a child item of class T made with this item as parent.
  template <class T, class... Args>
  T& AddChild(Args&&... args) {
    auto child = std::make_unique<T>(prod_, this, std::forward<Args>(args)...);
    T& added = *child;
    children_.push_back(std::move(child));
    return added;
  }
  // Writes the item's HTML; nothing here.
  virtual void RenderItem(TcxHTMLTextBuilder& builder);
  // Adds the components the item puts on the page to the production's used components.
  virtual void CollectUsedComponents() {}

 protected:
  // Renders every child item in order.
  void RenderChildItems(TcxHTMLTextBuilder& builder);
  void CollectChildComponents();

 private:
  TcxWebHTMLProd& prod_;
  TcxCustomHTMLItem* parent_;
  std::vector<std::unique_ptr<TcxCustomHTMLItem>> children_;
};

// Template text, written unchanged.
class TcxTextHTMLItem : public TcxCustomHTMLItem {
 public:
  // The item of a piece of template text.
  TcxTextHTMLItem(TcxWebHTMLProd& prod, TcxCustomHTMLItem* parent, std::string text)
      : TcxCustomHTMLItem(prod, parent), text_(std::move(text)) {}
  // The template text.
  const std::string& Text() const { return text_; }
  // The text as it is.
  void RenderItem(TcxHTMLTextBuilder& builder) override;

 private:
  std::string text_;
};

// A "loom" tag of a component that is no control; it writes nothing.
class TcxComponentHTMLItem : public TcxCustomHTMLItem {
 public:
  using TcxCustomHTMLItem::TcxCustomHTMLItem;

  // The tag's component (nullptr: the tag names none) and the class it resolved to.
  TComponent* Component() const { return component_; }
  void SetComponent(TComponent* component) { component_ = component; }
  const TClassInfo* ComponentClass() const { return componentClass_; }
  void SetComponentClass(const TClassInfo* cls) { componentClass_ = cls; }
  // The class name as written in the tag, the tag's id, its opening and closing tag texts.
  const std::string& ClassText() const { return classText_; }
  void SetClassText(std::string text) { classText_ = std::move(text); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& TagText() const { return tagText_; }
  void SetTagText(std::string text) { tagText_ = std::move(text); }
  const std::string& EndTagText() const { return endTagText_; }
  void SetEndTagText(std::string text) { endTagText_ = std::move(text); }
  // The components of the tags inside this one.
  std::vector<TComponent*>& Components() { return components_; }
  // False (render="false"): the item writes nothing.
  bool Render() const { return render_; }
  void SetRender(bool render) { render_ = render; }
  // Where the container writes its unplaced children.
  TcxRenderChildren RenderChildren() const { return renderChildren_; }
  void SetRenderChildren(TcxRenderChildren value) { renderChildren_ = value; }

  // Its component when Render is set, then the components of the child items.
  void CollectUsedComponents() override;

 protected:
  // True when the item has a component to write: Render is set and, for a control, the
  // control is visible.
  bool IsRendered() const;

 private:
  TComponent* component_ = nullptr;
  const TClassInfo* componentClass_ = nullptr;
  std::string classText_;
  std::string name_;
  std::string tagText_;
  std::string endTagText_;
  std::vector<TComponent*> components_;
  bool render_ = true;
  TcxRenderChildren renderChildren_ = beginTableRender;
};

// A control's tag: the control's HTML.
class TcxWebControlHTMLItem : public TcxComponentHTMLItem {
 public:
  using TcxComponentHTMLItem::TcxComponentHTMLItem;
  // The control's HTML through its renderer, unless hidden or not to be rendered.
  void RenderItem(TcxHTMLTextBuilder& builder) override;
};

// A container's tag: the container's beginning, its children, its end.
class TcxWebContainerControlHTMLItem : public TcxWebControlHTMLItem {
 public:
  using TcxWebControlHTMLItem::TcxWebControlHTMLItem;
  // RenderBegin, the content, RenderEnd of the container's IcxWebContainerRender.
  void RenderItem(TcxHTMLTextBuilder& builder) override;
  // The container's component, then the controls it holds (unless noRender), then every
  // component it owns.
  void CollectUsedComponents() override;

 protected:
  // The children the template does not place, where RenderChildren puts them (before or after
  // the child items), and the child items.
  void RenderContent(TcxHTMLTextBuilder& builder);

 private:
  void RenderUnplacedChildren(TcxHTMLTextBuilder& builder, IcxWebContainerControl& container);
};

// The page module's tag: the page form with everything the page needs around its controls.
class TcxWebModuleHTMLItem : public TcxWebContainerControlHTMLItem {
 public:
  using TcxWebContainerControlHTMLItem::TcxWebContainerControlHTMLItem;
  // What goes before the form, the form with its fields, script includes, style and script
  // elements, the content, the end of the form.
  void RenderItem(TcxHTMLTextBuilder& builder) override;
};

}  // namespace qs
