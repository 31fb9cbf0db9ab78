/*
 * Holds a font's properties, reports their changes through one hook and writes them as CSS style
 * attributes. Most setters store through Change and call Changed only when the value differs; the
 * size object forwards its changes to the font that owns it. Changed stays silent while
 * updateCount_ is above zero, which lets Assign copy many properties and notify once. For output,
 * enumeration ordinals index the text tables, and an empty text means the property is left out.
 */
#include "framework/render/Fonts.h"

#include <array>

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// CSS values by enumeration ordinal; index 0 is the "not set" value, which is never written.
constexpr std::array<std::string_view, 4> kStyleTexts = {"", "normal", "italic", "oblique"};
constexpr std::array<std::string_view, 3> kVariantTexts = {"", "normal", "small-caps"};
// Entries must stay in the order of TcxWebFontWeight, as the ordinal is the index: wfwLighter is
// 4, wfw100 is 5 and wfw700 is 11, which gives "700".
constexpr std::array<std::string_view, 14> kWeightTexts = {
    "",    "normal", "bold", "bolder", "lighter", "100", "200",
    "300", "400",    "500",  "600",    "700",     "800", "900"};
constexpr std::array<std::string_view, 5> kTransformTexts = {"", "capitalize", "uppercase",
                                                             "lowercase", "none"};
// Unlike the tables above, index 0 is a real CSS value here and is written; an unset decoration is
// the empty set instead.
constexpr std::array<std::string_view, 4> kDecorationTexts = {"none", "underline", "overline",
                                                              "line-through"};

// The text of the ordinal; empty for "not set" and for ordinals outside the enumeration.
template <size_t N>
std::string_view TextOf(const std::array<std::string_view, N>& texts, int ordinal) {
  return ordinal >= 0 && static_cast<size_t>(ordinal) < N ? texts[ordinal] : std::string_view();
}

// Holds the font's hook back for its lifetime; the end calls it once.
class TFontUpdate {
 public:
  // A null font is accepted because a TcxWebFontSize can exist without an owning font; both ends
  // then do nothing.
  explicit TFontUpdate(TcxWebFont* font) : font_(font) {
    if (font_ != nullptr) font_->BeginUpdate();
  }
  ~TFontUpdate() {
    if (font_ != nullptr) font_->EndUpdate();
  }
  // A copy would call EndUpdate a second time for a single BeginUpdate and release the hook too
  // early.
  TFontUpdate(const TFontUpdate&) = delete;
  TFontUpdate& operator=(const TFontUpdate&) = delete;

 private:
  TcxWebFont* font_;
};

