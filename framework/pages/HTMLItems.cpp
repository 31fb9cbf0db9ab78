#include "framework/pages/HTMLItems.h"

#include "framework/intf/WebComponents.h"
#include "framework/intf/WebPageModule.h"
#include "framework/pages/HTMLProduction.h"
#include "framework/pages/WebPageModule.h"
#include "framework/pages/WebTableBuilder.h"
#include "framework/render/Browsers.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Component.h"

namespace qs {
namespace {

// Adds the controls of the container and of the containers inside it, not the containers.
void CollectChildControls(TcxWebHTMLProd& prod, IcxWebContainerControl& container) {
  for (int i = 0; i < container.GetControlCount(); ++i) {
    IcxWebControl* control = container.GetControl(i);
    if (auto* inner = As<IcxWebContainerControl>(control))
      CollectChildControls(prod, *inner);
    else
      prod.AddUsedComponent(As<TComponent>(control));
  }
}

// Switches a grid page to absolute positioning while its unplaced children are written one
// after another, so that they position themselves.
class AbsoluteWhileWriting {
 public:
  explicit AbsoluteWhileWriting(TComponent* component) : page_(As<IcxWebPageModule>(component)) {
    if (page_ == nullptr || page_->GetPositioningType() != cxptGrid) {
      page_ = nullptr;
      return;
    }
    // What the page was designed with, not what the browser makes of it: a page absolutely
    // positioned that Netscape 4 shows on a grid stays absolutely positioned.
    if (auto* designed = As<TcxCustomWebPageModule>(component))
      restored_ = designed->PositioningType();
    page_->SetPositioningType(cxptAbsolute);
  }
  ~AbsoluteWhileWriting() {
    if (page_ != nullptr) page_->SetPositioningType(restored_);
  }
  AbsoluteWhileWriting(const AbsoluteWhileWriting&) = delete;
  AbsoluteWhileWriting& operator=(const AbsoluteWhileWriting&) = delete;

 private:
  IcxWebPageModule* page_;
  // Stands for pages that are no TcxCustomWebPageModule; they have just reported cxptGrid, so that
  // is what they get back.
  TcxWebPositioningType restored_ = cxptGrid;
};

}  // namespace

void TcxCustomHTMLItem::RenderItem(TcxHTMLTextBuilder&) {}

void TcxCustomHTMLItem::RenderChildItems(TcxHTMLTextBuilder& builder) {
  for (const auto& child : children_) child->RenderItem(builder);
}

void TcxCustomHTMLItem::CollectChildComponents() {
  for (const auto& child : children_) child->CollectUsedComponents();
}

void TcxTextHTMLItem::RenderItem(TcxHTMLTextBuilder& builder) {
  builder.WriteText(text_, false, false);
}

void TcxComponentHTMLItem::CollectUsedComponents() {
  // Visibility is not asked here, unlike in IsRendered, so a hidden control still counts as used.
  if (render_) Prod().AddUsedComponent(component_);
  CollectChildComponents();
}

bool TcxComponentHTMLItem::IsRendered() const {
  if (component_ == nullptr || !render_) return false;
  auto* control = As<IcxWebControl>(component_);
  return control == nullptr || control->GetVisible();
}

void TcxWebControlHTMLItem::RenderItem(TcxHTMLTextBuilder& builder) {
  if (!IsRendered()) return;
  if (auto* render = As<IcxWebRender>(Component())) render->WriteHTML(builder);
}

void TcxWebContainerControlHTMLItem::CollectUsedComponents() {
  TComponent* component = Component();
  if (Render()) Prod().AddUsedComponent(component);
  if (component != nullptr) {
    auto* container = As<IcxWebContainerControl>(component);
    if (container != nullptr && RenderChildren() != noRender)
      CollectChildControls(Prod(), *container);
    for (int i = 0; i < component->ComponentCount(); ++i)
      Prod().AddUsedComponent(component->Components(i));
  }
  CollectChildComponents();
}

void TcxWebContainerControlHTMLItem::RenderItem(TcxHTMLTextBuilder& builder) {
  if (!IsRendered()) return;
  auto* render = As<IcxWebContainerRender>(Component());
  if (render == nullptr) return;
  render->RenderBegin(builder);
  RenderContent(builder);
  render->RenderEnd(builder);
}

void TcxWebContainerControlHTMLItem::RenderContent(TcxHTMLTextBuilder& builder) {
  auto* container = As<IcxWebContainerControl>(Component());
  const TcxRenderChildren where = RenderChildren();
  if (container != nullptr && (where == beginRender || where == beginTableRender))
    RenderUnplacedChildren(builder, *container);
  RenderChildItems(builder);
  if (container != nullptr && (where == endRender || where == endTableRender))
    RenderUnplacedChildren(builder, *container);
}

void TcxWebContainerControlHTMLItem::RenderUnplacedChildren(TcxHTMLTextBuilder& builder,
                                                            IcxWebContainerControl& container) {
  std::vector<TComponent*> placed = Components();
  for (TComponent* top : Prod().TopComponents())
    if (top != Component()) placed.push_back(top);
  const TcxWebTableBuilderMeta& tableBuilder = TcxWebTableBuilder::StaticClass();
  switch (RenderChildren()) {
    case beginTableRender:
    case endTableRender:
      tableBuilder.RenderChildren(builder, container, &placed, container.GetLayout() == wclGrid);
      break;
    case beginRender:
    case endRender: {
      AbsoluteWhileWriting absolute(&Prod().Module());
      tableBuilder.RenderChildren(builder, container, &placed, false);
      break;
    }
    default:
      break;
  }
}

void TcxWebModuleHTMLItem::RenderItem(TcxHTMLTextBuilder& builder) {
  if (!IsRendered()) return;
  auto* render = As<IcxWebContainerRender>(Component());
  if (render == nullptr) return;
  TcxWebHTMLProd& prod = Prod();
  prod.WriteBeforeForms(builder);
  prod.WriteClassBeforeForm(builder);
  render->RenderBegin(builder);
  prod.WriteClassFormPrologue(builder);
  prod.WriteFormFields(builder);
  prod.WriteScriptIncludes(builder);
  prod.WriteStyleBlock(builder);
  prod.WriteScriptBlock(builder);
  RenderContent(builder);
  render->RenderEnd(builder);
}

}  // namespace qs
