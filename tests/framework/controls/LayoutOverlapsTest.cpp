#include "framework/controls/LayoutOverlaps.h"

#include <gtest/gtest.h>

#include <vector>

namespace qs {
namespace {

class RectItem : public TcxCustomWebUpdateControlPositionItem {
 public:
  explicit RectItem(TRect rect) : rect_(rect) {}
  TRect GetRect() const override { return rect_; }
  void SetRect(const TRect& rect) override {
    rect_ = rect;
    ++moves_;
  }
  int Moves() const { return moves_; }

 private:
  TRect rect_;
  int moves_ = 0;
};

std::vector<TRect> Resolve(const std::vector<TRect>& rects) {
  std::vector<RectItem> items(rects.begin(), rects.end());
  std::vector<TcxCustomWebUpdateControlPositionItem*> list;
  for (auto& item : items) list.push_back(&item);
  ResolveOverlaps(list);
  std::vector<TRect> result;
  for (const auto& item : items) result.push_back(item.GetRect());
  return result;
}

TEST(ResolveOverlapsTest, EqualCountsMoveDownOnlyWhenThatIsTheShorterShift) {
  // Identical rectangles: DY 20 < DX 100, so down.
  EXPECT_EQ(Resolve({{0, 0, 100, 20}, {0, 0, 100, 20}}),
            (std::vector<TRect>{{0, 0, 100, 20}, {0, 20, 100, 40}}));
  // DX 10 = DY 10: not less, so right.
  EXPECT_EQ(Resolve({{0, 0, 100, 20}, {90, 10, 190, 30}}),
            (std::vector<TRect>{{0, 0, 100, 20}, {100, 10, 200, 30}}));
}

TEST(ResolveOverlapsTest, NothingMovesWithoutOverlap) {
  std::vector<RectItem> items{RectItem({0, 0, 100, 20}), RectItem({100, 0, 200, 20}),
                              RectItem({0, 20, 100, 40})};
  std::vector<TcxCustomWebUpdateControlPositionItem*> list;
  for (auto& item : items) list.push_back(&item);
  ResolveOverlaps(list);
  for (const auto& item : items) EXPECT_EQ(item.Moves(), 0);

  RectItem single({5, 5, 50, 50});
  ResolveOverlaps({&single});
  EXPECT_EQ(single.Moves(), 0);
  ResolveOverlaps({});
}

TEST(ResolveOverlapsTest, TheTopLeftMostItemStaysWhereverItIsListed) {
  // The first listed item has the larger corner sum, so the second is First and the first
  // moves: right by 10 (DX 10) collides with nothing, down by 90 (DY 90) neither; DY > DX.
  EXPECT_EQ(Resolve({{50, 50, 150, 150}, {0, 0, 60, 140}}),
            (std::vector<TRect>{{60, 50, 160, 150}, {0, 0, 60, 140}}));
}

TEST(ResolveOverlapsTest, TheShiftThatCollidesLessWins) {
  // The second item overlaps the first. Moving it right (DX 10) lands on the blocker at
  // (100,0); moving down (DY 20) lands on nothing, though DY > DX.
  EXPECT_EQ(Resolve({{0, 0, 100, 20}, {90, 0, 190, 20}, {100, 0, 300, 20}}),
            (std::vector<TRect>{{0, 0, 100, 20}, {90, 20, 190, 40}, {100, 0, 300, 20}}));
}

TEST(ResolveOverlapsTest, EntriesMovedEarlierInAPassCountAsObstacles) {
  // Four equal rectangles: the second goes down; for the third, down now hits the second, so
  // it goes right; for the fourth both collide once and DY < DX sends it down; the next pass
  // pushes it below the second.
  EXPECT_EQ(
      Resolve(std::vector<TRect>(4, {0, 0, 100, 20})),
      (std::vector<TRect>{{0, 0, 100, 20}, {0, 20, 100, 40}, {100, 0, 200, 20}, {0, 40, 100, 60}}));
}

}  // namespace
}  // namespace qs
