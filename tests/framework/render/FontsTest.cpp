/*
 * Exercises the web font: its defaults, the CSS text it writes, the properties that depend on each
 * other, its change hook and its streaming. StyleOf turns a font into its style text, which serves
 * both as an expected value and as a quick way to compare two fonts. For streaming, a small
 * component owns a font, and StreamText and ReadText take it to readable text and back. The hook
 * tests count calls, so the order of the changes within them matters.
 */
#include "framework/render/Fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs {
namespace {

// A component that streams a font, as styles do.
class TFontHolder : public TComponent {
  QS_CLASS(TFontHolder)
 public:
  using TComponent::TComponent;
  // Hands out the holder's own font, which the holder keeps and frees. The property has this
  // getter and no setter, so streaming works on the existing font.
  TcxWebFont* Font() const { return font_.get(); }

 private:
  std::unique_ptr<TcxWebFont> font_ = std::make_unique<TcxWebFont>(this);
};

const TClassInfo& TFontHolder::StaticClass() {
  // Built once, on the first call. The lambda registers Font as an object property, which is why
  // its values appear in the stream under dotted names such as Font.Color.
  static const TClass<TFontHolder> info(
      "TFontHolder", "FontsTest", &TComponent::StaticClass(),
      [](TPropertyTable<TFontHolder>& p) { p.Object("Font", &TFontHolder::Font); });
  return info;
}

// The style attribute value the font writes into a span.
std::string StyleOf(const TcxWebFont& font) {
  TcxHTMLTextBuilder builder(nullptr);
  builder.WriteBeginTag(TcxHTMLTagSpan, false, false);
  font.WriteFontStyle(builder);
  builder.WriteEndTag(TcxHTMLTagSpan, false, false);
  std::string html = builder.Text();
  std::string prefix = "<span style=\"";
  std::string suffix = "\"></span>";
  // Text without the expected frame is returned whole, so that the comparison fails and shows it.
  // The length check keeps the subtraction below from wrapping when prefix and suffix do not both
  // fit.
  if (html.rfind(prefix, 0) != 0 || html.size() < prefix.size() + suffix.size()) return html;
  return html.substr(prefix.size(), html.size() - prefix.size() - suffix.size());
}

// Writes the binary form first and then converts it, so a test can compare readable text while the
// real writer is used.
std::string StreamText(TFontHolder& holder) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&holder);
  return ObjectBinaryToText(stream.View());
}

// The reverse of StreamText. It fills the holder passed in, so properties missing from the text
// keep the values they had.
void ReadText(TFontHolder& holder, const std::string& text) {
  TStringStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(&holder);
}

// Copied into a vector so that GoogleTest can compare whole lists and print them when they differ.
std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

// Properties at their NotSet value and an empty decoration write nothing, so a new font gives
// three entries. The last check compares addresses: DefaultWebFont returns one shared font on each
// call.
TEST(WebFontTest, DefaultFontWritesColourFamilyAndSizeOnly) {
  TcxWebFont font;
  EXPECT_EQ(font.Color(), clWebWindowText);
  EXPECT_TRUE(font.Decoration().Empty());
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(Lines(*font.Names()), std::vector<std::string>{"MS Sans Serif"});
  EXPECT_EQ(font.Size()->Value(), 10);
  EXPECT_EQ(font.Size()->Units(), wuPoints);
  EXPECT_EQ(font.Style(), wfsNotSet);
  EXPECT_EQ(font.Transform(), wftNotSet);
  EXPECT_EQ(font.Variant(), wfvNotSet);
  EXPECT_EQ(font.Weight(), wfwNotSet);
  EXPECT_EQ(StyleOf(font), "color:windowtext; font-family:MS Sans Serif; font-size:10pt; ");
  EXPECT_EQ(StyleOf(DefaultWebFont()), StyleOf(font));
  EXPECT_EQ(&DefaultWebFont(), &DefaultWebFont());
}

