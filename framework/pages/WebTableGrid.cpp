/*
 * Turns a set of rectangles into an HTML table. The constructor first collects the column edges,
 * then sorts the items into rows by their Top, and last works out gaps, spans and spacer cells;
 * each step reads what the one before it left, so their order is fixed. Write then only prints the
 * result, and the items render their own content into the cells.
 */
#include "framework/pages/WebTableGrid.h"

#include <algorithm>
#include <climits>
#include <string>

#include "framework/controls/LayoutOverlaps.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs {
namespace {

constexpr const char* kTableSuffix = "Table";
constexpr const char* kTableMarker = "loom_tablebuilder=\"true\"";
constexpr const char* kTopAlignment = "top";

// The first column right of the cell: Start 1 with Span 2 gives 3.
int EndColumn(const TcxWebHTMLTableBuilderCol& cell) {
  return cell.Start + cell.Span;
}

// Empty cells of the given widths in columns; the first one may carry the row's height.
void WriteSpacers(TcxHTMLTextBuilder& builder, const std::vector<int>& spacers,
                  const int* firstHeight) {
  for (size_t s = 0; s < spacers.size(); ++s) {
    builder.WriteBeginTag(TcxHTMLTagTd, true, true);
    if (spacers[s] > 1) builder.WriteAttribute(aColspan, spacers[s]);
    if (s == 0 && firstHeight != nullptr) builder.WriteAttribute(aHeight, *firstHeight);
    builder.WriteEndTag(TcxHTMLTagTd, true, true);
  }
}

}  // namespace

// Rectangles are copied, but the item pointers are kept and used again by Write, so the items have
// to outlive the builder.
TcxWebHTMLTableBuilder::TcxWebHTMLTableBuilder(
    const std::vector<TcxCustomWebUpdateControlPositionItem*>& items) {
  std::vector<TcxWebHTMLTableBuilderCol> cells;
  cells.reserve(items.size());
  for (TcxCustomWebUpdateControlPositionItem* item : items) {
    TcxWebHTMLTableBuilderCol cell;
    cell.Item = item;
    cell.Rect = item->GetRect();
    cells.push_back(std::move(cell));
  }
  BuildEdges(cells);
  for (TcxWebHTMLTableBuilderCol& cell : cells) AddToRow(std::move(cell));
  Complete();
}

void TcxWebHTMLTableBuilder::BuildEdges(const std::vector<TcxWebHTMLTableBuilderCol>& cells) {
  std::vector<const TRect*> byLeft;
  for (const auto& cell : cells) byLeft.push_back(&cell.Rect);
  std::stable_sort(byLeft.begin(), byLeft.end(),
                   [](const TRect* a, const TRect* b) { return a->Left < b->Left; });
  for (size_t i = 0; i < byLeft.size(); ++i) {
    const TRect& rect = *byLeft[i];
    // A control at the Left of the one before adds no edge, however wide it is.
    if (!edges_.empty() && edges_.back() >= rect.Left) continue;
    edges_.push_back(rect.Left);
    // A Right becomes an edge only when free space follows before the next Left. Controls from 10
    // to 50 and from 80 to 110 give 10, 50, 80, and with the outer edges below 0, 10, 50, 80, 110:
    // four columns.
    if (i + 1 < byLeft.size() && rect.Right < byLeft[i + 1]->Left) edges_.push_back(rect.Right);
  }
  for (const auto& cell : cells) width_ = std::max(width_, cell.Rect.Right);
  // The 0 is added even when a control starts there. A single control from 0 to 110 gives the
  // edges 0, 0, 110, and it spans both columns, the first of them 0 wide.
  if (width_ > 0) {
    edges_.insert(edges_.begin(), 0);
    edges_.push_back(width_);
  }
}

