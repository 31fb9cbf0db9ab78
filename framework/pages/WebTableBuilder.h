// TcxWebTableBuilder: writes the child controls of a container that the page template does not
// place itself. On a grid they become one HTML table whose columns and rows follow the controls'
// rectangles, so the page keeps its look in browsers without absolute positioning; otherwise
// they are written one after another, each control positioning itself.
//
// The builder is a class used as a value: its operations are class-level and virtual, called
// on its metaclass.
//
//   std::vector<TComponent*> placed = ...;   // the components the template's tags place
//   TcxWebTableBuilder::StaticClass().RenderChildren(builder, *page, &placed, true);
//   // <table id="ItTable" height="30" width="110" ... loom_tablebuilder="true"> ... </table>
#pragma once

#include <vector>

#include "framework/controls/LayoutOverlaps.h"
#include "platform/rtl/Object.h"

namespace qs {

class TComponent;
class TcxHTMLTextBuilder;
class IcxWebControl;
class IcxWebContainerControl;

// The components a template places itself; nullptr stands for none.
using TcxPlacedComponents = const std::vector<TComponent*>*;

// The metaclass of the table builder: its class-level operations, in slot order.
class TcxWebTableBuilderMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // Writes one control unless it is hidden or placed: a container as its beginning, its
  // children (RenderChildren) and its end, any other control through its renderer. A container
  // without IcxWebContainerRender writes nothing.
  virtual void RenderControl(TcxHTMLTextBuilder& builder, IcxWebControl& control,
                             TcxPlacedComponents placed, bool asTable) const;
  // Writes the container's children that are not placed. Without asTable one after another;
  // with it, moves all of them (hidden ones too) apart until none overlaps another, keeping the
  // new bounds in the controls, and writes the visible ones as the container's grid table.
  virtual void RenderChildren(TcxHTMLTextBuilder& builder, IcxWebContainerControl& container,
                              TcxPlacedComponents placed, bool asTable) const;
};

// The table builder class; it has no instances.
class TcxWebTableBuilder : public TObject {
  QS_CLASS_META(TcxWebTableBuilder, TcxWebTableBuilderMeta)
 public:
  TcxWebTableBuilder() = delete;
};

// A child control as the grid sees it: its bounds in the coordinates of its container's client
// area, and written into a table cell.
class TcxWebUpdateControlPositionItem : public TcxCustomWebUpdateControlPositionItem {
 public:
  // The item of a control (not owned) that has a parent container.
  explicit TcxWebUpdateControlPositionItem(IcxWebControl& control) : control_(control) {}
  // The control, not owned.
  IcxWebControl& Control() const { return control_; }
  // The control's bounds less its container's client offsets.
  TRect GetRect() const override;
  // Sets the control's bounds from a rectangle in container coordinates.
  void SetRect(const TRect& rect) override;
  // The control, a container with its children as a nested table.
  void Render(TcxHTMLTextBuilder& builder) override;

 private:
  IcxWebControl& control_;
};

}  // namespace qs
