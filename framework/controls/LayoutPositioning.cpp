/*
 * Answers layout questions by walking up the container chain, the starting container included. A
 * null start ends a walk at once, so a control without a parent has no page and gets cxptGrid.
 */
#include "framework/controls/LayoutPositioning.h"

namespace qs {

IcxWebPageModule* FindPageModule(IcxWebContainerControl* start) {
  for (IcxWebContainerControl* c = start; c != nullptr; c = c->GetParentContainer())
    if (auto* page = As<IcxWebPageModule>(c)) return page;
  return nullptr;
}

TcxWebControlLayout InheritedLayout(IcxWebContainerControl* start) {
  for (IcxWebContainerControl* c = start; c != nullptr; c = c->GetParentContainer()) {
    TcxWebControlLayout layout = c->GetLayout();
    if (layout != wclInheritable) return layout;
  }
  return wclInheritable;
}

TcxWebPositioningType ControlPositioningType(const IcxWebControl& control) {
  IcxWebPageModule* page = FindPageModule(control.GetParent());
  if (page == nullptr) return cxptGrid;
  TcxWebPositioningType pageType = page->GetPositioningType();
  if (IcxWebContainerControl* parent = control.GetParent()) {
    TcxWebControlLayout layout = parent->GetLayout();
    // The cast needs each layout other than wclInheritable to have the ordinal of its positioning
    // type. A parent that inherits leaves the choice to the page.
    if (layout != wclInheritable) return static_cast<TcxWebPositioningType>(layout);
  }
  return pageType;
}

}  // namespace qs
