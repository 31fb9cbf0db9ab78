/*
 * Groups four owned parts into one style, writes them as CSS and turns their changes into notices.
 * A notice goes through Changed, which holds it back while an update is open, and then to the
 * virtual DoChanged, which TcxWebStyle forwards to its item. BeginUpdate and EndUpdate share one
 * counter, so calls must be paired.
 */
#include "framework/controls/Style.h"

#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleNumbering.h"
#include "framework/controls/StyleShading.h"
#include "framework/render/Fonts.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TBasecxWebStyle::StaticClass() {
  using S = TBasecxWebStyle;
  static const TClass<S> info("TBasecxWebStyle", "cxWebClasses", &TPersistent::StaticClass(),
                              [](TPropertyTable<S>& p) {
                                p.Object("Borders", &S::Borders);
                                p.Object("Font", &S::Font);
                                p.Object("Numbering", &S::Numbering);
                                p.Object("Shading", &S::Shading);
                              });
  return info;
}

// The parts receive this before updateCount_ is initialised, so their constructors may keep the
// pointer but must not call back into the style.
TBasecxWebStyle::TBasecxWebStyle()
    : borders_(std::make_unique<TcxWebBorders>(this)),
      font_(std::make_unique<TcxWebFont>(this)),
      numbering_(std::make_unique<TcxWebNumbering>(this)),
      shading_(std::make_unique<TcxWebShading>(this)) {
  // The font reports changes through a callback, which is set after the parts exist.
  font_->SetOnChange([this](TcxWebFont*) { Changed(); });
}

// Defined here, where the part types are complete, because the header only declares them and
// unique_ptr needs the full type to delete.
TBasecxWebStyle::~TBasecxWebStyle() = default;

void TBasecxWebStyle::BeginUpdate() {
  ++updateCount_;
}

void TBasecxWebStyle::EndUpdate() {
  // Two nested updates count 2, 1, 0, and the notice comes at 0 even when nothing was changed. An
  // EndUpdate without a BeginUpdate is ignored, so the counter cannot go negative.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TBasecxWebStyle::Changed() {
  if (updateCount_ == 0) DoChanged();
}

void TBasecxWebStyle::Assign(const TPersistent* source) {
  auto* style = As<const TBasecxWebStyle>(source);
  if (style == nullptr) return TPersistent::Assign(source);
  // The open update folds the notices of the four copies into the one that EndUpdate gives.
  BeginUpdate();
  borders_->Assign(style->Borders());
  font_->Assign(style->Font());
  numbering_->Assign(style->Numbering());
  shading_->Assign(style->Shading());
  EndUpdate();
}

void TBasecxWebStyle::RestoreDefaults() {
  BeginUpdate();
  borders_->RestoreDefaults();
  numbering_->RestoreDefaults();
  shading_->RestoreDefaults();
  EndUpdate();
}

void TBasecxWebStyle::WriteStyle(TcxHTMLTextBuilder& builder) const {
  shading_->WriteShading(builder);
  borders_->WriteBorders(builder);
  font_->WriteFontStyle(builder);
  numbering_->WriteNumbering(builder);
}

const TClassInfo& TcxWebStyle::StaticClass() {
  static const TClass<TcxWebStyle> info("TcxWebStyle", "cxWebClasses",
                                        &TBasecxWebStyle::StaticClass());
  return info;
}

bool TcxWebStyle::IsLoading() const {
  return item_ != nullptr && item_->InState(csLoading);
}

TPersistent* TcxWebStyle::GetOwner() const {
  return item_;
}

void TcxWebStyle::DoChanged() {
  // A style without an item has no listeners, so its notice ends here.
  if (item_ != nullptr) item_->StyleChanged();
}

}  // namespace qs