void TcxWebHTMLTableBuilder::AddToRow(TcxWebHTMLTableBuilderCol cell) {
  const int top = cell.Rect.Top;
  height_ = std::max(height_, cell.Rect.Bottom);
  auto row = std::find_if(rows_.begin(), rows_.end(),
                          [top](const TcxWebHTMLTableBuilderRow& r) { return r.Top >= top; });
  // Rows stay sorted by Top and one Top has one row: Tops 20, 5, 20 give the rows 5 and 20.
  // Complete needs this order for its heights and row spans.
  if (row == rows_.end() || row->Top > top) {
    TcxWebHTMLTableBuilderRow added;
    added.Top = top;
    row = rows_.insert(row, std::move(added));
  }
  AddCell(*row, std::move(cell));
}

void TcxWebHTMLTableBuilder::AddCell(TcxWebHTMLTableBuilderRow& row,
                                     TcxWebHTMLTableBuilderCol cell) const {
  const int edgeCount = static_cast<int>(edges_.size());
  const auto start = std::find(edges_.begin(), edges_.end(), cell.Rect.Left);
  cell.Start = static_cast<int>(start - edges_.begin());
  cell.Span = 0;
  // Counts the edges from Start that lie before Right, so a Right between two edges takes the
  // whole column: with edges 10, 40, 80, a control from 10 to 60 spans two.
  while (cell.Start + cell.Span < edgeCount && edges_[cell.Start + cell.Span] < cell.Rect.Right)
    ++cell.Span;
  auto at =
      std::find_if(row.Cells.begin(), row.Cells.end(),
                   [&cell](const TcxWebHTMLTableBuilderCol& c) { return c.Start > cell.Start; });
  row.Cells.insert(at, std::move(cell));
}

void TcxWebHTMLTableBuilder::Complete() {
  const int rowCount = static_cast<int>(rows_.size());
  // Goes from the top down, because the spacers of a row depend on the RowSpan of the cells in the
  // rows above it.
  for (int i = 0; i < rowCount; ++i) {
    TcxWebHTMLTableBuilderRow& row = rows_[i];
    // A row reaches to the Top of the next one, the last row to the lowest Bottom: Tops 10 and 40
    // with a lowest Bottom of 70 give 30 and 30.
    row.Height = (i + 1 < rowCount ? rows_[i + 1].Top : height_) - row.Top;
    for (size_t c = 0; c < row.Cells.size(); ++c) {
      TcxWebHTMLTableBuilderCol& cell = row.Cells[c];
      cell.Gap = c == 0 ? cell.Start : cell.Start - EndColumn(row.Cells[c - 1]);
      AddCellSpacers(i, c);
      cell.RowSpan = 0;
      // A Bottom equal to the Top of a row does not reach into it: with Tops 10, 40, 70, a control
      // from 10 to 70 spans two rows.
      while (i + cell.RowSpan < rowCount && rows_[i + cell.RowSpan].Top < cell.Rect.Bottom)
        ++cell.RowSpan;
    }
    AddTrailingSpacers(i);
  }
}

// Columns that a cell from above still covers get no spacer of their own. With a Gap of 4 and a
// cell above at Start 1, Span 2 that reaches into this row, the spacers are 1 and 1, for columns 0
// and 3.
void TcxWebHTMLTableBuilder::AddCellSpacers(int rowIndex, size_t cellIndex) {
  TcxWebHTMLTableBuilderRow& row = rows_[rowIndex];
  TcxWebHTMLTableBuilderCol& cell = row.Cells[cellIndex];
  if (cell.Gap <= 0) return;
  int cursor = cellIndex == 0 ? 0 : EndColumn(row.Cells[cellIndex - 1]);
  int used = 0;
  WalkEarlierRows(rowIndex, cell.Start, INT_MAX, cursor, used, cell.Spacers);
  if (used < cell.Gap) cell.Spacers.push_back(cell.Gap - used);
}

void TcxWebHTMLTableBuilder::AddTrailingSpacers(int rowIndex) {
  TcxWebHTMLTableBuilderRow& row = rows_[rowIndex];
  int used = 0;
  for (const auto& cell : row.Cells) used += cell.Gap + cell.Span;
  int cursor = used;
  const int edgeCount = static_cast<int>(edges_.size());
  WalkEarlierRows(rowIndex, INT_MAX, edgeCount, cursor, used, row.Trailer.Spacers);
  // One edge more than columns: every row ends with a spacer, also when its cells fill it.
  if (used < edgeCount) row.Trailer.Spacers.push_back(edgeCount - used);
}