// Stores the value and reports whether it changed.
template <class T>
bool Change(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

std::string_view WebFontWeightText(TcxWebFontWeight weight) {
  return TextOf(kWeightTexts, weight);
}

// TcxWebFontSize -----------------------------------------------------------------------------

const TClassInfo& TcxWebFontSize::StaticClass() {
  using S = TcxWebFontSize;
  static const TClass<S> info("TcxWebFontSize", "cxWebGraphics", &TPersistent::StaticClass(),
                              [](TPropertyTable<S>& p) {
                                // These defaults repeat the member initialisers of units_ and
                                // value_, so change both places together.
                                p.Enum("Units", &S::Units, &S::SetUnits).Default(wuPoints);
                                p.Integer("Value", &S::Value, &S::SetValue).Default(10);
                              });
  return info;
}

void TcxWebFontSize::SetUnits(TcxWebUnit units) {
  if (Change(units_, units)) Changed();
}

void TcxWebFontSize::SetValue(int value) {
  // The limit is applied before the comparison, so SetValue(0) on a size that is already 2 counts
  // as no change and notifies nobody.
  if (Change(value_, value < 2 ? 2 : value)) Changed();
}

void TcxWebFontSize::Assign(const TPersistent* source) {
  if (auto* size = As<const TcxWebFontSize>(source)) {
    // Units and value may both change; the open update merges their notifications into one.
    TFontUpdate update(font_);
    SetUnits(size->units_);
    SetValue(size->value_);
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TcxWebFontSize::GetOwner() const {
  return font_;
}

void TcxWebFontSize::WriteFontSize(TcxHTMLTextBuilder& builder) const {
  builder.WriteStyleAttribute(saFontSize, IntToStr(value_) + WebUnitSuffix(units_));
}

void TcxWebFontSize::Changed() {
  if (font_ != nullptr) font_->Changed();
}

// TcxWebFont ---------------------------------------------------------------------------------

const TClassInfo& TcxWebFont::StaticClass() {
  using F = TcxWebFont;
  static const TClass<F> info(
      "TcxWebFont", "cxWebGraphics", &TPersistent::StaticClass(), [](TPropertyTable<F>& p) {
        p.Integer("Color", &F::Color, &F::SetColor, &WebColorTypeInfo()).Default(clWebWindowText);
        p.Set("Decoration", &F::Decoration, &F::SetDecoration).Default(TcxWebFontDecorations{});
        p.String("Name", &F::Name, &F::SetName);
        p.Object("Names", &F::Names, &F::SetNames);
        p.Object("Size", &F::Size);
        p.Enum("Style", &F::Style, &F::SetStyle).Default(wfsNotSet);
        p.Enum("Transform", &F::Transform, &F::SetTransform).Default(wftNotSet);
        p.Enum("Variant", &F::Variant, &F::SetVariant).Default(wfvNotSet);
        p.Enum("Weight", &F::Weight, &F::SetWeight).Default(wfwNotSet);
        // Bold to Strikeout are views of Weight, Style and Decoration, which are registered above,
        // so they are marked as not stored themselves.
        p.Bool("Bold", &F::Bold, &F::SetBold).Stored(false);
        p.Bool("Italic", &F::Italic, &F::SetItalic).Stored(false);
        p.Bool("Underline", &F::Underline, &F::SetUnderline).Stored(false);
        p.Bool("Overline", &F::Overline, &F::SetOverline).Stored(false);
        p.Bool("Strikeout", &F::Strikeout, &F::SetStrikeout).Stored(false);
      });
  return info;
}

// The size receives this while the font is still under construction, which works because its
// constructor only keeps the pointer.
TcxWebFont::TcxWebFont(TPersistent* owner)
    : owner_(owner),
      name_("MS Sans Serif"),
      names_(std::make_unique<TStringList>()),
      size_(std::make_unique<TcxWebFontSize>(this)) {
  names_->Add(name_);
}

TcxWebFont::~TcxWebFont() = default;

void TcxWebFont::SetColor(TcxWebColor color) {
  if (Change(color_, color)) Changed();
}

void TcxWebFont::SetDecoration(TcxWebFontDecorations decoration) {
  if (Change(decoration_, decoration)) Changed();
}

void TcxWebFont::SetName(const std::string& name) {
  bool changed = Change(name_, name);
  // The list is rebuilt even when the name is the same: with Names holding Verdana and Arial,
  // SetName("Verdana") leaves Verdana alone and does not call the hook.
  names_->Clear();
  names_->Add(name_);
  if (changed) Changed();
}

void TcxWebFont::SetNames(const TStrings* names) {
  if (names == nullptr || names->Count() == 0) {
    names_->Clear();
    names_->Add(name_);
    return;
  }
  // The font's own list may be passed in, for example after editing Names in place; the copy is
  // then skipped and only name_ is brought back in line.
  if (names != names_.get()) names_->Assign(names);
  // Sets the field directly, since SetName would cut the list down to this one line.
  name_ = names_->Strings(0);
}

void TcxWebFont::SetStyle(TcxWebFontStyle style) {
  if (Change(style_, style)) Changed();
}

void TcxWebFont::SetTransform(TcxWebFontTransform transform) {
  if (Change(transform_, transform)) Changed();
}

void TcxWebFont::SetVariant(TcxWebFontVariant variant) {
  if (Change(variant_, variant)) Changed();
}

void TcxWebFont::SetWeight(TcxWebFontWeight weight) {
  if (Change(weight_, weight)) Changed();
}

bool TcxWebFont::Bold() const {
  // Weights from 100 to 500, normal, lighter and "not set" all count as not bold.
  switch (weight_) {
    case wfwBold:
    case wfwBolder:
    case wfw600:
    case wfw700:
    case wfw800:
    case wfw900:
      return true;
    default:
      return false;
  }
}

void TcxWebFont::SetBold(bool bold) {
  // Clearing stores wfwNormal rather than wfwNotSet, so font-weight is still written afterwards.
  // Setting replaces any other bold weight, so wfw900 becomes wfwBold.
  SetWeight(bold ? wfwBold : wfwNormal);
}

bool TcxWebFont::Italic() const {
  return style_ == wfsItalic || style_ == wfsOblique;
}

void TcxWebFont::SetItalic(bool italic) {
  // Setting turns an oblique font into an italic one, although Italic was already true for it.
  SetStyle(italic ? wfsItalic : wfsNormal);
}

void TcxWebFont::SetDecorationMember(TcxWebFontDecoration member, bool on) {
  // Works on a copy and hands it to SetDecoration, so that including a member already present
  // causes no notification.
  TcxWebFontDecorations decoration = decoration_;
  if (on) {
    decoration.Include(member);
  } else {
    decoration.Exclude(member);
  }
  SetDecoration(decoration);
}

void TcxWebFont::EndUpdate() {
  // Updates nest: with two open, the first call lowers the count to 1 and the second reaches 0 and
  // notifies, whether or not a property changed. A call with no open update is ignored. The count
  // must be zero before Changed runs, because Changed tests it.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TcxWebFont::Changed() {
  // The hook is optional, and calling an empty std::function would throw.
  if (updateCount_ == 0 && onChange_) onChange_(this);
}

void TcxWebFont::Assign(const TPersistent* source) {
  if (auto* font = As<const TcxWebFont>(source)) {
    // The size opens its own nested update on this font below, so the hook still runs only once,
    // when this guard ends. The owner and the hook are not copied.
    TFontUpdate update(this);
    SetColor(font->color_);
    SetDecoration(font->decoration_);
    SetName(font->name_);
    // Must follow SetName, which reduces the list to a single line; the copy then restores the
    // remaining families.
    names_->Assign(font->names_.get());
    size_->Assign(font->size_.get());
    SetStyle(font->style_);
    SetTransform(font->transform_);
    SetVariant(font->variant_);
    SetWeight(font->weight_);
    return;
  }
  TPersistent::Assign(source);
}

void TcxWebFont::WriteFontStyle(TcxHTMLTextBuilder& builder) const {
  builder.WriteStyleAttribute(saColor, WebColorToString(color_));
  // Only the first family is written; further lines of Names do not reach the CSS.
  builder.WriteStyleAttribute(saFontFamily, name_);
  size_->WriteFontSize(builder);
  // From here on each writer is virtual and decides for itself whether its property appears, while
  // the three above are written unconditionally.
  WriteFontStyleProperty(builder);
  WriteFontVariant(builder);
  WriteFontWeight(builder);
  WriteTextDecoration(builder);
  WriteTextTransform(builder);
}

void TcxWebFont::WriteTextDecoration(TcxHTMLTextBuilder& builder) const {
  if (decoration_.Empty()) return;
  std::string value;
  // Members are written in enumeration order with a space before each: underline and line-through
  // together give " underline line-through".
  for (TcxWebFontDecoration member : {wfdNone, wfdUnderline, wfdOverline, wfdLineThrough}) {
    if (decoration_.Contains(member)) {
      value += ' ';
      value += kDecorationTexts[member];
    }
  }
  builder.WriteStyleAttribute(saTextDecoration, value);
}

void TcxWebFont::WriteFontStyleProperty(TcxHTMLTextBuilder& builder) const {
  // TextOf returns an empty text for wfsNotSet, which suppresses the attribute; wfsNormal is
  // written as "normal". The three writers below follow the same pattern with their own tables.
  if (std::string_view text = TextOf(kStyleTexts, style_); !text.empty())
    builder.WriteStyleAttribute(saFontStyle, text);
}

void TcxWebFont::WriteTextTransform(TcxHTMLTextBuilder& builder) const {
  if (std::string_view text = TextOf(kTransformTexts, transform_); !text.empty())
    builder.WriteStyleAttribute(saTextTransform, text);
}

void TcxWebFont::WriteFontVariant(TcxHTMLTextBuilder& builder) const {
  if (std::string_view text = TextOf(kVariantTexts, variant_); !text.empty())
    builder.WriteStyleAttribute(saFontVariant, text);
}

void TcxWebFont::WriteFontWeight(TcxHTMLTextBuilder& builder) const {
  if (std::string_view text = TextOf(kWeightTexts, weight_); !text.empty())
    builder.WriteStyleAttribute(saFontWeight, text);
}

const TcxWebFont& DefaultWebFont() {
  // Being a function-local static, the font is constructed once, on the first call, even when
  // several threads arrive together. It has no owner and no hook.
  static const TcxWebFont font;
  return font;
}

}  // namespace qs
