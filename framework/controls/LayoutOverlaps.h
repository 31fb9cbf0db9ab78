// Overlap resolution: moves rectangles right or down until none overlaps another, as grid
// positioned pages need (the container helper and the grid table builder use it).
//
//   std::vector<TcxCustomWebUpdateControlPositionItem*> items = ...;  // wrapping controls
//   ResolveOverlaps(items);   // the top-left-most item stays, the others move apart
#pragma once

#include <vector>

#include "framework/intf/Rect.h"

namespace qs {

class TcxHTMLTextBuilder;

// An item whose rectangle the resolver reads and moves.
class TcxCustomWebUpdateControlPositionItem {
 public:
  virtual ~TcxCustomWebUpdateControlPositionItem() = default;
  // The item's rectangle.
  virtual TRect GetRect() const = 0;
  // Gives the item a new rectangle.
  virtual void SetRect(const TRect& rect) = 0;
  // Writes the item (grid cells); nothing here.
  virtual void Render(TcxHTMLTextBuilder& builder);
};

// Moves overlapping items apart: each pass takes the entry with the smallest Left + Top and
// pushes every entry overlapping it right or down, whichever leaves fewer overlaps, then drops
// it. A moved item may come to overlap one already dropped; that one is not revisited.
void ResolveOverlaps(const std::vector<TcxCustomWebUpdateControlPositionItem*>& items);

}  // namespace qs
