/*
 * Converts CSS lengths by way of the inch, which is 72 points, 6 picas, 2.54 cm or 25.4 mm. Points
 * are computed in integers and pixels in doubles, so the pixel result keeps the fraction that the
 * points result rounds away.
 */
#include "framework/render/Units.h"

#include "platform/gdi/MulDiv.h"

namespace qs {

const char* WebUnitSuffix(TcxWebUnit unit) {
  switch (unit) {
    case wuCentimeters:
      return "cm";
    case wuEm:
      return "em";
    case wuEx:
      return "ex";
    case wuInches:
      return "in";
    case wuMillimeters:
      return "mm";
    case wuPercentage:
      return "%";
    case wuPicas:
      return "pc";
    case wuPixels:
      return "px";
    case wuPoints:
      return "pt";
  }
  return "";
}

int WebUnitToPoints(int value, TcxWebUnit unit, int pixelsPerInch) {
  switch (unit) {
    case wuInches:
      return MulDiv(value, 72, 1);
    case wuCentimeters:
      // Both sides are scaled by 100 to keep 2.54 an integer: 2 cm is 14400 / 254 = 56.69, so 57
      // points.
      return MulDiv(value, 100 * 72, 254);
    case wuMillimeters:
      return MulDiv(value, 10 * 72, 254);
    case wuPixels:
      return MulDiv(value, 72, pixelsPerInch);
    case wuPicas:
      return MulDiv(value, 12, 1);
    case wuPoints:
    case wuEm:
    case wuEx:
    case wuPercentage:
      return value;
  }
  return value;
}

double WebUnitToPixels(int value, TcxWebUnit unit, int pixelsPerInch) {
  // This start value reads the number as points and stands for the units that break without
  // setting their own.
  double inches = value / 72.0;
  switch (unit) {
    case wuInches:
      inches = value;
      break;
    case wuCentimeters:
      inches = value / 2.54;
      break;
    case wuMillimeters:
      inches = value / 25.4;
      break;
    case wuPixels:
      return value;
    case wuPicas:
      inches = value / 6.0;
      break;
    case wuPoints:
    case wuEm:
    case wuEx:
    case wuPercentage:
      break;
  }
  return inches * pixelsPerInch;
}

}  // namespace qs