TEST(WebFontTest, WritesEveryPropertyInOrder) {
  TcxWebFont font;
  font.SetColor(clWebNavy);
  font.SetName("Verdana");
  font.Size()->SetValue(12);
  font.Size()->SetUnits(wuPixels);
  font.SetStyle(wfsOblique);
  font.SetVariant(wfvSmallCaps);
  font.SetWeight(wfw600);
  font.SetDecoration({wfdUnderline, wfdLineThrough});
  font.SetTransform(wftUppercase);
  // Navy is 0x00800000 with blue in the third byte, hence "#000080". The decorations are joined by
  // spaces, and their entry alone has a space after the colon.
  EXPECT_EQ(StyleOf(font),
            "color:#000080; font-family:Verdana; font-size:12px; font-style:oblique; "
            "font-variant:small-caps; font-weight:600; text-decoration: underline line-through; "
            "text-transform:uppercase; ");
}

TEST(WebFontTest, PropertyTexts) {
  struct Case {
    std::function<void(TcxWebFont&)> set;
    std::string written;
  };
  // Each case starts from a new font and changes one property, so the written text must be the
  // default text plus one entry. The last two add none: a percentage changes just the unit of the
  // size, and a weight outside the enumeration is not written.
  for (const Case& c : std::vector<Case>{
           {[](TcxWebFont& f) { f.SetStyle(wfsNormal); }, "font-style:normal; "},
           {[](TcxWebFont& f) { f.SetStyle(wfsItalic); }, "font-style:italic; "},
           {[](TcxWebFont& f) { f.SetVariant(wfvNormal); }, "font-variant:normal; "},
           {[](TcxWebFont& f) { f.SetWeight(wfwNormal); }, "font-weight:normal; "},
           {[](TcxWebFont& f) { f.SetWeight(wfwBolder); }, "font-weight:bolder; "},
           {[](TcxWebFont& f) { f.SetWeight(wfwLighter); }, "font-weight:lighter; "},
           {[](TcxWebFont& f) { f.SetWeight(wfw100); }, "font-weight:100; "},
           {[](TcxWebFont& f) { f.SetWeight(wfw900); }, "font-weight:900; "},
           {[](TcxWebFont& f) { f.SetTransform(wftCapitalize); }, "text-transform:capitalize; "},
           {[](TcxWebFont& f) { f.SetTransform(wftLowercase); }, "text-transform:lowercase; "},
           {[](TcxWebFont& f) { f.SetTransform(wftNone); }, "text-transform:none; "},
           {[](TcxWebFont& f) { f.SetDecoration({wfdNone}); }, "text-decoration: none; "},
           {[](TcxWebFont& f) {
              // Given in reverse to show that the written order is fixed and does not depend on
              // the order in the set.
              f.SetDecoration({wfdLineThrough, wfdOverline, wfdUnderline, wfdNone});
            },
            "text-decoration: none underline overline line-through; "},
           {[](TcxWebFont& f) { f.Size()->SetUnits(wuPercentage); }, ""},
           {[](TcxWebFont& f) { f.SetWeight(static_cast<TcxWebFontWeight>(99)); }, ""},
       }) {
    TcxWebFont font;
    c.set(font);
    std::string style = StyleOf(font);
    // Stops before the unit, because the percentage case changes it.
    std::string base = "color:windowtext; font-family:MS Sans Serif; font-size:10";
    // An ASSERT, since the substr below needs a style at least as long as the base.
    ASSERT_EQ(style.rfind(base, 0), 0u) << style;
    std::string unit = font.Size()->Units() == wuPercentage ? "%; " : "pt; ";
    EXPECT_EQ(style.substr(base.size()), unit + c.written);
  }
  EXPECT_EQ(WebFontWeightText(wfwNotSet), "");
  EXPECT_EQ(WebFontWeightText(wfw500), "500");
}

// The setter raises a value that is too small and does not reject it: 1, 0 and -7 are all stored
// as 2, while 3 stays.
TEST(WebFontTest, SizeValuesBelowTwoAreStoredAsTwo) {
  TcxWebFontSize size;
  for (int value : {1, 0, -7}) {
    size.SetValue(value);
    EXPECT_EQ(size.Value(), 2) << value;
  }
  size.SetValue(3);
  EXPECT_EQ(size.Value(), 3);
}

