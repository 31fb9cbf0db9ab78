/*
 * Implements the background part of a style, a colour plus the flag that says whether it was set.
 * SetColor stores both through the base class, and WriteShading writes CSS only when the flag is
 * there. Loading a colour from a stream therefore has no visible effect unless the streamed
 * AssignedValues include wsavColor.
 */
#include "framework/controls/StyleShading.h"

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebShading::StaticClass() {
  using S = TcxWebShading;
  static const TClass<S> info(
      "TcxWebShading", "cxWebClasses", &TcxWebStyleObject::StaticClass(), [](TPropertyTable<S>& p) {
        p.Integer("Color", &S::Color, &S::SetColor, &WebColorTypeInfo()).Default(clWebWindow);
        p.Set("AssignedValues", &S::AssignedValues, &S::SetAssignedValues)
            .Default(TcxWebShadingAssignedValues{});
      });
  return info;
}

void TcxWebShading::SetColor(TcxWebColor color) {
  SetAssignedValue(color_, color, assigned_, wsavColor);
}

void TcxWebShading::SetAssignedValues(TcxWebShadingAssignedValues values) {
  SetAssignedFlags(assigned_, values);
}

void TcxWebShading::WriteShading(TcxHTMLTextBuilder& builder) const {
  if (assigned_.Contains(wsavColor))
    builder.WriteStyleAttribute(saBackgroundColor, WebColorToString(color_));
}

void TcxWebShading::Assign(const TPersistent* source) {
  auto* shading = As<const TcxWebShading>(source);
  if (shading == nullptr) return TcxWebStyleObject::Assign(source);
  // Copied past SetColor, so an unassigned source colour stays unassigned here, and one notice
  // covers both fields.
  color_ = shading->color_;
  assigned_ = shading->assigned_;
  Changed();
}

void TcxWebShading::RestoreDefaults() {
  color_ = clWebWindow;
  assigned_ = {};
  Changed();
}

}  // namespace qs
