#include <strings.h>

#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {
namespace {

struct NamedText {
  std::string_view Name;
  std::string_view Text;
};

struct NamedNumber {
  std::string_view Name;
  int32_t Number;
};

constexpr NamedText kTexts[] = {
    {"vbCrLf", "\r\n"},
    {"vbNewLine", "\r\n"},
    {"vbCr", "\r"},
    {"vbLf", "\n"},
    {"vbTab", "\t"},
    {"vbNullString", ""},
    {"vbNullChar", {"\0", 1}},
    {"vbFormFeed", "\f"},
    {"vbVerticalTab", "\v"},
};

constexpr NamedNumber kNumbers[] = {
    {"vbBinaryCompare", 0},
    {"vbTextCompare", 1},
    {"vbTrue", -1},
    {"vbFalse", 0},
    {"vbUseDefault", -2},
    {"vbEmpty", 0},
    {"vbNull", 1},
    {"vbInteger", 2},
    {"vbLong", 3},
    {"vbSingle", 4},
    {"vbDouble", 5},
    {"vbCurrency", 6},
    {"vbDate", 7},
    {"vbString", 8},
    {"vbObject", 9},
    {"vbError", 10},
    {"vbBoolean", 11},
    {"vbVariant", 12},
    {"vbDataObject", 13},
    {"vbByte", 17},
    {"vbArray", 8192},
    {"vbUseSystemDayOfWeek", 0},
    {"vbSunday", 1},
    {"vbMonday", 2},
    {"vbTuesday", 3},
    {"vbWednesday", 4},
    {"vbThursday", 5},
    {"vbFriday", 6},
    {"vbSaturday", 7},
    {"vbUseSystem", 0},
    {"vbFirstJan1", 1},
    {"vbFirstFourDays", 2},
    {"vbFirstFullWeek", 3},
    {"vbGeneralDate", 0},
    {"vbLongDate", 1},
    {"vbShortDate", 2},
    {"vbLongTime", 3},
    {"vbShortTime", 4},
    {"vbObjectError", -2147221504},
    {"vbBlack", 0x000000},
    {"vbRed", 0x0000FF},
    {"vbGreen", 0x00FF00},
    {"vbYellow", 0x00FFFF},
    {"vbBlue", 0xFF0000},
    {"vbMagenta", 0xFF00FF},
    {"vbCyan", 0xFFFF00},
    {"vbWhite", 0xFFFFFF},
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool FindConstant(std::string_view name, OleVariant& value) {
  for (const NamedText& constant : kTexts) {
    if (SameName(constant.Name, name)) {
      value = OleVariant(std::string(constant.Text));
      return true;
    }
  }
  for (const NamedNumber& constant : kNumbers) {
    if (SameName(constant.Name, name)) {
      // Numbers that fit are Integers, as the language declares them; the others Longs.
      value = constant.Number >= INT16_MIN && constant.Number <= INT16_MAX
                  ? OleVariant::Smallint(static_cast<int16_t>(constant.Number))
                  : OleVariant(constant.Number);
      return true;
    }
  }
  return false;
}

}  // namespace qs::vbscript
