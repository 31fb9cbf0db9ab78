// TcxWebUnit: the CSS length units and their conversion to points.
//
//   WebUnitSuffix(wuPixels);              // "px"
//   WebUnitToPoints(12, wuPixels, 96);    // 9
//   WebUnitToPixels(10, wuPoints, 96);    // 13.33
#pragma once

#include "platform/rtl/TypeInfo.h"

namespace qs {

QS_ENUM(TcxWebUnit, wuCentimeters, wuEm, wuEx, wuInches, wuMillimeters, wuPercentage, wuPicas,
        wuPixels, wuPoints);

// The CSS unit written after a value: "cm", "em", "ex", "in", "mm", "%", "pc", "px", "pt".
const char* WebUnitSuffix(TcxWebUnit unit);

// The value in points, each division rounded to the nearest integer (MulDiv). Points, em, ex
// and percentages give the value itself, having no absolute size; pixels convert at the
// given resolution in dots per inch. A result beyond 32 bits is -1, as MulDiv gives.
int WebUnitToPoints(int value, TcxWebUnit unit, int pixelsPerInch);

// The value in pixels at the resolution, unrounded, as a browser sizes a font of that CSS size.
// Em, ex and percentages count as points, as in WebUnitToPoints.
double WebUnitToPixels(int value, TcxWebUnit unit, int pixelsPerInch);

}  // namespace qs
