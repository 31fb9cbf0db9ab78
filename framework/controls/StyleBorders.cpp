/*
 * Models the four sides of a border and writes them as CSS. Each side keeps a colour, style and
 * width plus flags telling which of them are assigned; the values exist without the flags, but
 * only flagged ones reach the output or count towards the widths. TcxWebBorders sets all sides
 * together and compares them, and that comparison decides both how the values are stored and
 * whether a shorthand property can be written. Each side points back to its TcxWebBorders for
 * this.
 */
#include "framework/controls/StyleBorders.h"

#include <array>

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

// Indexed by the ordinal of TcxWebBorderStyle, so the texts must stay in the order of that
// enumeration.
constexpr std::array<std::string_view, 9> kBorderStyleTexts = {
    "none", "solid", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"};

struct WidthIdent {
  int value;
  std::string_view ident;
};
// The widths that have a name; other numbers are valid widths without one.
constexpr std::array<WidthIdent, 3> kWidthIdents = {{{2, "thin"}, {4, "medium"}, {6, "thick"}}};

// The per-side CSS properties of one border value, in the side order bottom, left, right, top.
struct SideProperties {
  TcxHTMLStyleAttribute shorthand;
  std::array<TcxHTMLStyleAttribute, 4> sides;
};
// In this and the next two tables the sides must keep the order of the array built in
// WriteBorders, since the two are matched by index alone.
constexpr SideProperties kColorProperties = {
    saBorderColor, {saBorderBottomColor, saBorderLeftColor, saBorderRightColor, saBorderTopColor}};
constexpr SideProperties kStyleProperties = {
    saBorderStyle, {saBorderBottomStyle, saBorderLeftStyle, saBorderRightStyle, saBorderTopStyle}};
constexpr SideProperties kWidthProperties = {
    saBorderWidth, {saBorderBottomWidth, saBorderLeftWidth, saBorderRightWidth, saBorderTopWidth}};

// Writes one border value: the shorthand when the sides agree and the bottom side has it
// assigned, otherwise each side that has it assigned.
template <class Text>
void WriteBorderValue(TcxHTMLTextBuilder& builder, const std::array<const TcxWebBorder*, 4>& sides,
                      bool equal, TcxWebBorderAssignedValue flag, const SideProperties& properties,
                      Text text) {
  // Equal values are not enough, because sides with nothing assigned still agree on their
  // defaults. Four solid sides with the style flag set give one border-style, while four unflagged
  // ones write nothing.
  if (equal && sides[0]->AssignedValues().Contains(flag)) {
    builder.WriteStyleAttribute(properties.shorthand, text(*sides[0]));
    return;
  }
  // Reached when the sides differ or the bottom one is not flagged. If the widths are 4, 6, 4, 4
  // and all are flagged, four separate properties are written.
  for (size_t i = 0; i < sides.size(); ++i)
    if (sides[i]->AssignedValues().Contains(flag))
      builder.WriteStyleAttribute(properties.sides[i], text(*sides[i]));
}

}  // namespace

std::string_view WebBorderStyleText(TcxWebBorderStyle style) {
  // The checked at() throws std::out_of_range for an ordinal outside the table instead of reading
  // past it.
  return kBorderStyleTexts.at(static_cast<size_t>(style));
}

const TIntegerInfo& WebBorderWidthTypeInfo() {
  // Two conversions over one table: number to name, then name to number. 4 becomes "medium" and
  // "Medium" becomes 4, as SameText ignores case; 3 has no name, so the first returns false and
  // leaves ident untouched.
  static const TIntegerInfo info{"TcxWebBorderWidth",
                                 [](int64_t value, std::string& ident) {
                                   for (const WidthIdent& w : kWidthIdents) {
                                     if (w.value == value) {
                                       ident = w.ident;
                                       return true;
                                     }
                                   }
                                   return false;
                                 },
                                 [](std::string_view ident, int64_t& value) {
                                   for (const WidthIdent& w : kWidthIdents) {
                                     if (SameText(w.ident, ident)) {
                                       value = w.value;
                                       return true;
                                     }
                                   }
                                   return false;
                                 }};
  return info;
}

