// The control interfaces: what the page, the producers and the renderers ask of controls and
// of the containers that parent them (container controls and page modules).
//
//   if (auto* control = As<IcxWebControl>(component); control && control->GetVisible())
//     control->GetParent()->IndexOfControl(control);   // its place among its siblings
//
// A component's lifetime is not governed by these interfaces: its owner frees it. The component
// behind an interface is found with As<TComponent>(interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/intf/Rect.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TComponent;
class TcxHTMLTextBuilder;
class IcxWebContainerControl;

// A position in a container's tab list; -1 means not in the tab order. Values -1..32766.
using TcxWebTabOrder = int16_t;

// The layout of a container's children; the first three have the ordinals of cxptGrid,
// cxptAbsolute and cxptFlow; wclInheritable takes the layout of the container above.
QS_ENUM(TcxWebControlLayout, wclGrid, wclAbsolute, wclFlow, wclInheritable);

// The type of every caption property.
using TcxWebCaption = std::string;

// What a design environment hears of a control; empty at run time.
class IcxWebDesignerControlNotify {
 public:
  virtual ~IcxWebDesignerControlNotify() = default;
  // The control's Left, Top, Width or Height changed.
  virtual void BoundsChanged() = 0;
  // The control moved to another parent container.
  virtual void ParentChanged() = 0;
  // Something that alters the control's HTML changed.
  virtual void Changed() = 0;
};

// A control: a component with a rectangle, visibility and a place in its parent's tab order.
class IcxWebControl {
 public:
  virtual ~IcxWebControl() = default;
  // Stores the parent reference only, without notifying anyone (for the container helper).
  virtual void AssignParent(IcxWebContainerControl* container) = 0;
  // (Left, Top, Left + Width, Top + Height).
  virtual TRect GetBoundsRect() const = 0;
  // The parent container, or nullptr.
  virtual IcxWebContainerControl* GetParent() const = 0;
  // The effective visibility: the own flag and that of every parent control.
  virtual bool GetVisible() const = 0;
  // The index in the parent's tab list, -1 when not there.
  virtual TcxWebTabOrder GetTabOrder() const = 0;
  // The tab order read from a stream, -1 when none was read.
  virtual TcxWebTabOrder GetStoredTabOrder() const = 0;
  // The flag handed to the client focus script.
  virtual bool GetTabStop() const = 0;
  // The own ZIndex plus that of the parent control, if the parent is a control.
  virtual int GetAbsoluteZIndex() const = 0;
  // The designer's notification target, or nullptr.
  virtual IcxWebDesignerControlNotify* GetDesignerNotify() const = 0;
  // Sets Left, Top, Width and Height from the rectangle (size constraints apply).
  virtual void SetBoundsRect(const TRect& rect) = 0;
  // Moves the control into the container (nullptr: none), keeping both containers' lists.
  virtual void SetParent(IcxWebContainerControl* container) = 0;
  // Sets the own visibility flag (see TcxWebControl::SetVisible).
  virtual void SetVisible(bool value) = 0;
  // Stores the designer's notification target (not owned).
  virtual void SetDesignerNotify(IcxWebDesignerControlNotify* notify) = 0;
  // Asks the parent to move its controls apart, unless the control is being loaded.
  virtual void UpdateParentPositions() = 0;
};

// Marks the controls that take part in tab order and focus handling.
class IcxWebTabControl {
 public:
  virtual ~IcxWebTabControl() = default;
};

// Extra HTML attributes and CSS properties of a control, e.g. from its template tag.
class IcxWebControlAttributes {
 public:
  virtual ~IcxWebControlAttributes() = default;
  // Appends name=value to the attributes written into the control's element.
  virtual void AddAttribute(std::string_view name, std::string_view value) = 0;
  // Appends name=value to the CSS properties written into the element's style.
  virtual void AddStyleAttribute(std::string_view name, std::string_view value) = 0;
};

// A container of controls: its children, its tab list and its layout.
class IcxWebContainerControl {
 public:
  virtual ~IcxWebContainerControl() = default;
  // Entry index of the control list (the direct children, in insertion order).
  virtual IcxWebControl* GetControl(int index) const = 0;
  // The same entry as GetControl.
  virtual IcxWebControl* GetControlItem(int index) const = 0;
  // The number of direct child containers.
  virtual int GetContainerCount() const = 0;
  // The number of direct child controls.
  virtual int GetControlCount() const = 0;
  // The container above this one when this one is a control; nullptr otherwise.
  virtual IcxWebContainerControl* GetParentContainer() const = 0;
  // The offsets of the client area inside the container's own rectangle.
  virtual int GetClientLeft() const = 0;
  virtual int GetClientTop() const = 0;
  // The container flag (true; for container controls, whether they are panels).
  virtual bool GetContainerFlag() const = 0;
  // True when some container from the control's parent upward lists the control.
  virtual bool ContainsControl(IcxWebControl* control) const = 0;
  // The index of the control in the control list, or -1.
  virtual int IndexOfControl(IcxWebControl* control) const = 0;
  // Adds a control (and a container) to this container's lists and makes it the parent.
  virtual void InsertChild(TComponent* child) = 0;
  // Takes a control (and a container) out of this container's lists.
  virtual void RemoveChild(TComponent* child) = 0;
  // Copies the tab list (the components of the tab controls, in tab order) into list.
  virtual void GetTabList(std::vector<TComponent*>& list) const = 0;
  // Replaces the tab list by a copy of list; nullptr changes nothing.
  virtual void SetTabList(const std::vector<TComponent*>* list) = 0;
  // The index of the control's component in the tab list, or -1.
  virtual int IndexOfTab(IcxWebControl* control) const = 0;
  // Moves a tab-list entry; the new index is clamped into the list. An entry index outside
  // the list raises EListError "List index out of bounds (%d)".
  virtual void MoveTab(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex) = 0;
  // On grid-positioned pages, moves the child controls apart until none overlaps another.
  virtual void UpdateControlPositions() = 0;
  // The effective layout: the page's positioning, the own layout, or the one inherited.
  virtual TcxWebControlLayout GetLayout() const = 0;
  // Sets the container's own layout.
  virtual void SetLayout(TcxWebControlLayout value) = 0;
};

// What the page production calls around a container's children.
class IcxWebContainerRender {
 public:
  virtual ~IcxWebContainerRender() = default;
  // Writes the container's opening HTML (with its before-render event).
  virtual void RenderBegin(TcxHTMLTextBuilder& builder) = 0;
  // Writes the container's closing HTML (with its after-render event).
  virtual void RenderEnd(TcxHTMLTextBuilder& builder) = 0;
};

}  // namespace qs
