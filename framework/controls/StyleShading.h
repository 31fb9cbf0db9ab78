// TcxWebShading: the background of a style.
//
//   shading->SetColor(clWebBlue);
//   shading->WriteShading(builder);   // background-color:#0000ff;
#pragma once

#include "framework/controls/StyleObject.h"
#include "framework/render/Colors.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TcxHTMLTextBuilder;

// Which values of the shading were set.
QS_ENUM(TcxWebShadingAssignedValue, wsavColor);
using TcxWebShadingAssignedValues = TSet<TcxWebShadingAssignedValue>;

class TcxWebShading : public TcxWebStyleObject {
  QS_CLASS(TcxWebShading)
 public:
  using TcxWebStyleObject::TcxWebStyleObject;

  // The window system colour by default.
  TcxWebColor Color() const { return color_; }
  void SetColor(TcxWebColor color);
  // Empty by default; setting Color adds wsavColor (unless the style item is loading).
  TcxWebShadingAssignedValues AssignedValues() const { return assigned_; }
  void SetAssignedValues(TcxWebShadingAssignedValues values);

  // Writes background-color when the colour is assigned.
  void WriteShading(TcxHTMLTextBuilder& builder) const;
  // Copies the colour and the flags.
  void Assign(const TPersistent* source) override;
  void RestoreDefaults();

 private:
  TcxWebColor color_ = clWebWindow;
  TcxWebShadingAssignedValues assigned_;
};

}  // namespace qs
