// How a control is positioned on its page: the page above a container, and the positioning
// type that applies to a control (its parent's layout, else the page's positioning).
//
//   IcxWebPageModule* page = FindPageModule(control.GetParent());
//   if (ControlPositioningType(control) == cxptAbsolute) { /* write position styles */ }
#pragma once

#include "framework/intf/WebControls.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/Browsers.h"

namespace qs {

// The first container from start upward (through GetParentContainer) that is a page module;
// nullptr when the walk ends without one.
IcxWebPageModule* FindPageModule(IcxWebContainerControl* start);

// The first layout other than wclInheritable from start upward; wclInheritable when none.
TcxWebControlLayout InheritedLayout(IcxWebContainerControl* start);

// The run-time positioning of the control: cxptGrid without a page; the parent's effective
// layout when that is not wclInheritable; otherwise the page's positioning type.
TcxWebPositioningType ControlPositioningType(const IcxWebControl& control);

}  // namespace qs