TEST(WebFontTest, BoldItalicAndDecorationFlags) {
  TcxWebFont font;
  std::vector<TcxWebFontWeight> bold;
  // Walks the enumeration by number, which needs the weights to be contiguous from wfwNotSet to
  // wfw900. The result is in enumeration order and shows that bold begins at 600 among the numeric
  // weights.
  for (int w = wfwNotSet; w <= wfw900; ++w) {
    font.SetWeight(static_cast<TcxWebFontWeight>(w));
    if (font.Bold()) bold.push_back(font.Weight());
  }
  EXPECT_EQ(bold,
            (std::vector<TcxWebFontWeight>{wfwBold, wfwBolder, wfw600, wfw700, wfw800, wfw900}));
  font.SetWeight(wfw900);
  // Clearing bold does not bring back an earlier weight; it sets wfwNormal. Setting it on a font
  // that is not bold gives wfwBold, so 500 becomes wfwBold below.
  font.SetBold(false);
  EXPECT_EQ(font.Weight(), wfwNormal);
  font.SetWeight(wfw500);
  EXPECT_FALSE(font.Bold());
  font.SetBold(true);
  EXPECT_EQ(font.Weight(), wfwBold);

  // Oblique counts as italic when read, but SetItalic writes only wfsNormal or wfsItalic, so
  // oblique is lost after switching off and on.
  font.SetStyle(wfsOblique);
  EXPECT_TRUE(font.Italic());
  font.SetItalic(false);
  EXPECT_EQ(font.Style(), wfsNormal);
  font.SetItalic(true);
  EXPECT_EQ(font.Style(), wfsItalic);

  // Each flag adds or removes its own member of the set and leaves the others, so the line-through
  // set here survives the changes to underline and overline.
  font.SetUnderline(true);
  font.SetStrikeout(true);
  EXPECT_EQ(font.Decoration(), (TcxWebFontDecorations{wfdUnderline, wfdLineThrough}));
  EXPECT_FALSE(font.Overline());
  font.SetUnderline(false);
  font.SetOverline(true);
  EXPECT_EQ(font.Decoration(), (TcxWebFontDecorations{wfdOverline, wfdLineThrough}));
  EXPECT_TRUE(font.Strikeout());
}

TEST(WebFontTest, NameAndNamesFollowEachOther) {
  TcxWebFont font;
  font.SetName("Verdana");
  EXPECT_EQ(Lines(*font.Names()), std::vector<std::string>{"Verdana"});

  TStringList families;
  families.Add("Arial");
  families.Add("Helvetica");
  // Name becomes the first entry of the new list, and the list is copied.
  font.SetNames(&families);
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(Lines(*font.Names()), (std::vector<std::string>{"Arial", "Helvetica"}));
  families.Add("sans-serif");  // copied, not shared
  EXPECT_EQ(font.Names()->Count(), 2);
  // Only the first name is written.
  EXPECT_EQ(StyleOf(font), "color:windowtext; font-family:Arial; font-size:10pt; ");

  // An empty list would leave the font without a family, so Names falls back to the current Name.
  // A null list does the same below, which also drops the Helvetica added directly to Names.
  TStringList empty;
  font.SetNames(&empty);
  EXPECT_EQ(Lines(*font.Names()), std::vector<std::string>{"Arial"});
  font.Names()->Add("Helvetica");
  font.SetNames(nullptr);
  EXPECT_EQ(Lines(*font.Names()), std::vector<std::string>{"Arial"});
  // Setting Name replaces the whole list and not just its first entry.
  font.SetName("Tahoma");
  EXPECT_EQ(Lines(*font.Names()), std::vector<std::string>{"Tahoma"});
}

// Counts the calls of a font's change hook.
class WebFontHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook receives the font itself, also when the change was made through its Size object.
    font_.SetOnChange([this](TcxWebFont* sender) {
      EXPECT_EQ(sender, &font_);
      ++calls_;
    });
  }
  TcxWebFont font_;
  int calls_ = 0;
};

