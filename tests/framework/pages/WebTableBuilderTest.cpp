// The layout table builder: the grid of column edges, rows, spans and spacers that it derives
// from the controls' rectangles, and the table it writes for a container's unplaced children.
#include "framework/pages/WebTableBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/controls/WebContainerControl.h"
#include "framework/controls/WebLabel.h"
#include "framework/pages/WebTableGrid.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/PropertyTable.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

// A rectangle that writes "[name]" into its cell.
class TRectItem : public TcxCustomWebUpdateControlPositionItem {
 public:
  TRectItem(std::string name, TRect rect) : name_(std::move(name)), rect_(rect) {}
  TRect GetRect() const override { return rect_; }
  void SetRect(const TRect& rect) override { rect_ = rect; }
  void Render(TcxHTMLTextBuilder& builder) override {
    builder.WriteText("[" + name_ + "]", true, true);
  }

 private:
  std::string name_;
  TRect rect_;
};

// The grid of rectangles given as left, top, width, height.
struct Grid {
  explicit Grid(std::initializer_list<std::array<int, 4>> rects) {
    for (const auto& r : rects)
      items.push_back(std::make_unique<TRectItem>("c" + std::to_string(items.size()),
                                                  TRect{r[0], r[1], r[0] + r[2], r[1] + r[3]}));
    // The list holds bare pointers to what the items vector owns. The builder is declared last, so
    // it is destroyed before the items. Names follow the order given: c0, c1 and so on.
    for (const auto& item : items) list.push_back(item.get());
    grid = std::make_unique<TcxWebHTMLTableBuilder>(list);
  }
  std::string Html(const char* name = "Box") const {
    TcxHTMLTextBuilder builder(nullptr);
    grid->Write(builder, name);
    return builder.Text();
  }
  // Per row: its top and height, then per cell start/span/rowspan and its spacers.
  std::string Shape() const {
    // A control at 10,10 with size 100 by 20 reads "10+20: _1 1x1 _1;": a row from 10 with height
    // 20, a spacer over one column, a cell that starts at column 1 and spans one, and the
    // trailer's spacer.
    std::string shape;
    for (const auto& row : grid->Rows()) {
      shape += std::to_string(row.Top) + "+" + std::to_string(row.Height) + ":";
      for (const auto& cell : row.Cells) {
        for (int s : cell.Spacers) shape += " _" + std::to_string(s);
        shape += " " + std::to_string(cell.Start) + "x" + std::to_string(cell.Span);
        if (cell.RowSpan > 1) shape += "r" + std::to_string(cell.RowSpan);
      }
      for (int s : row.Trailer.Spacers) shape += " _" + std::to_string(s);
      shape += ";";
    }
    return shape;
  }

  std::vector<std::unique_ptr<TRectItem>> items;
  std::vector<TcxCustomWebUpdateControlPositionItem*> list;
  std::unique_ptr<TcxWebHTMLTableBuilder> grid;
};

