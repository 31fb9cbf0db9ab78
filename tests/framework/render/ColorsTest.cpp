/*
 * Checks how web colours turn into text and back, through CSS strings, identifiers and the
 * property type info. A colour is a signed 32-bit value with red in its lowest byte; system
 * colours set the top bit and carry an index below it, which makes them negative. Writing picks
 * the first table entry with a matching value, so colours that share a value come back under the
 * earlier name. Reading ignores case.
 */
#include "framework/render/Colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

struct ColorText {
  TcxWebColor color;
  const char* text;
};

// For a plain colour the bytes are written in reverse: 0x002A0019 has red 0x19, green 0x00 and
// blue 0x2A, hence "#19002a". The top byte of 0x7FFFFFFF is dropped.
TEST(WebColorToStringTest, WritesSystemKeywordsOrRGB) {
  for (const ColorText& c : std::vector<ColorText>{
           {0x00FF0000, "#0000ff"},
           {0, "#000000"},
           {WebSystemColor(5), "window"},
           {WebSystemColor(15), "buttonface"},  // not threedface: the first entry wins
           {WebSystemColor(20), "buttonhighlight"},
           {WebSystemColor(16), "buttonshadow"},
           {WebSystemColor(0), "scrollbar"},
           {WebSystemColor(8), "windowtext"},
           {WebSystemColor(24), "infobackground"},
           {0x002A0019, "#19002a"},
           {0x7FFFFFFF, "#ffffff"},
           // Negative values outside the system table are written from their low three bytes.
           {WebSystemColor(0x30), "#300000"},
           {static_cast<TcxWebColor>(0xFF123456), "#563412"},
       })
    EXPECT_EQ(WebColorToString(c.color), c.text) << std::hex << c.color;
}

// CSS writes yellowgreen as #9ACD32, so the constant holds the same bytes reversed, 0x0032CD9A.
TEST(WebColorIdentTest, NamedColorsHaveTheirCssValues) {
  EXPECT_EQ(clWebRed, 0x000000FF);
  EXPECT_EQ(clWebAliceBlue, 0x00FFF8F0);
  EXPECT_EQ(clWebYellowGreen, 0x0032CD9A);
  EXPECT_EQ(clWebLightGrey, 0x00D3D3D3);
  EXPECT_EQ(clWebWindowText, static_cast<TcxWebColor>(0x80000008));
  EXPECT_EQ(WebColorToString(clWebCornflowerBlue), "#6495ed");
  EXPECT_EQ(WebColorToString(clWebInfoText), "infotext");
}

TEST(WebColorIdentTest, WritesTheFirstIdentifierOfAValue) {
  EXPECT_EQ(WebColorToIdent(clWebCyan), "clWebAqua");
  EXPECT_EQ(WebColorToIdent(clWebMagenta), "clWebFuchsia");
  EXPECT_EQ(WebColorToIdent(clWebThreeDFace), "clWebButtonFace");
  EXPECT_EQ(WebColorToIdent(WebColorFromRGB(0x808080)), "clWebGray");
  EXPECT_EQ(WebColorToIdent(0x00123456), std::nullopt);
  // Only one spelling of each grey is known, clWebLightGrey and clWebGray, and the clWeb prefix is
  // required.
  EXPECT_EQ(IdentToWebColor("clWebLightGray"), std::nullopt);
  EXPECT_EQ(IdentToWebColor("clWebGrey"), std::nullopt);
  EXPECT_EQ(IdentToWebColor("Red"), std::nullopt);
}

// Every identifier reads back in any case; writing gives it back unless an earlier identifier
// has the same value, which happens for exactly five of them.
TEST(WebColorIdentTest, EveryIdentifierReadsBackAndOnlyTwinsWriteAnother) {
  struct Ident {
    std::string name;
    TcxWebColor color;
  };
  std::vector<Ident> idents;
// The macro takes the value from the compiled constant and ignores the list's rgb, so the lookups
// are checked against what callers use.
#define QS_NAMED(Name, rgb) idents.push_back({"clWeb" #Name, clWeb##Name});
#define QS_SYSTEM(Name, keyword, index) idents.push_back({"clWeb" #Name, clWeb##Name});
  QS_WEB_NAMED_COLORS(QS_NAMED)
  QS_WEB_SYSTEM_COLORS(QS_SYSTEM)
#undef QS_NAMED
#undef QS_SYSTEM
  ASSERT_EQ(idents.size(), 168u);
  std::vector<std::string> writtenAsAnother;
  for (const Ident& ident : idents) {
    EXPECT_EQ(IdentToWebColor(UpperCase(ident.name)), ident.color) << ident.name;
    EXPECT_EQ(StringToWebColor(LowerCase(ident.name)), ident.color) << ident.name;
    std::optional<std::string_view> written = WebColorToIdent(ident.color);
    // Must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(written.has_value()) << ident.name;
    if (*written != ident.name) writtenAsAnother.push_back(ident.name);
  }
  // The order matters too: names are collected in list order, named colours before system ones.
  EXPECT_EQ(writtenAsAnother,
            (std::vector<std::string>{"clWebCyan", "clWebMagenta", "clWebThreeDFace",
                                      "clWebThreeDHighlight", "clWebThreeDShadow"}));
}

TEST(StringToWebColorTest, ReadsIdentifiersOrDecimalIntegers) {
  EXPECT_EQ(StringToWebColor("clWebRed"), 0xFF);
  EXPECT_EQ(StringToWebColor("CLWEBRED"), 0xFF);
  EXPECT_EQ(StringToWebColor("clwebred"), 0xFF);
  EXPECT_EQ(StringToWebColor("255"), 255);
  // -2147483640 is 0x80000008 as a signed 32-bit integer, the system colour with index 8.
  EXPECT_EQ(StringToWebColor("-2147483640"), clWebWindowText);
  // Hexadecimal forms are refused in each notation, as are names without the prefix and the prefix
  // alone.
  for (const char* bad : {"red", "", "#ff0000", "clWeb", "0x10", "$20", "x7"}) {
    try {
      StringToWebColor(bad);
      // Does not end the test, so the remaining texts are still tried.
      ADD_FAILURE() << bad << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

TEST(WebColorTypeInfoTest, ConvertsBetweenValuesAndIdentifiers) {
  const TIntegerInfo& info = WebColorTypeInfo();
  EXPECT_EQ(info.TypeName, "TcxWebColor");
  std::string ident;
  // Property values arrive sign-extended to 64 bits.
  EXPECT_TRUE(info.ToIdent(static_cast<int64_t>(clWebWindowText), ident));
  EXPECT_EQ(ident, "clWebWindowText");
  EXPECT_FALSE(info.ToIdent(0x123456, ident));
  int64_t value = 0;
  EXPECT_TRUE(info.FromIdent("clwebnavy", value));
  EXPECT_EQ(value, clWebNavy);
  EXPECT_TRUE(info.FromIdent("clWebMenu", value));
  // The result must be sign-extended: index 4 gives -2147483644, not 2147483652.
  EXPECT_EQ(value, static_cast<int64_t>(WebSystemColor(4)));
  EXPECT_FALSE(info.FromIdent("navy", value));
}

}  // namespace
}  // namespace qs
