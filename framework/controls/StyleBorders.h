// TcxWebBorder and TcxWebBorders: the four border sides of a style and the CSS they write.
//
//   borders->SetStyle(wbsSolid);     // all four sides, each marked wbavStyle
//   borders->WriteBorders(builder);  // border-style:solid;
//   borders->Left()->SetWidth(3);    // border-left-width:3; (the sides now differ)
#pragma once

#include <memory>
#include <string_view>

#include "framework/controls/StyleObject.h"
#include "framework/render/Colors.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebBorders;

// The CSS border styles: "none", "solid", "dotted", "dashed", "double", "groove", "ridge",
// "inset", "outset".
QS_ENUM(TcxWebBorderStyle, wbsNone, wbsSolid, wbsDotted, wbsDashed, wbsDouble, wbsGroove, wbsRidge,
        wbsInset, wbsOutset);
// The CSS text of a border style.
std::string_view WebBorderStyleText(TcxWebBorderStyle style);

// Which values of a border side were set.
QS_ENUM(TcxWebBorderAssignedValue, wbavColor, wbavStyle, wbavWidth);
using TcxWebBorderAssignedValues = TSet<TcxWebBorderAssignedValue>;

// A border width in pixels, 0 to 32767.
using TcxWebBorderWidth = int;
// The type of border width properties: 2, 4 and 6 stream as "thin", "medium" and "thick".
const TIntegerInfo& WebBorderWidthTypeInfo();

// One side.
class TcxWebBorder : public TcxWebStyleObject {
  QS_CLASS(TcxWebBorder)
 public:
  // A side of the borders (not owned) of the style.
  TcxWebBorder(TBasecxWebStyle* style, TcxWebBorders* borders);

  // The window-text system colour by default.
  TcxWebColor Color() const { return color_; }
  void SetColor(TcxWebColor color);
  // wbsNone by default.
  TcxWebBorderStyle Style() const { return style_; }
  void SetStyle(TcxWebBorderStyle style);
  // 2 by default.
  TcxWebBorderWidth Width() const { return width_; }
  void SetWidth(TcxWebBorderWidth width);
  // Empty by default; setting a value above adds its flag (unless the style item is loading).
  TcxWebBorderAssignedValues AssignedValues() const { return assigned_; }
  void SetAssignedValues(TcxWebBorderAssignedValues values);

  // The width when wbavWidth is assigned, else 0.
  int AssignedWidth() const;
  // Copies the values and flags of another side.
  void Assign(const TPersistent* source) override;
  // Back to the defaults, no flags.
  void RestoreDefaults();

 private:
  // A side stores its own value only where the four sides differ.
  bool IsColorStored() const;
  bool IsStyleStored() const;
  bool IsWidthStored() const;

  TcxWebBorders* borders_;
  TcxWebColor color_ = clWebWindowText;
  TcxWebBorderStyle style_ = wbsNone;
  TcxWebBorderWidth width_ = 2;
  TcxWebBorderAssignedValues assigned_;
};

// The four sides; Color, Style and Width read the left side and set all four.
class TcxWebBorders : public TcxWebStyleObject {
  QS_CLASS(TcxWebBorders)
 public:
  // Four default sides of the style.
  explicit TcxWebBorders(TBasecxWebStyle* style);
  ~TcxWebBorders() override;

  // The owned sides; assigning to them copies.
  TcxWebBorder* Bottom() const { return bottom_.get(); }
  TcxWebBorder* Left() const { return left_.get(); }
  TcxWebBorder* Right() const { return right_.get(); }
  TcxWebBorder* Top() const { return top_.get(); }
  // The left side's values; setting changes all four sides inside one update.
  TcxWebColor Color() const;
  void SetColor(TcxWebColor color);
  TcxWebBorderStyle Style() const;
  void SetStyle(TcxWebBorderStyle style);
  TcxWebBorderWidth Width() const;
  void SetWidth(TcxWebBorderWidth width);

  // True when all four sides have the same value.
  bool ColorsEqual() const;
  bool StylesEqual() const;
  bool WidthsEqual() const;
  // The assigned widths of the left and right sides (unassigned sides count 0).
  int GetHorizontalWidth() const;
  // The assigned widths of the top and bottom sides.
  int GetVerticalWidth() const;

  // Writes colour, style and width: one shorthand property when the four sides agree and the
  // bottom side has the value assigned, otherwise one property per assigned side (bottom, left,
  // right, top).
  void WriteBorders(TcxHTMLTextBuilder& builder) const;
  // Copies all four sides.
  void Assign(const TPersistent* source) override;
  void RestoreDefaults();

 private:
  std::unique_ptr<TcxWebBorder> bottom_;
  std::unique_ptr<TcxWebBorder> left_;
  std::unique_ptr<TcxWebBorder> right_;
  std::unique_ptr<TcxWebBorder> top_;
};

}  // namespace qs
