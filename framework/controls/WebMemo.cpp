/*
 * Implements a multi-line edit whose text lives in a string list instead of the edit's own text.
 * Text and SetText convert between the two forms, so callers that treat the memo as an edit still
 * work. The size in characters and lines is not kept separately: it is translated to and from the
 * control's dimensions.
 */
#include "framework/controls/WebMemo.h"

#include <cstdint>

#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebMemoRenderer.h"
#include "framework/intf/Rect.h"

namespace qs {
namespace {

constexpr int kInitialCols = 20;
constexpr int kInitialRows = 3;

}  // namespace

const TClassInfo& TcxCustomWebMemo::StaticClass() {
  static const TClass<TcxCustomWebMemo> info("TcxCustomWebMemo", "cxWebStdCtrls",
                                             &TcxCustomWebEdit::StaticClass());
  return info;
}

TcxCustomWebMemo::TcxCustomWebMemo(TComponent* owner) : TcxCustomWebEdit(owner) {
  // The qualified call reads the edit's own text; this class's Text() would read lines_, the very
  // list being filled.
  lines_->SetText(TcxCustomWebEdit::Text());
  SetCols(kInitialCols);
  SetRows(kInitialRows);
}

// The division drops a partly visible line. With borders of 4 and a line height of 16, a height of
// 52 gives 3 rows, and so does 60.
int TcxCustomWebMemo::Rows() const {
  return (Height() - GetBorderHeight()) / LineHeight();
}

void TcxCustomWebMemo::SetRows(int value) {
  // The product is formed in 64 bits, so a huge row count reaches ClampCoordinate as its true
  // value and not as an overflowed int.
  SetHeight(ClampCoordinate(int64_t{GetBorderHeight()} + int64_t{value} * LineHeight()));
}

void TcxCustomWebMemo::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  Changed();
}

std::string TcxCustomWebMemo::Text() const {
  std::string text;
  for (int i = 0; i < lines_->Count(); ++i) {
    // The break goes between lines, not after the last one: "a" and "b" give "a\r\nb", and an
    // empty list gives an empty text.
    if (i > 0) text += "\r\n";
    text += lines_->Strings(i);
  }
  return text;
}

void TcxCustomWebMemo::SetText(std::string value) {
  lines_->SetText(value);
}

int TcxCustomWebMemo::GetMaxHeight() const {
  // Goes past TcxCustomWebEdit to the general control, so a height limit meant for a single line
  // cannot cap the rows.
  return TcxWebControl::GetMaxHeight();
}

int TcxCustomWebMemo::GetMinWidth() const {
  return GetBorderWidth() + CharWidth();
}

void TcxCustomWebMemo::RegisterRenderers() {
  // Calls the form control's version and skips the edit's, so that the memo registers its own
  // textarea renderers in place of the edit's.
  TcxWebFormControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebMemoRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxCustomWebMemoNS4Renderer::StaticClass());
}

const TClassInfo& TcxWebMemo::StaticClass() {
  using C = TcxWebMemo;
  static const TClass<C> info("TcxWebMemo", "cxWebStdCtrls", &TcxCustomWebMemo::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                // Cols and Rows are not stored because they are views of Size and
                                // Height.
                                p.Integer("Cols", &C::Cols, &C::SetCols).Stored(false);
                                p.Object("Lines", &C::Lines, &C::SetLines);
                                p.Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
                                p.Integer("Rows", &C::Rows, &C::SetRows).Stored(false);
                                p.Bool("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true);
                              });
  return info;
}

}  // namespace qs