const TClassInfo& TcxWebBorder::StaticClass() {
  using B = TcxWebBorder;
  // The Stored conditions here are the reverse of those in TcxWebBorders: a side offers its own
  // value for storing when the sides differ, and the whole border offers it when they agree. A
  // value is thus not stored in both places. AssignedValues has no such condition, as flags belong
  // to each side.
  static const TClass<B> info(
      "TcxWebBorder", "cxWebClasses", &TcxWebStyleObject::StaticClass(), [](TPropertyTable<B>& p) {
        p.Integer("Color", &B::Color, &B::SetColor, &WebColorTypeInfo())
            .Default(clWebWindowText)
            .Stored(&B::IsColorStored);
        p.Enum("Style", &B::Style, &B::SetStyle).Default(wbsNone).Stored(&B::IsStyleStored);
        p.Integer("Width", &B::Width, &B::SetWidth, &WebBorderWidthTypeInfo())
            .Default(2)
            .Stored(&B::IsWidthStored);
        p.Set("AssignedValues", &B::AssignedValues, &B::SetAssignedValues)
            .Default(TcxWebBorderAssignedValues{});
      });
  return info;
}

TcxWebBorder::TcxWebBorder(TBasecxWebStyle* style, TcxWebBorders* borders)
    : TcxWebStyleObject(style), borders_(borders) {}

void TcxWebBorder::SetColor(TcxWebColor color) {
  // Field, flag set and flag go together to the inherited helper, so each setter must name the
  // flag of its own field.
  SetAssignedValue(color_, color, assigned_, wbavColor);
}

void TcxWebBorder::SetStyle(TcxWebBorderStyle style) {
  SetAssignedValue(style_, style, assigned_, wbavStyle);
}

void TcxWebBorder::SetWidth(TcxWebBorderWidth width) {
  SetAssignedValue(width_, width, assigned_, wbavWidth);
}

void TcxWebBorder::SetAssignedValues(TcxWebBorderAssignedValues values) {
  SetAssignedFlags(assigned_, values);
}

int TcxWebBorder::AssignedWidth() const {
  // A side whose width is unassigned still holds 2 but takes up no space, so it counts as 0.
  return assigned_.Contains(wbavWidth) ? width_ : 0;
}

void TcxWebBorder::Assign(const TPersistent* source) {
  auto* border = As<const TcxWebBorder>(source);
  if (border == nullptr) return TcxWebStyleObject::Assign(source);
  // The fields are copied directly rather than through the setters, so the flags end up exactly as
  // in the source, and one notice follows for the whole copy.
  color_ = border->color_;
  style_ = border->style_;
  width_ = border->width_;
  assigned_ = border->assigned_;
  Changed();
}

void TcxWebBorder::RestoreDefaults() {
  // These values repeat the defaults in the property table above; change both together, or a reset
  // side will no longer match its declared default.
  color_ = clWebWindowText;
  style_ = wbsNone;
  width_ = 2;
  assigned_ = {};
  Changed();
}

bool TcxWebBorder::IsColorStored() const {
  // A border with no TcxWebBorders has nobody to store the shared value for it, so it stores its
  // own. The same holds for style and width.
  return borders_ == nullptr || !borders_->ColorsEqual();
}

bool TcxWebBorder::IsStyleStored() const {
  return borders_ == nullptr || !borders_->StylesEqual();
}

bool TcxWebBorder::IsWidthStored() const {
  return borders_ == nullptr || !borders_->WidthsEqual();
}

const TClassInfo& TcxWebBorders::StaticClass() {
  using B = TcxWebBorders;
  static const TClass<B> info(
      "TcxWebBorders", "cxWebClasses", &TcxWebStyleObject::StaticClass(), [](TPropertyTable<B>& p) {
        p.Object("Bottom", &B::Bottom);
        p.Object("Left", &B::Left);
        p.Object("Right", &B::Right);
        p.Object("Top", &B::Top);
        p.Integer("Color", &B::Color, &B::SetColor, &WebColorTypeInfo())
            .Default(clWebWindowText)
            .Stored(&B::ColorsEqual);
        p.Enum("Style", &B::Style, &B::SetStyle).Default(wbsNone).Stored(&B::StylesEqual);
        p.Integer("Width", &B::Width, &B::SetWidth, &WebBorderWidthTypeInfo())
            .Default(2)
            .Stored(&B::WidthsEqual);
      });
  return info;
}

