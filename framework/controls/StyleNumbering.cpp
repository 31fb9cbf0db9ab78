/*
 * Implements the list marker of a style: its streamed properties, its setters and the CSS it
 * writes. The position and style setters go through the base class, which stores the value, marks
 * its flag and sends the change notice. WriteNumbering then looks at the flags first, so a stored
 * value without its flag produces no CSS. Assign and RestoreDefaults replace values and flags
 * together and send one notice.
 */
#include "framework/controls/StyleNumbering.h"

#include <array>

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

namespace {

// Indexed by the enum's ordinal, so the order must match TcxWebNumberingStyle. The empty last
// entry keeps wnsPicture, ordinal 9, inside the table.
constexpr std::array<std::string_view, 10> kNumberingStyleTexts = {
    "none",        "circle",      "disc",        "square",      "decimal",
    "upper-roman", "upper-alpha", "lower-alpha", "lower-roman", ""};
constexpr std::array<std::string_view, 2> kNumberingPositionTexts = {"inside", "outside"};

}  // namespace

std::string_view WebNumberingStyleText(TcxWebNumberingStyle style) {
  return kNumberingStyleTexts.at(static_cast<size_t>(style));
}

std::string_view WebNumberingPositionText(TcxWebNumberingPosition position) {
  return kNumberingPositionTexts.at(static_cast<size_t>(position));
}

const TClassInfo& TcxWebNumbering::StaticClass() {
  using N = TcxWebNumbering;
  static const TClass<N> info(
      "TcxWebNumbering", "cxWebClasses", &TcxWebStyleObject::StaticClass(),
      [](TPropertyTable<N>& p) {
        p.String("Picture", &N::Picture, &N::SetPicture);
        p.Enum("Position", &N::Position, &N::SetPosition).Default(wnpOutside);
        p.Enum("Style", &N::Style, &N::SetStyle).Default(wnsNone);
        p.Set("AssignedValues", &N::AssignedValues, &N::SetAssignedValues)
            .Default(TcxWebNumberingAssignedValues{});
      });
  return info;
}

void TcxWebNumbering::SetPicture(const std::string& picture) {
  // Picture has no assigned flag: the URL reaches the CSS only while the style is wnsPicture and
  // wnavStyle is set.
  if (picture_ == picture) return;
  picture_ = picture;
  Changed();
}

void TcxWebNumbering::SetPosition(TcxWebNumberingPosition position) {
  SetAssignedValue(position_, position, assigned_, wnavPosition);
}

void TcxWebNumbering::SetStyle(TcxWebNumberingStyle style) {
  // Setting the current value can still count as a change: SetStyle(wnsNone) on a fresh object
  // marks wnavStyle, so list-style-type:none is written from then on.
  SetAssignedValue(style_, style, assigned_, wnavStyle);
}

void TcxWebNumbering::SetAssignedValues(TcxWebNumberingAssignedValues values) {
  SetAssignedFlags(assigned_, values);
}

void TcxWebNumbering::WriteNumbering(TcxHTMLTextBuilder& builder) const {
  if (assigned_.Contains(wnavStyle)) {
    if (style_ == wnsPicture) {
      builder.WriteStyleAttribute(saListStyleImage, "url(" + picture_ + ")");
    } else {
      builder.WriteStyleAttribute(saListStyleType, WebNumberingStyleText(style_));
    }
  }
  if (assigned_.Contains(wnavPosition))
    builder.WriteStyleAttribute(saListStylePosition, WebNumberingPositionText(position_));
}

void TcxWebNumbering::Assign(const TPersistent* source) {
  auto* numbering = As<const TcxWebNumbering>(source);
  if (numbering == nullptr) return TcxWebStyleObject::Assign(source);
  // Fields are copied directly because the setters would mark flags that the source may not have.
  picture_ = numbering->picture_;
  position_ = numbering->position_;
  style_ = numbering->style_;
  assigned_ = numbering->assigned_;
  Changed();
}

void TcxWebNumbering::RestoreDefaults() {
  picture_.clear();
  position_ = wnpOutside;
  style_ = wnsNone;
  assigned_ = {};
  Changed();
}

}  // namespace qs
