/*
 * Separates overlapping rectangles by sweeping from the top left. The items are kept sorted by
 * corner sum; each pass fixes the first one, pushes away those that overlap it, sorts them in
 * again and drops the first. The items' own rectangles are changed in place.
 */
#include "framework/controls/LayoutOverlaps.h"

#include <algorithm>

namespace qs {

void TcxCustomWebUpdateControlPositionItem::Render(TcxHTMLTextBuilder&) {}

namespace {

using Item = TcxCustomWebUpdateControlPositionItem;

// Left 10 and Top 20 give 30, the same as Left 20 and Top 10.
int Corner(const Item* item) {
  TRect r = item->GetRect();
  return r.Left + r.Top;
}

// Before the first entry with a strictly greater corner sum, so equal sums keep their order.
void InsertSorted(std::vector<Item*>& sorted, Item* item) {
  int corner = Corner(item);
  auto at = std::find_if(sorted.begin(), sorted.end(),
                         [corner](const Item* other) { return Corner(other) > corner; });
  sorted.insert(at, item);
}

int CountOverlaps(const std::vector<Item*>& sorted, const Item* except, const TRect& rect) {
  return static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [&](const Item* other) {
    return other != except && other->GetRect().Overlaps(rect);
  }));
}

// Shifts the entry clear of First, down by dy or right by dx, whichever collides less.
void PushAway(const std::vector<Item*>& sorted, Item* entry, const TRect& first) {
  TRect r = entry->GetRect();
  // With First spanning 0,0 to 100,50 and the entry at 80,40, dy is 10 and dx is 20. If both moves
  // collide equally, the shorter one wins, here down; equal distances go right.
  int dy = first.Bottom - r.Top;
  int dx = first.Right - r.Left;
  TRect right = r.Offset(dx, 0);
  TRect down = r.Offset(0, dy);
  int a = CountOverlaps(sorted, entry, right);
  int b = CountOverlaps(sorted, entry, down);
  bool moveDown = b < a || (a == b && dy < dx);
  entry->SetRect(moveDown ? down : right);
}

}  // namespace

void ResolveOverlaps(const std::vector<Item*>& items) {
  std::vector<Item*> sorted;
  for (Item* item : items) InsertSorted(sorted, item);
  std::vector<Item*> moved;
  while (sorted.size() > 1) {
    TRect first = sorted.front()->GetRect();
    moved.clear();
    for (size_t i = 1; i < sorted.size(); ++i) {
      Item* entry = sorted[i];
      if (!entry->GetRect().Overlaps(first)) continue;
      moved.push_back(entry);
      PushAway(sorted, entry, first);
    }
    // All moved entries leave the list before any returns, because the insertion search needs the
    // remaining list in order.
    for (Item* entry : moved) std::erase(sorted, entry);
    for (Item* entry : moved) InsertSorted(sorted, entry);
    // The front is still First: a push only raises an entry's corner sum, so it returns behind.
    sorted.erase(sorted.begin());
  }
}

}  // namespace qs
