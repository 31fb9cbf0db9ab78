/*
 * Draws a panel as an HTML table of three columns, left line, content and right line, whose lines
 * are coloured cells held open by spacer images. WriteBeginHTML stops inside an open span in the
 * client cell, the children are written there, and WriteEndHTML closes the span, cell, row and
 * table in reverse order. The two must therefore be called as a pair, with nothing left open
 * between them. Each builds its own Frame from the panel's Default style item, so no drawing state
 * is kept in the renderer.
 */
#include "framework/controls/WebPanelRenderer.h"

#include <string>
#include <string_view>

#include "framework/controls/Messages.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebPanel.h"
#include "framework/render/Colors.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// The pixels the frame takes from the panel's width and height.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 24;

// The colour and width of one line of the frame.
struct FrameLine {
  std::string color = "#000000";
  int width = 1;
};

// Only assigned values replace the defaults of black and 1 pixel. An assigned style of none wins
// over an assigned width: a border with style none and width 3 gives a line of width 0, though its
// colour is still taken.
FrameLine LineOf(const TcxWebBorder* border) {
  FrameLine line;
  if (border == nullptr) return line;
  const TcxWebBorderAssignedValues assigned = border->AssignedValues();
  if (assigned.Contains(wbavColor)) line.color = WebColorToString(border->Color());
  if (assigned.Contains(wbavStyle) && border->Style() == wbsNone) {
    line.width = 0;
  } else if (assigned.Contains(wbavWidth)) {
    line.width = border->Width();
  }
  return line;
}

// The four lines, from the borders of the panel's Default style item.
struct Frame {
  // Any missing link, be it the style item, the borders or a single border, reaches LineOf as null
  // and yields the default line.
  explicit Frame(const TcxWebPanel& panel) {
    const TcxWebStyleItem* item = panel.Styles()->Default();
    const TcxWebBorders* borders = item != nullptr ? item->Style()->Borders() : nullptr;
    left = LineOf(borders != nullptr ? borders->Left() : nullptr);
    top = LineOf(borders != nullptr ? borders->Top() : nullptr);
    right = LineOf(borders != nullptr ? borders->Right() : nullptr);
    bottom = LineOf(borders != nullptr ? borders->Bottom() : nullptr);
  }
  FrameLine left, top, right, bottom;
};

// The extra attributes of a spacer table.
struct Spacer {
  int width;
  int height;
  // The views do not own their text. A colour passed here must outlive the call, as the strings of
  // the caller's Frame do. An empty view means that the attribute is not written.
  std::string_view tableWidth = {};
  std::string_view tableHeight = {};
  std::string_view bgcolor = {};
};

// A table of one cell holding a spacer image of the size.
void WriteSpacerTable(TcxWebPanelRenderer& renderer, const Spacer& spacer) {
  TcxHTMLTextBuilder& builder = renderer.HTMLTextBuilder();
  // Attributes go to the tag begun last, so those of the table must all be written before the row
  // is begun.
  builder.WriteBeginTag(TcxHTMLTagTable, true, true);
  builder.WriteAttribute(aBorder, 0);
  builder.WriteAttribute(aCellpadding, 0);
  builder.WriteAttribute(aCellspacing, 0);
  if (!spacer.tableWidth.empty()) builder.WriteAttribute(aWidth, spacer.tableWidth);
  if (!spacer.tableHeight.empty()) builder.WriteAttribute(aHeight, spacer.tableHeight);
  if (!spacer.bgcolor.empty()) builder.WriteAttribute(aBgcolor, spacer.bgcolor);
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteBeginTag(TcxHTMLTagTd, true, false);
  renderer.WriteSpacer(spacer.width, spacer.height);
  builder.WriteEndTag(TcxHTMLTagTd, false, true);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

// A cell holding a spacer table; the cell's own attributes are written by `attributes`.
template <class Attributes>
void WriteSpacerCell(TcxWebPanelRenderer& renderer, const Spacer& spacer, Attributes attributes) {
  TcxHTMLTextBuilder& builder = renderer.HTMLTextBuilder();
  builder.WriteBeginTag(TcxHTMLTagTd, true, true);
  // The callback has to run here, after the cell is begun and before the spacer table is, or its
  // attributes would land on another tag.
  attributes(builder);
  WriteSpacerTable(renderer, spacer);
  builder.WriteEndTag(TcxHTMLTagTd, true, true);
}

void WriteSpacerCell(TcxWebPanelRenderer& renderer, const Spacer& spacer) {
  WriteSpacerCell(renderer, spacer, [](TcxHTMLTextBuilder&) {});
}

void BottomAligned(TcxHTMLTextBuilder& builder) {
  builder.WriteAttribute(aValign, "bottom");
}

// A cell and its spacer table both coloured.
void WriteColouredCell(TcxWebPanelRenderer& renderer, const std::string& color, int width,
                       int height) {
  // The spacer only sets a minimum size. The cell grows with its row and column, and its own
  // background colours the part that the inner table does not cover.
  WriteSpacerCell(renderer, {width, height, {}, {}, color},
                  [&](TcxHTMLTextBuilder& builder) { builder.WriteAttribute(aBgcolor, color); });
}

}  // namespace

