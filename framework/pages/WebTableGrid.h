// The grid of one layout table (WebTableBuilder.h): column edges from the items' left and right
// sides, one row per distinct top, a cell per item spanning the columns and rows its rectangle
// covers, and the empty spacer cells that keep every row's columns in step with the cells of
// earlier rows reaching down into it.
//
//   TcxWebHTMLTableBuilder grid(items);   // the visible unplaced children, in child order
//   grid.Write(builder, "It");             // <table id="ItTable" ...> ... </table>
#pragma once

#include <string_view>
#include <vector>

#include "framework/intf/Rect.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxCustomWebUpdateControlPositionItem;

// One cell: an item, or none for a row's trailer, which only holds the trailing spacers.
struct TcxWebHTMLTableBuilderCol {
  TcxCustomWebUpdateControlPositionItem* Item = nullptr;
  // The item's rectangle when the grid was built.
  TRect Rect;
  // The index of the first column, the number of columns and of rows covered.
  int Start = 0;
  int Span = 0;
  int RowSpan = 1;
  // The columns between the end of the row's previous cell (or the row's start) and Start.
  int Gap = 0;
  // Widths in columns of the empty cells written before this one.
  std::vector<int> Spacers;
};

// The cells of the items that share one Top.
struct TcxWebHTMLTableBuilderRow {
  int Top = 0;
  int Height = 0;
  // In ascending Start order.
  std::vector<TcxWebHTMLTableBuilderCol> Cells;
  TcxWebHTMLTableBuilderCol Trailer;
};

class TcxWebHTMLTableBuilder {
 public:
  // Builds the grid of the items (not owned), in their order.
  explicit TcxWebHTMLTableBuilder(const std::vector<TcxCustomWebUpdateControlPositionItem*>& items);

  // Writes the table named after the container; nothing when no item covers a pixel row or
  // column (Height or Width 0).
  void Write(TcxHTMLTextBuilder& builder, std::string_view containerName) const;

  // Ascending x coordinates; two neighbours bound one column.
  const std::vector<int>& Edges() const { return edges_; }
  const std::vector<TcxWebHTMLTableBuilderRow>& Rows() const { return rows_; }
  // The largest Bottom and the largest Right of the items, at least 0.
  int Height() const { return height_; }
  int Width() const { return width_; }

 private:
  void BuildEdges(const std::vector<TcxWebHTMLTableBuilderCol>& cells);
  void AddToRow(TcxWebHTMLTableBuilderCol cell);
  void AddCell(TcxWebHTMLTableBuilderRow& row, TcxWebHTMLTableBuilderCol cell) const;
  void Complete();
  void AddCellSpacers(int rowIndex, size_t cellIndex);
  void AddTrailingSpacers(int rowIndex);
  // Adds spacers that leave room for the cells of earlier rows reaching down into the row,
  // from the cursor column on, up to cells starting after startLimit, and while fewer than
  // usedLimit columns are used at the start of an earlier row. Advances cursor and used.
  void WalkEarlierRows(int rowIndex, int startLimit, int usedLimit, int& cursor, int& used,
                       std::vector<int>& spacers) const;

  void WriteHeaderRow(TcxHTMLTextBuilder& builder) const;
  void WriteRow(TcxHTMLTextBuilder& builder, const TcxWebHTMLTableBuilderRow& row) const;

  std::vector<int> edges_;
  std::vector<TcxWebHTMLTableBuilderRow> rows_;
  int height_ = 0;
  int width_ = 0;
};

}  // namespace qs
