/*
 * Writes the controls of a container, either one after another or as one HTML table. RenderControl
 * and RenderChildren call each other down the tree of containers; in table mode the way down goes
 * through the position items, whose Render calls RenderControl for the content of a cell. The
 * items also carry rectangles both ways, so a move made to part overlapping controls ends up in
 * the controls' own bounds.
 */
#include "framework/pages/WebTableBuilder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/intf/WebComponents.h"
#include "framework/intf/WebControls.h"
#include "framework/pages/WebTableGrid.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

bool IsPlaced(TcxPlacedComponents placed, const IcxWebControl& control) {
  if (placed == nullptr) return false;
  // The list holds component pointers, so the interface is turned into its component before the
  // search by address.
  const auto* component = As<const TComponent>(&control);
  return std::find(placed->begin(), placed->end(), component) != placed->end();
}

struct Origin {
  int left = 0;
  int top = 0;
};

// The client offsets of the control's container; page modules answer 0, 0.
Origin OriginOf(const IcxWebControl& control) {
  const IcxWebContainerControl* parent = control.GetParent();
  if (parent == nullptr) return {};
  return {parent->GetClientLeft(), parent->GetClientTop()};
}

}  // namespace

const TcxWebTableBuilderMeta& TcxWebTableBuilder::StaticClass() {
  static const TClass<TcxWebTableBuilder, TcxWebTableBuilderMeta> info(
      "TcxWebTableBuilder", "cxWebTableBuilder", &TObject::StaticClass());
  return info;
}

void TcxWebTableBuilderMeta::RenderControl(TcxHTMLTextBuilder& builder, IcxWebControl& control,
                                           TcxPlacedComponents placed, bool asTable) const {
  if (!control.GetVisible() || IsPlaced(placed, control)) return;
  // Containers are tested first, since their children have to come between the beginning and the
  // end that their renderer writes.
  if (auto* container = As<IcxWebContainerControl>(&control)) {
    auto* render = As<IcxWebContainerRender>(&control);
    if (render == nullptr) return;
    render->RenderBegin(builder);
    RenderChildren(builder, *container, placed, asTable);
    render->RenderEnd(builder);
  } else if (auto* render = As<IcxWebRender>(&control)) {
    render->WriteHTML(builder);
  }
}

void TcxWebTableBuilderMeta::RenderChildren(TcxHTMLTextBuilder& builder,
                                            IcxWebContainerControl& container,
                                            TcxPlacedComponents placed, bool asTable) const {
  if (!asTable) {
    for (int i = 0; i < container.GetControlCount(); ++i)
      if (IcxWebControl* control = container.GetControl(i))
        RenderControl(builder, *control, placed, false);
    return;
  }
  // Owns the items; the two lists below only borrow them, so it has to live until the table is
  // written.
  std::vector<std::unique_ptr<TcxWebUpdateControlPositionItem>> items;
  for (int i = 0; i < container.GetControlCount(); ++i) {
    IcxWebControl* control = container.GetControl(i);
    if (control != nullptr && !IsPlaced(placed, *control))
      items.push_back(std::make_unique<TcxWebUpdateControlPositionItem>(*control));
  }
  // Hidden children are moved too, so that showing one later does not make it overlap.
  std::vector<TcxCustomWebUpdateControlPositionItem*> unplaced;
  std::vector<TcxCustomWebUpdateControlPositionItem*> visible;
  for (const auto& item : items) {
    unplaced.push_back(item.get());
    if (item->Control().GetVisible()) visible.push_back(item.get());
  }
  // Has to run before the grid is built, because the grid copies the rectangles in its constructor
  // and would miss a later move.
  ResolveOverlaps(unplaced);
  const auto* component = As<TComponent>(&container);
  TcxWebHTMLTableBuilder(visible).Write(builder,
                                        component != nullptr ? component->Name() : std::string());
}

// A control at Left 30 in a container with client left 10 has Left 20 here; SetRect adds the 10
// back.
TRect TcxWebUpdateControlPositionItem::GetRect() const {
  const Origin origin = OriginOf(control_);
  return control_.GetBoundsRect().Offset(-origin.left, -origin.top);
}

void TcxWebUpdateControlPositionItem::SetRect(const TRect& rect) {
  const Origin origin = OriginOf(control_);
  control_.SetBoundsRect(rect.Offset(origin.left, origin.top));
}

void TcxWebUpdateControlPositionItem::Render(TcxHTMLTextBuilder& builder) {
  TcxWebTableBuilder::StaticClass().RenderControl(builder, control_, nullptr, true);
}

}  // namespace qs