const TcxWebComponentRendererMeta& TcxWebPanelRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebPanelRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebPanelRenderer", "cxWebStdCtrls", &TcxWebControlRenderer::StaticClass());
  return info;
}

TcxWebPanel& TcxWebPanelRenderer::Panel() const {
  return ComponentAs<TcxWebPanel>();
}

void TcxWebPanelRenderer::WriteBeginHTML() {
  TcxHTMLTextBuilder& b = HTMLTextBuilder();
  const TcxWebPanel& panel = Panel();
  const Frame frame(panel);

  b.WriteBeginTag(TcxHTMLTagTable, true, true);
  WriteID();
  WriteDefaultStyleClass();
  WriteHint();
  WriteCustomAttributes();
  WriteCustomStyles();
  WritePosition();
  WriteZIndex();
  b.WriteAttribute(aBorder, 0);
  b.WriteAttribute(aCellpadding, 0);
  b.WriteAttribute(aCellspacing, 0);
  // A panel 185 wide gives a table width of 185 - 16 = 169.
  b.WriteAttribute(aWidth, panel.Width() - kFrameWidth);
  b.WriteStyleAttribute(saBorderWidth, 0);

  // Row 1: the corners' spacers around the caption, which spans the first three rows.
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteSpacerCell(*this, {1, 1}, BottomAligned);
  b.WriteBeginTag(TcxHTMLTagTd, true, true);
  // This cell reaches down through rows 2 and 3, which is why those rows write just two cells
  // each, one for either side. Changing the span or the number of cells in those rows shifts the
  // columns.
  b.WriteAttribute(aRowspan, 3);
  b.WriteBeginTag(TcxHTMLTagTable, true, true);
  b.WriteAttribute(aBorder, 0);
  b.WriteAttribute(aCellpadding, 0);
  b.WriteAttribute(aCellspacing, 0);
  b.WriteAttribute(aWidth, "100%");
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteSpacerCell(*this, {1, 1});
  b.WriteBeginTag(TcxHTMLTagTd, true, true);
  WriteDefaultStyleClass();
  // The same pattern inside the caption table: the caption covers three rows, and the second and
  // third add only the cells to its left and right.
  b.WriteAttribute(aRowspan, 3);
  b.WriteStyleAttribute(saBorderWidth, 0);
  WriteCaption();
  b.WriteEndTag(TcxHTMLTagTd, true, true);
  WriteSpacerCell(*this, {1, 1});
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  // The top line goes on at both sides of the caption. The full table width stretches each piece
  // over its cell, so the line breaks only where the caption stands.
  WriteSpacerCell(*this, {1, frame.top.width, "100%", {}, frame.top.color}, BottomAligned);
  WriteSpacerCell(*this, {frame.left.width, frame.top.width, "100%", {}, frame.top.color},
                  BottomAligned);
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  // The 10 pixel spacer keeps the left column at least that wide, which sets the caption in from
  // the left side.
  WriteSpacerCell(*this, {10, 1, {}, "100%"});
  // The very large width makes this column claim the spare room, so the caption cell stays about
  // as narrow as its text and the text sits at the left.
  WriteSpacerCell(*this, {1, 1, {}, "100%"},
                  [](TcxHTMLTextBuilder& builder) { builder.WriteAttribute(aWidth, 4000); });
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteEndTag(TcxHTMLTagTable, true, true);
  b.WriteEndTag(TcxHTMLTagTd, true, true);
  WriteSpacerCell(*this, {1, 1}, BottomAligned);
  b.WriteEndTag(TcxHTMLTagTr, true, true);

  // Row 2: the top line beside the caption.
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  // Three columns are in play again, but the middle one is still taken by the caption cell from
  // row 1.
  WriteSpacerCell(*this, {frame.left.width, frame.top.width, {}, {}, frame.top.color},
                  BottomAligned);
  WriteSpacerCell(*this, {frame.right.width, frame.top.width, {}, {}, frame.top.color},
                  BottomAligned);
  b.WriteEndTag(TcxHTMLTagTr, true, true);

  // Row 3: the side lines beside the caption.
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteColouredCell(*this, frame.left.color, 1, 1);
  WriteColouredCell(*this, frame.right.color, 1, 1);
  b.WriteEndTag(TcxHTMLTagTr, true, true);

  // Row 4: the left line and the client cell, which the children fill.
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  // This spacer gives the client row its minimum height: a panel 41 high leaves 41 - 24 = 17
  // pixels. Taller children stretch the row, and the coloured side cells follow.
  WriteColouredCell(*this, frame.left.color, frame.left.width, panel.Height() - kFrameHeight);
  b.WriteBeginTag(TcxHTMLTagTd, true, true);
  WriteDefaultStyleClass();
  // The events are attached to the client cell, not to the outer table that carries the ID.
  WriteEventAttributes();
  b.WriteAttribute(aAlign, "left");
  b.WriteAttribute(aValign, "top");
  b.WriteStyleAttribute(saBorderWidth, 0);
  b.WriteBeginTag(TcxHTMLTagSpan, true, true);
  // With a width of 185 and a client left of 8 the span is 185 - 2 * 8 = 169 wide, the same as the
  // table. The span, its cell, the row and the table stay open for the children.
  b.WriteStyleAttribute(saWidth, panel.Width() - 2 * panel.GetClientLeft());
}