TEST_F(WebFontHookTest, EveryChangeButNamesCallsTheHook) {
  // The changes build on each other, so their order counts. SetBold(true) is a change because the
  // weight is 300 by then, SetItalic(false) because the style is italic, and SetOverline(false)
  // because the second entry switched overline on.
  std::vector<std::function<void()>> changes = {
      [&] { font_.SetColor(clWebRed); },         [&] { font_.SetDecoration({wfdOverline}); },
      [&] { font_.SetName("Verdana"); },         [&] { font_.Size()->SetValue(14); },
      [&] { font_.Size()->SetUnits(wuPixels); }, [&] { font_.SetStyle(wfsItalic); },
      [&] { font_.SetTransform(wftUppercase); }, [&] { font_.SetVariant(wfvSmallCaps); },
      [&] { font_.SetWeight(wfw300); },          [&] { font_.SetBold(true); },
      [&] { font_.SetItalic(false); },           [&] { font_.SetUnderline(true); },
      [&] { font_.SetOverline(false); },         [&] { font_.SetStrikeout(true); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_EQ(calls_, static_cast<int>(i) + 1) << "change " << i;
  }
  // Setting what is already there is no change.
  font_.SetColor(clWebRed);
  font_.Size()->SetValue(14);
  font_.Size()->SetValue(1);  // stored as 2: a change
  font_.Size()->SetValue(0);  // still 2
  font_.SetBold(true);
  // One more than the 14 changes: of the five calls above, only SetValue(1) alters anything,
  // taking the size from 14 to 2.
  EXPECT_EQ(calls_, static_cast<int>(changes.size()) + 1);

  TStringList families;
  families.Add("Arial");
  calls_ = 0;
  // SetNames does not call the hook even though Name changes with it, from Verdana to Arial.
  font_.SetNames(&families);
  EXPECT_EQ(calls_, 0);
  EXPECT_EQ(font_.Name(), "Arial");
}

// Updates nest. Two begins need two ends, so the first EndUpdate leaves the hook held back, and
// the three changes made in between arrive as a single call at the second.
TEST_F(WebFontHookTest, UpdatesHoldTheHookBackUntilTheOutermostEnd) {
  font_.BeginUpdate();
  font_.BeginUpdate();
  font_.SetColor(clWebRed);
  font_.Size()->SetValue(20);
  font_.EndUpdate();
  EXPECT_EQ(calls_, 0);
  font_.SetWeight(wfwBold);
  EXPECT_EQ(calls_, 0);
  font_.EndUpdate();
  EXPECT_EQ(calls_, 1);
  // An unmatched end is ignored rather than opening a negative update.
  font_.EndUpdate();
  EXPECT_EQ(calls_, 1);
  // Calls the hook at once, which shows that the extra EndUpdate left the update count at zero and
  // not below it.
  font_.SetColor(clWebBlue);
  EXPECT_EQ(calls_, 2);
}

TEST_F(WebFontHookTest, AssignCopiesEverythingInOneUpdate) {
  TcxWebFont source;
  source.SetColor(clWebMaroon);
  source.SetDecoration({wfdUnderline});
  TStringList families;
  families.Add("Georgia");
  families.Add("serif");
  source.SetNames(&families);
  source.Size()->SetValue(3);
  source.Size()->SetUnits(wuEm);
  source.SetStyle(wfsItalic);
  source.SetTransform(wftCapitalize);
  source.SetVariant(wfvNormal);
  source.SetWeight(wfwLighter);

  // Nearly every property differs from the target's, so without an update around the copying the
  // hook would be called many times.
  font_.Assign(&source);
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(StyleOf(font_), StyleOf(source));
  // Checked separately because the style text contains just the first name.
  EXPECT_EQ(Lines(*font_.Names()), (std::vector<std::string>{"Georgia", "serif"}));
  EXPECT_EQ(font_.Size()->Units(), wuEm);

  // A new size is 10 points, so after SetValue(30) it differs from the font's 3 em in both value
  // and unit.
  TcxWebFontSize size;
  size.SetValue(30);
  font_.Size()->Assign(&size);  // units and value: one call
  EXPECT_EQ(calls_, 2);
  EXPECT_EQ(font_.Size()->Value(), 30);
  EXPECT_EQ(font_.Size()->Units(), wuPoints);

  // Assigning an object of an unrelated class raises a conversion error.
  TStringList notAFont;
  EXPECT_THROW(font_.Assign(&notAFont), EConvertError);
}

TEST(WebFontStreamTest, StoresOnlyChangedValuesWithColourIdentifiers) {
  auto holder = MakeOwnerless<TFontHolder>();
  std::string defaults = StreamText(*holder);
  // Strings have no stored default, so a font always carries its names.
  EXPECT_EQ(defaults,
            "object TFontHolder\n"
            "  Font.Name = 'MS Sans Serif'\n"
            "  Font.Names.Strings = (\n"
            "    'MS Sans Serif')\n"
            "end\n");

  holder->Font()->SetColor(clWebRed);
  holder->Font()->SetBold(true);
  holder->Font()->Size()->SetValue(12);
  std::string text = StreamText(*holder);
  EXPECT_NE(text.find("Font.Color = clWebRed\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Size.Value = 12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Weight = wfwBold\n"), std::string::npos) << text;
  // Bold is derived from the weight and is not stored itself. The search text does not match the
  // "= wfwBold" of the weight line, where the word comes after the equals sign.
  EXPECT_EQ(text.find("Bold ="), std::string::npos) << text;

  // 0x123456 has no identifier, so it is stored as the decimal number 1193046.
  holder->Font()->SetColor(0x123456);
  EXPECT_NE(StreamText(*holder).find("Font.Color = 1193046\n"), std::string::npos);
}

TEST(WebFontStreamTest, ReadsIdentifiersInAnyCaseAndRoundTrips) {
  auto holder = MakeOwnerless<TFontHolder>();
  // Names is left out here; reading Font.Name fills it through the setter. The identifier in
  // capitals is accepted as clWebNavy.
  ReadText(*holder,
           "object H: TFontHolder\n"
           "  Font.Color = CLWEBNAVY\n"
           "  Font.Decoration = [wfdUnderline]\n"
           "  Font.Name = 'Verdana'\n"
           "  Font.Size.Units = wuPixels\n"
           "  Font.Size.Value = 11\n"
           "  Font.Style = wfsItalic\n"
           "end\n");
  TcxWebFont* font = holder->Font();
  EXPECT_EQ(font->Color(), clWebNavy);
  EXPECT_TRUE(font->Underline());
  EXPECT_EQ(font->Name(), "Verdana");
  EXPECT_EQ(font->Size()->Units(), wuPixels);
  EXPECT_EQ(font->Size()->Value(), 11);
  EXPECT_TRUE(font->Italic());

  auto copy = MakeOwnerless<TFontHolder>();
  // Written out and read into a second holder, the font must give the same style and the same full
  // list of names.
  ReadText(*copy, StreamText(*holder));
  EXPECT_EQ(StyleOf(*copy->Font()), StyleOf(*font));
  EXPECT_EQ(Lines(*copy->Font()->Names()), Lines(*font->Names()));

  // "red" lacks the clWeb prefix. The reader reports it as EReadError, whereas SetPropText raises
  // EConvertError for the same text.
  EXPECT_THROW(ReadText(*holder, "object H: TFontHolder\n  Font.Color = red\nend\n"), EReadError);
}

TEST(WebFontStreamTest, ColourPropertiesTakeTextByName) {
  TcxWebFont font;
  EXPECT_EQ(GetPropText(&font, "Color"), "clWebWindowText");
  // Both names have the same value, and reading it back gives the one listed first. In the same
  // way 255 is 0xFF and reads back as clWebRed.
  SetPropText(&font, "Color", "clwebthreedface");
  EXPECT_EQ(GetPropText(&font, "Color"), "clWebButtonFace");
  SetPropText(&font, "Color", "255");
  EXPECT_EQ(GetPropText(&font, "Color"), "clWebRed");
  // The dotted name leads through the Size object to its Value setter, so the minimum of 2 applies
  // here too.
  SetPropText(&font, "Size.Value", "1");
  EXPECT_EQ(font.Size()->Value(), 2);
  EXPECT_THROW(SetPropText(&font, "Color", "red"), EConvertError);
}

}  // namespace
}  // namespace qs
