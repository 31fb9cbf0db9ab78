// TcxWebNumbering: the list marker of a style.
//
//   numbering->SetStyle(wnsUpperRoman);
//   numbering->WriteNumbering(builder);   // list-style-type:upper-roman;
#pragma once

#include <string>
#include <string_view>

#include "framework/controls/StyleObject.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TcxHTMLTextBuilder;

// The list markers; wnsPicture uses the Picture image instead of a marker text.
QS_ENUM(TcxWebNumberingStyle, wnsNone, wnsCircle, wnsDisc, wnsSquare, wnsDecimal, wnsUpperRoman,
        wnsUpperAlpha, wnsLowerAlpha, wnsLowerRoman, wnsPicture);
// The CSS text of a marker: "none", "circle", ... "lower-roman"; empty for wnsPicture.
std::string_view WebNumberingStyleText(TcxWebNumberingStyle style);

// "inside" and "outside".
QS_ENUM(TcxWebNumberingPosition, wnpInside, wnpOutside);
std::string_view WebNumberingPositionText(TcxWebNumberingPosition position);

// Which values of the numbering were set.
QS_ENUM(TcxWebNumberingAssignedValue, wnavPosition, wnavStyle);
using TcxWebNumberingAssignedValues = TSet<TcxWebNumberingAssignedValue>;

class TcxWebNumbering : public TcxWebStyleObject {
  QS_CLASS(TcxWebNumbering)
 public:
  using TcxWebStyleObject::TcxWebStyleObject;

  // The image URL of wnsPicture; empty by default.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& picture);
  // wnpOutside by default.
  TcxWebNumberingPosition Position() const { return position_; }
  void SetPosition(TcxWebNumberingPosition position);
  // wnsNone by default.
  TcxWebNumberingStyle Style() const { return style_; }
  void SetStyle(TcxWebNumberingStyle style);
  // Empty by default; setting Position or Style adds its flag (unless the item is loading).
  TcxWebNumberingAssignedValues AssignedValues() const { return assigned_; }
  void SetAssignedValues(TcxWebNumberingAssignedValues values);

  // Writes list-style-image (wnsPicture) or list-style-type when the style is assigned, then
  // list-style-position when the position is assigned.
  void WriteNumbering(TcxHTMLTextBuilder& builder) const;
  // Copies the values and the flags.
  void Assign(const TPersistent* source) override;
  void RestoreDefaults();

 private:
  std::string picture_;
  TcxWebNumberingPosition position_ = wnpOutside;
  TcxWebNumberingStyle style_ = wnsNone;
  TcxWebNumberingAssignedValues assigned_;
};

}  // namespace qs