void TcxWebPanelRenderer::WriteEndHTML() {
  TcxHTMLTextBuilder& b = HTMLTextBuilder();
  const Frame frame(Panel());
  b.WriteEndTag(TcxHTMLTagSpan, true, true);
  b.WriteEndTag(TcxHTMLTagTd, true, true);
  // A height of 1 is enough, because the left cell of this row already sets the height and the
  // cell's background fills the rest.
  WriteColouredCell(*this, frame.right.color, frame.right.width, 1);
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  WriteSpacerCell(*this, {1, frame.bottom.width, {}, {}, frame.bottom.color},
                  [&](TcxHTMLTextBuilder& builder) {
                    builder.WriteAttribute(aBgcolor, frame.bottom.color);
                    // The bottom line runs under all three columns: left line, client cell and
                    // right line.
                    builder.WriteAttribute(aColspan, 3);
                  });
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteEndTag(TcxHTMLTagTable, true, true);
}

// The blanks become no-break spaces so that the caption stays on one line: "Your address" is
// written as "&nbsp;Your&nbsp;&nbsp;address". The leading one keeps the text off the line to its
// left.
void TcxWebPanelRenderer::WriteCaption() {
  const std::string& caption = Panel().Caption();
  if (caption.empty()) return;
  HTMLTextBuilder().WriteText(
      msg::controls::kNoBreakSpace +
          StringReplace(caption, " ", msg::controls::kPanelCaptionSpace, true, false),
      true, true);
}

}  // namespace qs