// Moves cursor past each earlier cell that reaches into this row, adding a spacer for the columns
// skipped on the way. Here used counts spacer and covered columns alike, so the caller fills up
// only the rest.
void TcxWebHTMLTableBuilder::WalkEarlierRows(int rowIndex, int startLimit, int usedLimit,
                                             int& cursor, int& used,
                                             std::vector<int>& spacers) const {
  for (int r = 0; r < rowIndex && used < usedLimit; ++r) {
    for (const auto& earlier : rows_[r].Cells) {
      if (earlier.Start > startLimit) break;
      if (earlier.Start < cursor || r + earlier.RowSpan <= rowIndex) continue;
      if (earlier.Start > cursor) {
        spacers.push_back(earlier.Start - cursor);
        used += earlier.Start - cursor;
      }
      used += earlier.Span;
      cursor = EndColumn(earlier);
    }
  }
}

void TcxWebHTMLTableBuilder::Write(TcxHTMLTextBuilder& builder,
                                   std::string_view containerName) const {
  // WriteHeaderRow reads the first row, so a grid without extent has to stop here.
  if (height_ == 0 || width_ == 0) return;
  builder.WriteBeginTag(TcxHTMLTagTable, true, true);
  builder.WriteAttribute(aId, std::string(containerName) + kTableSuffix);
  builder.WriteAttribute(aHeight, height_);
  builder.WriteAttribute(aWidth, width_);
  builder.WriteAttribute(aCellpadding, 0);
  builder.WriteAttribute(aCellspacing, 0);
  builder.WriteAttribute(aBorder, 0);
  builder.WriteAttributeText(kTableMarker);
  WriteHeaderRow(builder);
  for (const auto& row : rows_) WriteRow(builder, row);
  builder.WriteEndTag(TcxHTMLTagTable, true, true);
}

void TcxWebHTMLTableBuilder::WriteHeaderRow(TcxHTMLTextBuilder& builder) const {
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteAttribute(aValign, kTopAlignment);
  // One cell for each pair of neighbouring edges fixes the column widths; the first also holds the
  // space above the topmost control.
  for (size_t c = 1; c < edges_.size(); ++c) {
    builder.WriteBeginTag(TcxHTMLTagTd, true, false);
    builder.WriteAttribute(aWidth, edges_[c] - edges_[c - 1]);
    if (c == 1) builder.WriteAttribute(aHeight, rows_.front().Top);
    builder.WriteEndTag(TcxHTMLTagTd, false, true);
  }
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
}

void TcxWebHTMLTableBuilder::WriteRow(TcxHTMLTextBuilder& builder,
                                      const TcxWebHTMLTableBuilderRow& row) const {
  builder.WriteBeginTag(TcxHTMLTagTr, true, true);
  builder.WriteAttribute(aValign, kTopAlignment);
  if (row.Height > 0) builder.WriteAttribute(aHeight, row.Height);
  for (size_t c = 0; c < row.Cells.size(); ++c) {
    const TcxWebHTMLTableBuilderCol& cell = row.Cells[c];
    // Only the first spacer before the row's first cell carries the height; without such a spacer
    // it stands on the row tag alone.
    WriteSpacers(builder, cell.Spacers, c == 0 ? &row.Height : nullptr);
    builder.WriteBeginTag(TcxHTMLTagTd, true, true);
    if (cell.Span > 1) builder.WriteAttribute(aColspan, cell.Span);
    if (cell.RowSpan > 1) builder.WriteAttribute(aRowspan, cell.RowSpan);
    cell.Item->Render(builder);
    builder.WriteEndTag(TcxHTMLTagTd, true, true);
  }
  WriteSpacers(builder, row.Trailer.Spacers, nullptr);
  builder.WriteEndTag(TcxHTMLTagTr, true, true);
}

}  // namespace qs