// Each side gets the style for its notices and this for its Stored checks.
TcxWebBorders::TcxWebBorders(TBasecxWebStyle* style)
    : TcxWebStyleObject(style),
      bottom_(std::make_unique<TcxWebBorder>(style, this)),
      left_(std::make_unique<TcxWebBorder>(style, this)),
      right_(std::make_unique<TcxWebBorder>(style, this)),
      top_(std::make_unique<TcxWebBorder>(style, this)) {}

TcxWebBorders::~TcxWebBorders() = default;

TcxWebColor TcxWebBorders::Color() const {
  // Reads the left side, which speaks for all four only while ColorsEqual holds. Style and Width
  // work the same way.
  return left_->Color();
}

TcxWebBorderStyle TcxWebBorders::Style() const {
  return left_->Style();
}

TcxWebBorderWidth TcxWebBorders::Width() const {
  return left_->Width();
}

void TcxWebBorders::SetColor(TcxWebColor color) {
  // The update spans all four sides, so that setting them counts as one change. SetStyle,
  // SetWidth, Assign and RestoreDefaults use the same bracket.
  BeginUpdate();
  for (TcxWebBorder* side : {Bottom(), Left(), Right(), Top()}) side->SetColor(color);
  EndUpdate();
}

void TcxWebBorders::SetStyle(TcxWebBorderStyle style) {
  BeginUpdate();
  for (TcxWebBorder* side : {Bottom(), Left(), Right(), Top()}) side->SetStyle(style);
  EndUpdate();
}

void TcxWebBorders::SetWidth(TcxWebBorderWidth width) {
  BeginUpdate();
  for (TcxWebBorder* side : {Bottom(), Left(), Right(), Top()}) side->SetWidth(width);
  EndUpdate();
}

bool TcxWebBorders::ColorsEqual() const {
  // Compares values and ignores the flags, so WriteBorderValue has to check the flag separately.
  TcxWebColor c = bottom_->Color();
  return left_->Color() == c && right_->Color() == c && top_->Color() == c;
}

bool TcxWebBorders::StylesEqual() const {
  TcxWebBorderStyle s = bottom_->Style();
  return left_->Style() == s && right_->Style() == s && top_->Style() == s;
}

bool TcxWebBorders::WidthsEqual() const {
  TcxWebBorderWidth w = bottom_->Width();
  return left_->Width() == w && right_->Width() == w && top_->Width() == w;
}

int TcxWebBorders::GetHorizontalWidth() const {
  // With left assigned 4 and right left at its unassigned 2, the result is 4, not 6.
  return left_->AssignedWidth() + right_->AssignedWidth();
}

int TcxWebBorders::GetVerticalWidth() const {
  return top_->AssignedWidth() + bottom_->AssignedWidth();
}

void TcxWebBorders::WriteBorders(TcxHTMLTextBuilder& builder) const {
  // Bottom comes first because WriteBorderValue tests sides[0] for the shorthand, and the rest
  // follows the order of the property tables. Colour, style and width are decided independently,
  // so one border can have a shorthand colour and separate widths.
  const std::array<const TcxWebBorder*, 4> sides = {Bottom(), Left(), Right(), Top()};
  WriteBorderValue(builder, sides, ColorsEqual(), wbavColor, kColorProperties,
                   [](const TcxWebBorder& b) { return WebColorToString(b.Color()); });
  WriteBorderValue(builder, sides, StylesEqual(), wbavStyle, kStyleProperties,
                   [](const TcxWebBorder& b) { return WebBorderStyleText(b.Style()); });
  // The text callbacks return different types, here a number and above strings, which is why
  // WriteBorderValue is a template.
  WriteBorderValue(builder, sides, WidthsEqual(), wbavWidth, kWidthProperties,
                   [](const TcxWebBorder& b) { return b.Width(); });
}

void TcxWebBorders::Assign(const TPersistent* source) {
  auto* borders = As<const TcxWebBorders>(source);
  if (borders == nullptr) return TcxWebStyleObject::Assign(source);
  BeginUpdate();
  // Each side copies its flags as well, so a value unassigned in the source becomes unassigned
  // here too.
  bottom_->Assign(borders->Bottom());
  left_->Assign(borders->Left());
  right_->Assign(borders->Right());
  top_->Assign(borders->Top());
  EndUpdate();
}

void TcxWebBorders::RestoreDefaults() {
  BeginUpdate();
  for (TcxWebBorder* side : {Bottom(), Left(), Right(), Top()}) side->RestoreDefaults();
  EndUpdate();
}

}  // namespace qs