// Column 0 runs from 0 to the first Left, so a control at the left border makes it 0 wide and its
// cell starts there: 0x2 for the edges 0, 0, 50. A row reaches from its Top to the next one, so
// tops 0 and 30 give a first row of 30 even for controls 20 high. The trailer counts as one column
// beyond the last edge.
TEST(WebTableGridTest, EdgesRowsAndSpacersFollowTheRectangles) {
  struct Case {
    const char* what;
    Grid grid;
    std::vector<int> edges;
    const char* shape;
  };
  // Controls that share a Left can lose a right edge: widths 50 and 200 at Left 10 leave the edges
  // 0, 10, 210 and none at 60. Columns held by a tall cell are left out of the row below, which
  // splits its spacers: in "_3 _1 5x1" the first covers columns 0 to 2, column 3 belongs to the
  // tall cell and the second covers column 4.
  const Case cases[] = {
      {"one control", Grid{{10, 10, 100, 20}}, {0, 10, 110}, "10+20: _1 1x1 _1;"},
      {"same Top shares a row, a gap between them is a column",
       Grid{{0, 0, 50, 20}, {80, 0, 20, 20}},
       {0, 0, 50, 80, 100},
       "0+20: 0x2 _1 3x1 _1;"},
      {"one pixel lower starts a row of height 1",
       Grid{{0, 0, 50, 20}, {60, 1, 20, 20}},
       {0, 0, 50, 60, 80},
       "0+1: 0x2r2 _3;1+20: _1 3x1 _1;"},
      {"the same Left adds no edge, however wide",
       Grid{{10, 0, 50, 20}, {10, 30, 200, 20}},
       {0, 10, 210},
       "0+30: _1 1x1 _1;30+20: _1 1x1 _1;"},
      {"a control spanning two rows leaves its columns free below",
       Grid{{0, 0, 40, 50}, {50, 0, 40, 20}, {50, 30, 40, 20}},
       {0, 0, 40, 50, 90},
       "0+30: 0x2r2 _1 3x1 _1;30+20: _1 3x1 _1;"},
      {"a tall cell in the middle keeps its column in the row below",
       Grid{{0, 0, 20, 20}, {30, 0, 20, 50}, {60, 0, 20, 20}, {0, 30, 20, 20}, {60, 30, 20, 20}},
       {0, 0, 30, 50, 60, 80},
       "0+30: 0x2 2x1r2 _1 4x1 _1;30+20: 0x2 _1 4x1 _1;"},
      {"spacers on both sides of a tall cell above",
       Grid{{0, 0, 20, 20}, {40, 0, 20, 50}, {80, 30, 20, 20}},
       {0, 0, 20, 40, 60, 80, 100},
       "0+30: 0x2 _1 3x1r2 _3;30+20: _3 _1 5x1 _1;"},
      {"trailing spacers leave room for a tall cell above",
       Grid{{40, 0, 20, 50}, {0, 30, 20, 20}},
       {0, 0, 20, 40, 60},
       "0+30: _3 3x1r2 _1;30+20: 0x2 _1 _1;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.grid.grid->Edges(), c.edges) << c.what;
    EXPECT_EQ(c.grid.Shape(), c.shape) << c.what;
  }
}

// The first row holds no control: it gives each column its width and, in its first cell, the
// distance of 10 down to the first control. The table's size is the outermost bottom and right
// edge, 30 and 110. The empty last cell is the trailer.
TEST(WebTableGridTest, OneControlWritesTheWholeTable) {
  Grid grid{{10, 10, 100, 20}};
  EXPECT_EQ(grid.Html("It"),
            "<table id=\"ItTable\" height=\"30\" width=\"110\" cellpadding=\"0\" "
            "cellspacing=\"0\" border=\"0\" loom_tablebuilder=\"true\">\r\n"
            "  <tr valign=\"top\">\r\n"
            "    <td width=\"10\" height=\"10\"></td>\r\n"
            "    <td width=\"100\"></td>\r\n"
            "  </tr>\r\n"
            "  <tr valign=\"top\" height=\"20\">\r\n"
            "    <td height=\"20\">\r\n"
            "    </td>\r\n"
            "    <td>\r\n"
            "      [c0]\r\n"
            "    </td>\r\n"
            "    <td>\r\n"
            "    </td>\r\n"
            "  </tr>\r\n"
            "</table>\r\n");
}

// The sizing row has the differences of the edges 0, 0, 40, 50, 90 as widths: 0, 40, 10, 40. A
// spacer takes the height only where it opens the row, so the last row starts with one of 20,
// while the row that starts with c0 has none.
TEST(WebTableGridTest, SpansBecomeAttributesAndOnlyTheRowsFirstSpacerTakesItsHeight) {
  std::string html = Grid{{0, 0, 40, 50}, {50, 0, 40, 20}, {50, 30, 40, 20}}.Html();
  const std::string tail =
      "    <td width=\"0\" height=\"0\"></td>\r\n"
      "    <td width=\"40\"></td>\r\n"
      "    <td width=\"10\"></td>\r\n"
      "    <td width=\"40\"></td>\r\n"
      "  </tr>\r\n"
      "  <tr valign=\"top\" height=\"30\">\r\n"
      "    <td colspan=\"2\" rowspan=\"2\">\r\n"
      "      [c0]\r\n"
      "    </td>\r\n"
      "    <td>\r\n"
      "    </td>\r\n"
      "    <td>\r\n"
      "      [c1]\r\n"
      "    </td>\r\n"
      "    <td>\r\n"
      "    </td>\r\n"
      "  </tr>\r\n"
      "  <tr valign=\"top\" height=\"20\">\r\n"
      "    <td height=\"20\">\r\n"
      "    </td>\r\n"
      "    <td>\r\n"
      "      [c2]\r\n"
      "    </td>\r\n"
      "    <td>\r\n"
      "    </td>\r\n"
      "  </tr>\r\n"
      "</table>\r\n";
  // Guards the subtraction below: for a shorter text the unsigned difference would wrap and substr
  // would throw.
  ASSERT_GE(html.size(), tail.size()) << html;
  EXPECT_EQ(html.substr(html.size() - tail.size()), tail);

  // The tall c1 holds column 3, so the row below has two spacers side by side, and only the first
  // carries the height.
  html = Grid{{0, 0, 20, 20}, {40, 0, 20, 50}, {80, 30, 20, 20}}.Html();
  EXPECT_NE(html.find("  <tr valign=\"top\" height=\"20\">\r\n"
                      "    <td colspan=\"3\" height=\"20\">\r\n    </td>\r\n"
                      "    <td>\r\n    </td>\r\n"
                      "    <td>\r\n      [c2]\r\n    </td>\r\n"
                      "    <td>\r\n    </td>\r\n  </tr>\r\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("      [c1]\r\n    </td>\r\n    <td colspan=\"3\">\r\n    </td>\r\n"
                      "  </tr>\r\n"),
            std::string::npos)
      << "a trailer has no height: " << html;
}

TEST(WebTableGridTest, NothingCoveringAPixelWritesNoTable) {
  EXPECT_EQ((Grid{}.Html()), "");
  // The outer parentheses keep the macro from splitting its argument at the commas between the
  // braces. A rectangle without size counts like no rectangle.
  EXPECT_EQ((Grid{{0, 0, 0, 0}}.Html()), "");
}

// A container whose client area starts 8 pixels in and 16 down, as a captioned frame's does.
class TOffsetHelper : public TcxWebContainerControlHelper {
 public:
  using TcxWebContainerControlHelper::TcxWebContainerControlHelper;
  int GetClientLeft() const override { return 8; }
  int GetClientTop() const override { return 16; }
};

class TOffsetBox : public TcxWebContainerControl {
  QS_CLASS(TOffsetBox)
 public:
  using TcxWebContainerControl::TcxWebContainerControl;
  // The client offset lives in the helper, so replacing the helper is all that sets this box apart
  // from a plain container.
  std::unique_ptr<TcxCustomWebContainerControlHelper> CreateHelper() override {
    return std::make_unique<TOffsetHelper>(*this);
  }
};

const TClassInfo& TOffsetBox::StaticClass() {
  static const TClass<TOffsetBox> info("TOffsetBox", "Tests",
                                       &TcxWebContainerControl::StaticClass());
  return info;
}

// Controls on the page module It, laid out by the builder.
class WebTableBuilderTest : public ProductionTest {
 protected:
  WebTableBuilderTest() {
    // The name shows up in the markup: the page's table gets the id ItTable.
    page->SetName("It");
    page->SetPositioningType(cxptGrid);
  }

  template <class C = TcxWebLabel>
  C* Add(const std::string& name, TRect rect, IcxWebContainerControl* parent = nullptr) {
    // Rectangles are left, top, right, bottom here, unlike the width and height that Grid takes.
    // Without a parent the control goes on the page. Only labels get a caption, and if constexpr
    // keeps that call from being compiled for containers.
    C* control = page->Create<C>(name);
    control->SetParent(parent != nullptr ? parent : page.get());
    control->SetBoundsRect(rect);
    if constexpr (std::is_base_of_v<TcxCustomWebLabel, C>) control->SetCaption(name);
    return control;
  }

  std::string Children(IcxWebContainerControl& container, bool asTable,
                       const std::vector<TComponent*>* placed = nullptr) {
    TcxHTMLTextBuilder builder(nullptr);
    // The placed list names the controls that the template puts elsewhere; null means there are
    // none.
    TcxWebTableBuilder::StaticClass().RenderChildren(builder, container, placed, asTable);
    return builder.Text();
  }

  static std::string Label(const std::string& name, int width = 100, int height = 20) {
    return "<div id=\"" + name + "\" align=\"left\" style=\"height:" + std::to_string(height) +
           "; width:" + std::to_string(width) + "; \"><nobr>" + name + "</nobr></div>";
  }

  TComponentPtr<TProdEmpty> page = MakeOwnerless<TProdEmpty>();
};

// The rectangle is that of OneControlWritesTheWholeTable, so the text around the cell's content
// has to be the same as there.
TEST_F(WebTableBuilderTest, OneControlOnThePageIsOneCellOfItsTable) {
  Add("Label1", {10, 10, 110, 30});
  EXPECT_EQ(Children(*page, true),
            "<table id=\"ItTable\" height=\"30\" width=\"110\" cellpadding=\"0\" "
            "cellspacing=\"0\" border=\"0\" loom_tablebuilder=\"true\">\r\n"
            "  <tr valign=\"top\">\r\n"
            "    <td width=\"10\" height=\"10\"></td>\r\n"
            "    <td width=\"100\"></td>\r\n"
            "  </tr>\r\n"
            "  <tr valign=\"top\" height=\"20\">\r\n"
            "    <td height=\"20\">\r\n"
            "    </td>\r\n"
            "    <td>\r\n"
            "      " +
                Label("Label1") +
                "\r\n"
                "    </td>\r\n"
                "    <td>\r\n"
                "    </td>\r\n"
                "  </tr>\r\n"
                "</table>\r\n");
}

TEST_F(WebTableBuilderTest, OverlapsAreRemovedForGoodAndPlacedControlsStayOut) {
  auto* first = Add("First", {0, 0, 100, 20});
  auto* second = Add("Second", {0, 0, 100, 20});
  auto* placed = Add("Placed", {0, 0, 100, 20});
  auto* hidden = Add("Hidden", {10, 10, 110, 30});
  hidden->SetVisible(false);
  const std::vector<TComponent*> list{placed};
  // Second moves down by 20 and Hidden moves right from 10 to 100, while Placed neither moves nor
  // pushes another control away. The new rectangles are written into the controls, so a later
  // rendering starts from them.
  std::string html = Children(*page, true, &list);
  EXPECT_EQ(first->GetBoundsRect(), (TRect{0, 0, 100, 20}));
  EXPECT_EQ(second->GetBoundsRect(), (TRect{0, 20, 100, 40})) << "moved below the first";
  EXPECT_EQ(placed->GetBoundsRect(), (TRect{0, 0, 100, 20})) << "the template places it";
  EXPECT_EQ(hidden->GetBoundsRect(), (TRect{100, 10, 200, 30})) << "hidden, yet moved";
  EXPECT_NE(html.find(Label("First")), std::string::npos) << html;
  EXPECT_NE(html.find(Label("Second")), std::string::npos) << html;
  EXPECT_EQ(html.find("Placed"), std::string::npos) << html;
  EXPECT_EQ(html.find("Hidden"), std::string::npos) << html;
  // With Hidden in it the table would be 200 wide; 40 by 100 comes from First and the moved Second
  // alone.
  EXPECT_NE(html.find("height=\"40\" width=\"100\""), std::string::npos)
      << "the table has the moved control's rows, not the hidden one's: " << html;
}

// Each child is left out for a different reason, and with none remaining the result is empty text
// and not a table without rows.
TEST_F(WebTableBuilderTest, NoVisibleUnplacedChildWritesNoTable) {
  auto* hidden = Add("Hidden", {0, 0, 100, 20});
  hidden->SetVisible(false);
  auto* placed = Add("Placed", {0, 30, 100, 20});
  const std::vector<TComponent*> list{placed};
  EXPECT_EQ(Children(*page, true, &list), "");
}

TEST_F(WebTableBuilderTest, AContainerInACellLaysOutANestedTableWhateverItsLayout) {
  auto* box = Add<TcxWebContainerControl>("Box1", {0, 0, 200, 100});
  box->SetLayout(wclFlow);
  Add("Inner", {5, 5, 105, 25}, box);
  std::string html = Children(*page, true);
  // The outer table takes the size of the box, the nested one only the bottom and right edge of
  // Inner, 25 and 105. Each table indents the content of its cells by six spaces, hence twelve
  // before the inner label.
  const size_t outer = html.find("<table id=\"ItTable\" height=\"100\" width=\"200\"");
  const size_t nested = html.find("<table id=\"Box1Table\" height=\"25\" width=\"105\"");
  const size_t inner = html.find("            " + Label("Inner") + "\r\n");
  EXPECT_EQ(outer, 0u) << html;
  EXPECT_LT(outer, nested) << html;
  EXPECT_LT(nested, inner) << html;
}

TEST_F(WebTableBuilderTest, AContainersGridStartsAtItsClientArea) {
  auto* box = Add<TOffsetBox>("Box1", {0, 0, 300, 100});
  Add("A", {8, 16, 108, 36}, box);
  auto* moved = Add("B", {8, 16, 108, 36}, box);
  // Both labels at 8,16 lie at 0,0 in the grid. After B has moved down by 20 the table is
  // therefore 40 high and 100 wide, not 56 and 108. The control itself keeps the offset: its top
  // goes from 16 to 36.
  std::string html = Children(*box, true);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the table.
  EXPECT_EQ(html.rfind("<table id=\"Box1Table\" height=\"40\" width=\"100\" ", 0), 0u) << html;
  EXPECT_EQ(moved->GetBoundsRect(), (TRect{8, 36, 108, 56})) << "moved in the box's coordinates";
}

TEST_F(WebTableBuilderTest, WithoutTableChildrenFollowOneAnotherAndContainersKeepTheList) {
  auto* box = Add<TcxWebContainerControl>("Box1", {0, 0, 200, 100});
  Add("A", {0, 0, 100, 20}, box);
  auto* placed = Add("B", {0, 0, 100, 20}, box);
  auto* overlapping = Add("E", {0, 0, 100, 20}, box);
  Add("C", {0, 0, 100, 20});
  auto* hidden = Add("D", {0, 0, 100, 20});
  hidden->SetVisible(false);
  const std::vector<TComponent*> list{placed};
  // The box writes no tag of its own, so its children A and E simply come before C. The placed
  // list also applies inside the box, which is why B is missing.
  EXPECT_EQ(Children(*page, false, &list),
            Label("A") + "\r\n" + Label("E") + "\r\n" + Label("C") + "\r\n");
  EXPECT_EQ(overlapping->GetBoundsRect(), (TRect{0, 0, 100, 20})) << "nothing is moved";
}

}  // namespace
}  // namespace qs::test
