// TRect: a rectangle in pixels, as controls report their bounds and the overlap resolver
// moves them. Right and Bottom lie just outside the rectangle.
//
//   TRect a{0, 0, 100, 20}, b{100, 0, 200, 20};
//   a.Overlaps(b);        // false: rectangles that only touch do not overlap
//   a.Offset(0, 20);      // a copy at (0,20)-(100,40)
#pragma once

#include <algorithm>
#include <cstdint>

namespace qs {

// Controls keep their coordinates and sizes within this many pixels either way, far beyond any
// page, so that the sums of a few of them (a rectangle's far edges, the shifts of the overlap
// resolver, a posted scroll offset) fit an int whatever a design or a state says.
inline constexpr int kCoordinateLimit = 1 << 24;

constexpr int ClampCoordinate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // True when the rectangle covers no pixel.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // True when the intersection of both rectangles is not empty.
  bool Overlaps(const TRect& other) const {
    return std::max(Left, other.Left) < std::min(Right, other.Right) &&
           std::max(Top, other.Top) < std::min(Bottom, other.Bottom);
  }
  // The same rectangle moved by dx to the right and dy down.
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  bool operator==(const TRect&) const = default;
};

}  // namespace qs
