/*
 * Turns colour values into CSS text and identifiers, and back, by linear search through two
 * constant tables expanded from the colour lists in the header. IdentToWebColor and
 * WebColorToIdent do the identifier lookups; StringToWebColor and the two callbacks of the
 * property type are built on them.
 */
#include "framework/render/Colors.h"

#include <array>

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

struct TColorIdent {
  std::string_view Ident;
  TcxWebColor Color;
};

struct TSystemKeyword {
  TcxWebColor Color;
  std::string_view Keyword;
};

#define QS_NAMED_IDENT(Name, rgb) TColorIdent{"clWeb" #Name, clWeb##Name},
#define QS_SYSTEM_IDENT(Name, keyword, index) TColorIdent{"clWeb" #Name, clWeb##Name},
#define QS_SYSTEM_KEYWORD(Name, keyword, index) TSystemKeyword{clWeb##Name, keyword},
// Order matters where colours share a value, because a lookup by value stops at the first match:
// 0x00FFFF00 gives clWebAqua, not clWebCyan, and system index 15 gives clWebButtonFace, not
// clWebThreeDFace.
constexpr std::array kIdents = {QS_WEB_NAMED_COLORS(QS_NAMED_IDENT)
                                    QS_WEB_SYSTEM_COLORS(QS_SYSTEM_IDENT)};
constexpr std::array kSystemKeywords = {QS_WEB_SYSTEM_COLORS(QS_SYSTEM_KEYWORD)};
#undef QS_NAMED_IDENT
#undef QS_SYSTEM_IDENT
#undef QS_SYSTEM_KEYWORD

static_assert(kIdents.size() == 168, "140 HTML colours and 28 system colours");

}  // namespace

std::string WebColorToString(TcxWebColor color) {
  // System colours have the top bit set and so are negative as int32_t. Zero, which is clWebBlack,
  // also enters the loop, matches no entry and comes out below as "#000000".
  if (color <= 0)
    for (const TSystemKeyword& entry : kSystemKeywords)
      if (entry.Color == color) return std::string(entry.Keyword);
  // Red sits in the lowest byte, so clWebBlue, stored as 0x00FF0000, yields 00, 00 and ff in that
  // order.
  return LowerCase(
      Format("#%.2x%.2x%.2x", {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}));
}

TcxWebColor StringToWebColor(std::string_view text) {
  if (std::optional<TcxWebColor> color = IdentToWebColor(text)) return *color;
  return DecimalStrToInt(text);
}

std::optional<std::string_view> WebColorToIdent(TcxWebColor color) {
  for (const TColorIdent& entry : kIdents)
    if (entry.Color == color) return entry.Ident;
  return std::nullopt;
}

std::optional<TcxWebColor> IdentToWebColor(std::string_view ident) {
  for (const TColorIdent& entry : kIdents)
    if (SameText(entry.Ident, ident)) return entry.Color;
  return std::nullopt;
}

const TIntegerInfo& WebColorTypeInfo() {
  static const TIntegerInfo info{"TcxWebColor",
                                 [](int64_t value, std::string& ident) {
                                   std::optional<std::string_view> name =
                                       WebColorToIdent(static_cast<TcxWebColor>(value));
                                   if (name) ident = std::string(*name);
                                   return name.has_value();
                                 },
                                 [](std::string_view ident, int64_t& value) {
                                   std::optional<TcxWebColor> color = IdentToWebColor(ident);
                                   // An unknown identifier leaves value untouched and is reported
                                   // by the result alone.
                                   if (color) value = *color;
                                   return color.has_value();
                                 }};
  return info;
}

}  // namespace qs
