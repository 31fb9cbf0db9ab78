/*
 * Drives TcxHTMLTextBuilder through its write calls and compares the whole text, blanks and line
 * breaks included. Exact comparison matters because attributes and style properties are inserted
 * into a start tag that has already been written, so a wrong insertion point shows up in the
 * middle of the text. The usual path is begin tag, attributes or style, text, end tag and then
 * Finish, with a stack of open tags deciding the indentation and which end tag is accepted.
 * Misplaced calls must throw and change nothing. The last tests cover a descendant's line breaks
 * and the tables of attribute, event, style and tag names.
 */
#include "framework/render/HTMLTextBuilder.h"

#include "framework/render/Browsers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/rtl/Object.h"

namespace qs::test {
namespace {

// Each test gets a new fixture and so an empty builder. ExpectFailure works on that member only,
// so a test with its own builder has to make the same checks itself.
class HTMLTextBuilderTest : public ::testing::Test {
 protected:
  // Runs the call and expects it to fail with the message, leaving the text as it was.
  void ExpectFailure(const std::function<void()>& call, const std::string& message) {
    const std::string before = b.Text();
    try {
      call();
      // ADD_FAILURE does not return, so the text is still compared after a missing exception. An
      // exception of another type is not caught here and ends the test.
      ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const TcxHTMLTextBuilderException& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(b.Text(), before);
  }

  TcxHTMLTextBuilder b{&TcxWebBrowserIE::StaticClass()};
};

TEST_F(HTMLTextBuilderTest, WorkedExampleByteForByte) {
  EXPECT_EQ(b.Text(), "");
  // No buffer is reserved until something is written; the first write takes a whole step of 4096,
  // as checked at the end.
  EXPECT_EQ(b.Capacity(), 0u);
  EXPECT_EQ(b.Browser(), &TcxWebBrowserIE::StaticClass());

  b.WriteBeginTag(TcxHTMLTagDiv, true, true);
  // The start tag and its line break are already in the text, so this and the style property are
  // inserted before the ">", not appended.
  b.WriteAttribute(aId, "x");
  b.WriteStyleAttribute(saColor, "#ff0000");
  b.WriteText("Hi", true, true);
  b.WriteEndTag(TcxHTMLTagDiv, true, true);
  b.Finish();
  // "Hi" is indented by two blanks because one tag is open. The end tag is back at level zero, and
  // the "; " behind the last property stays.
  EXPECT_EQ(b.Text(), "<div id=\"x\" style=\"color:#ff0000; \">\r\n  Hi\r\n</div>\r\n");
  EXPECT_EQ(b.Capacity(), 4096u);
}

TEST_F(HTMLTextBuilderTest, SingleTagTakesAttributesBeforeTheSlash) {
  b.WriteSingleTag(TcxHTMLTagInput, true, true);
  // The insertion point lies before " />", even though the line break has been written too.
  b.WriteAttribute(aType, "hidden");
  EXPECT_EQ(b.Text(), "<input type=\"hidden\" />\r\n");
  b.Finish();  // single tags are not stacked
}

TEST_F(HTMLTextBuilderTest, EveryAttributeFormInsertsInCallOrder) {
  b.WriteBeginTag(TcxHTMLTagTd, false, true);
  b.WriteAttribute(aColspan, -2);
  // Without a value only the name is written, with no equals sign or quotes.
  b.WriteAttribute(aNowrap);
  b.WriteCustomAttribute("data-x", "1");
  b.WriteAttributeText("cxgrid");
  b.WriteEventAttribute(eOnDblClick, "go(\"a\")");
  b.WriteAttribute(aPointSize, 0);
  EXPECT_EQ(b.Text(),
            "<td colspan=\"-2\" nowrap data-x=\"1\" cxgrid ondblclick=\"go(\"a\")\" "
            "point-size=\"0\">\r\n");
}

TEST_F(HTMLTextBuilderTest, StylePropertiesShareOneStyleAttribute) {
  b.WriteBeginTag(TcxHTMLTagSpan, false, false);
  b.WriteStyleAttribute(saColor, "#000000");
  b.WriteStyleAttribute(saCursor, "hand");
  // Attributes written later go behind the style attribute; its properties still go inside.
  b.WriteAttribute(aId, "s");
  // Although id is already behind the style attribute, this property goes inside the style quotes.
  // The insertion point for attributes has to move along with it, or the class attribute below
  // would land in the wrong place.
  b.WriteStyleAttribute(saZIndex, -1);
  // Style text is taken as given and brings its own semicolon; the builder adds only the blank
  // after it.
  b.WriteStyleText("top:3px;");
  b.WriteAttribute(aClass, "c");
  EXPECT_EQ(b.Text(),
            "<span style=\"color:#000000; cursor:hand; z-index:-1; top:3px; \" id=\"s\" "
            "class=\"c\">");
}

TEST_F(HTMLTextBuilderTest, ExplicitStyleValueIsContinuedWithoutSeparator) {
  b.WriteBeginTag(TcxHTMLTagDiv, false, false);
  // A style attribute written this way is the one that later properties continue. Nothing is put
  // between "x" and "color", so a caller who mixes both forms must end the value with its own
  // separator.
  b.WriteAttribute(aStyle, "x");
  b.WriteStyleAttribute(saColor, "#000000");
  EXPECT_EQ(b.Text(), "<div style=\"xcolor:#000000; \">");
}

TEST_F(HTMLTextBuilderTest, StyleRuleTakesPropertiesInsideItsBraces) {
  b.WriteBeginTag(TcxHTMLTagStyle, false, true);
  // The rule is indented as content of the open style tag, and its line break follows the closing
  // brace. Later properties go before that brace.
  b.WriteStyleClass("cls", true, true);
  b.WriteStyleAttribute(saColor, "red");
  b.WriteStyleAttribute(saWidth, 10);
  b.WriteStyleText("x:y;");
  // The style tag is still open, but the rule has ended its attributes, so the message is the one
  // given after text, not the one for having no tag.
  ExpectFailure([&] { b.WriteAttribute(aId, "no"); }, "Unable write attribute");
  b.WriteEndTag(TcxHTMLTagStyle, false, true);
  EXPECT_EQ(b.Text(), "<style>\r\n  .cls{ color:red; width:10; x:y; }\r\n</style>\r\n");
}

TEST_F(HTMLTextBuilderTest, StyleRuleOutsideAnyTag) {
  b.WriteStyleClass("top", false, false);
  // With no tag open a rule refuses properties of both value types, and with a message of its own:
  // without a rule the same call reports "Invalid attribute".
  ExpectFailure([&] { b.WriteStyleAttribute(saColor, "red"); }, "Invalid style attribute");
  ExpectFailure([&] { b.WriteStyleAttribute(saWidth, 1); }, "Invalid style attribute");
  b.WriteStyleText("color:red;");  // style text checks no tag
  EXPECT_EQ(b.Text(), ".top{ color:red; }");
}

TEST_F(HTMLTextBuilderTest, MisplacedWritesFailAndLeaveTheTextAlone) {
  // One row of the table: setup brings a new builder into a state, and call must then throw with
  // exactly this message. The what text only labels a failure.
  struct Case {
    const char* what;
    std::function<void(TcxHTMLTextBuilder&)> setup;
    std::function<void(TcxHTMLTextBuilder&)> call;
    const char* message;
  };
  const auto fresh = [](TcxHTMLTextBuilder&) {};
  // The tag is still open, but its text has ended the time for attributes.
  const auto afterText = [](TcxHTMLTextBuilder& t) {
    t.WriteBeginTag(TcxHTMLTagDiv, false, false);
    t.WriteText("t", false, false);
  };
  // The div is still open here, yet closing the inner span does not make it the target for
  // attributes again.
  const auto afterEnd = [](TcxHTMLTextBuilder& t) {
    t.WriteBeginTag(TcxHTMLTagDiv, false, false);
    t.WriteBeginTag(TcxHTMLTagSpan, false, false);
    t.WriteEndTag(TcxHTMLTagSpan, false, false);
  };
  // With no current start tag, attributes and styles report "Invalid attribute" and events
  // "Invalid event attribute". Once text has followed an open tag, these calls report "Unable
  // write attribute". Custom attributes and attribute text give that last message even on a new
  // builder.
  const Case cases[] = {
      {"attribute, fresh", fresh, [](auto& t) { t.WriteAttribute(aId, "x"); }, "Invalid attribute"},
      {"integer attribute, fresh", fresh, [](auto& t) { t.WriteAttribute(aWidth, 1); },
       "Invalid attribute"},
      {"bare attribute, fresh", fresh, [](auto& t) { t.WriteAttribute(aNowrap); },
       "Invalid attribute"},
      {"style property, fresh", fresh, [](auto& t) { t.WriteStyleAttribute(saColor, "red"); },
       "Invalid attribute"},
      {"style text, fresh", fresh, [](auto& t) { t.WriteStyleText("a:b;"); }, "Invalid attribute"},
      {"event, fresh", fresh, [](auto& t) { t.WriteEventAttribute(eOnClick, "f()"); },
       "Invalid event attribute"},
      {"custom attribute, fresh", fresh, [](auto& t) { t.WriteCustomAttribute("n", "v"); },
       "Unable write attribute"},
      {"attribute text, fresh", fresh, [](auto& t) { t.WriteAttributeText("n"); },
       "Unable write attribute"},
      {"attribute after text", afterText, [](auto& t) { t.WriteAttribute(aId, "x"); },
       "Unable write attribute"},
      {"bare attribute after text", afterText, [](auto& t) { t.WriteAttribute(aNowrap); },
       "Unable write attribute"},
      {"event after text", afterText, [](auto& t) { t.WriteEventAttribute(eOnClick, "f()"); },
       "Unable write attribute"},
      {"style property after text", afterText,
       [](auto& t) { t.WriteStyleAttribute(saColor, "red"); }, "Unable write attribute"},
      {"style text after text", afterText, [](auto& t) { t.WriteStyleText("a:b;"); },
       "Unable write attribute"},
      {"attribute after end tag", afterEnd, [](auto& t) { t.WriteAttribute(aId, "x"); },
       "Invalid attribute"},
      {"event after end tag", afterEnd, [](auto& t) { t.WriteEventAttribute(eOnClick, "f()"); },
       "Invalid event attribute"},
      {"custom attribute after end tag", afterEnd,
       [](auto& t) { t.WriteCustomAttribute("n", "v"); }, "Unable write attribute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A builder for each row keeps one row's state out of the next. The calls must fail in the
    // same way without a browser class.
    TcxHTMLTextBuilder t(nullptr);
    c.setup(t);
    const std::string before = t.Text();
    try {
      c.call(t);
      ADD_FAILURE() << "no exception";
    } catch (const TcxHTMLTextBuilderException& e) {
      EXPECT_EQ(e.Message(), c.message);
      // The catch clause would also accept a descendant, so the class name pins the exact type.
      EXPECT_STREQ(e.ClassName(), "TcxHTMLTextBuilderException");
    }
    EXPECT_EQ(t.Text(), before);
  }
}

TEST_F(HTMLTextBuilderTest, EmptyTextKeepsTheInsertionPoints) {
  b.WriteBeginTag(TcxHTMLTagDiv, false, false);
  b.WriteStyleAttribute(saColor, "red");
  // Empty text writes neither indentation nor line break, even with both flags set, and does not
  // end the start tag. Had it done so, the two calls below would throw.
  b.WriteText("", true, true);
  b.WriteAttribute(aId, "x");
  b.WriteStyleAttribute(saTop, 1);
  EXPECT_EQ(b.Text(), "<div style=\"color:red; top:1; \" id=\"x\">");
}

TEST_F(HTMLTextBuilderTest, NestingIndentsTwoSpacesPerLevel) {
  // The first flag asks for indentation before the item, the second for a line break after it. An
  // item is indented by the number of tags open around it, so an end tag lines up with its begin
  // tag.
  b.WriteBeginTag(TcxHTMLTagTable, true, true);
  b.WriteBeginTag(TcxHTMLTagTr, true, true);
  b.WriteBeginTag(TcxHTMLTagTd, true, false);  // a cell stays on one line
  b.WriteText("x", false, false);
  b.WriteEndTag(TcxHTMLTagTd, false, true);
  b.WriteBeginTag(TcxHTMLTagTd, true, true);
  // Three tags are open, so each of the two lines gets six blanks.
  b.WriteText("a\r\nb", true, true);
  // A single tag is indented like text and opens no level, so the end tag of the cell goes back to
  // four blanks.
  b.WriteSingleTag(TcxHTMLTagBr, true, true);
  b.WriteEndTag(TcxHTMLTagTd, true, true);
  b.WriteEndTag(TcxHTMLTagTr, true, true);
  b.WriteEndTag(TcxHTMLTagTable, true, true);
  b.Finish();
  EXPECT_EQ(b.Text(),
            "<table>\r\n"
            "  <tr>\r\n"
            "    <td>x</td>\r\n"
            "    <td>\r\n"
            "      a\r\n"
            "      b\r\n"
            "      <br />\r\n"
            "    </td>\r\n"
            "  </tr>\r\n"
            "</table>\r\n");
}

TEST_F(HTMLTextBuilderTest, MultiLineTextIndentsEveryLine) {
  b.WriteBeginTag(TcxHTMLTagDiv, false, false);
  b.WriteText("a\r\nb", true, false);
  // The blanks are inserted even though "a" continues the line of the tag: indentation follows the
  // flag, not the column.
  EXPECT_EQ(b.Text(), "<div>  a\r\n  b");
  b.WriteText("c\r\nd", false, false);  // without indent the text stays as given
  EXPECT_EQ(b.Text(), "<div>  a\r\n  bc\r\nd");
}

TEST_F(HTMLTextBuilderTest, ClosingMustMatchTheInnermostOpenTag) {
  // An end tag with nothing open is refused like a wrong one.
  ExpectFailure([&] { b.WriteEndTag(TcxHTMLTagDiv, true, true); }, "Invalid closing tag");
  b.WriteBeginTag(TcxHTMLTagForm, false, false);
  b.WriteBeginTag(TcxHTMLTagDiv, false, false);
  ExpectFailure([&] { b.WriteEndTag(TcxHTMLTagForm, true, true); }, "Invalid closing tag");
  // Tags are told apart by identity, not by name.
  static constexpr TcxHTMLTag otherDiv{"div"};
  ExpectFailure([&] { b.WriteEndTag(otherDiv, true, true); }, "Invalid closing tag");
  b.WriteSingleTag(TcxHTMLTagInput, false, false);
  ExpectFailure([&] { b.WriteEndTag(TcxHTMLTagInput, true, true); }, "Invalid closing tag");
  // Finish refuses while the form and the div are still open.
  ExpectFailure([&] { b.Finish(); }, "Invalid closing tag");

  // The failed calls left the stack and the indentation intact.
  b.WriteEndTag(TcxHTMLTagDiv, true, false);
  b.WriteEndTag(TcxHTMLTagForm, true, false);
  b.Finish();
  // The div closes at level one and gets two blanks, the form at level zero and gets none.
  EXPECT_EQ(b.Text(), "<form><div><input />  </div></form>");
}

TEST_F(HTMLTextBuilderTest, BufferGrowsIn4096CharacterSteps) {
  const std::string block(1000, 'x');
  for (int i = 0; i < 4; ++i) b.WriteText(block, false, false);
  EXPECT_EQ(b.Capacity(), 4096u);
  // The tag's attribute is inserted while the buffer grows past its first capacity.
  b.WriteBeginTag(TcxHTMLTagA, false, true);
  const std::string href(200, 'h');
  b.WriteAttribute(aHref, href);
  // The 4000 characters of text and the 5 of the tag with its line break still fit into 4096. The
  // attribute adds 208, which makes 4213 and calls for a second step.
  EXPECT_EQ(b.Capacity(), 8192u);
  const std::string expected = block + block + block + block + "<a href=\"" + href + "\">\r\n";
  EXPECT_EQ(b.Text(), expected);

  // One write larger than a step grows by as many steps as it needs.
  const std::string big(10000, 'y');
  b.WriteText(big, false, false);
  // 4213 and 10000 make 14213 characters. Three steps hold only 12288, so the capacity goes to
  // four, 16384.
  EXPECT_EQ(b.Capacity(), 16384u);
  EXPECT_EQ(b.Text(), expected + big);
}

// A builder with its own line break and indentation, as a descendant may define them.
class TLFBuilder : public TcxHTMLTextBuilder {
 public:
  using TcxHTMLTextBuilder::TcxHTMLTextBuilder;
  // One tab whatever the depth, so the outermost tag is indented as well.
  std::string GetIndent() const override { return "\t"; }
  std::string GetLineBreak() const override { return "\n"; }
};

TEST(HTMLTextBuilderOverrides, WritesGoThroughTheVirtualIndentAndLineBreak) {
  TLFBuilder b(nullptr);
  b.WriteBeginTag(TcxHTMLTagDiv, true, true);
  b.WriteText("a\r\nb", true, true);
  b.WriteEndTag(TcxHTMLTagDiv, true, true);
  // The "\r\n" inside the given text is kept and only gets the indentation behind it; the breaks
  // that the builder adds itself are "\n".
  EXPECT_EQ(b.Text(), "\t<div>\n\ta\r\n\tb\n\t</div>\n");
}

TEST(HTMLVocabulary, TextsAreDistinctAndInTheirPlaces) {
  std::set<std::string_view> attributes;
  // The loop runs from the first to the last enumerator, and equal texts would collapse in the
  // set. The count therefore proves that the texts differ and must change when an enumerator is
  // added.
  for (int a = aAccesskey; a <= aWrap; ++a) {
    attributes.insert(HTMLAttributeText(static_cast<TcxHTMLAttribute>(a)));
  }
  EXPECT_EQ(attributes.size(), 49u);
  // Distinct texts could still be shifted against the enumerators; these samples from several
  // places would show it.
  EXPECT_EQ(HTMLAttributeText(aAccesskey), "accesskey");
  EXPECT_EQ(HTMLAttributeText(aPointSize), "point-size");
  EXPECT_EQ(HTMLAttributeText(aStyle), "style");
  EXPECT_EQ(HTMLAttributeText(aTabindex), "tabindex");

  std::set<std::string_view> events;
  for (int e = eOnBlur; e <= eOnUnload; ++e) {
    events.insert(HTMLEventText(static_cast<TcxHTMLEvent>(e)));
  }
  EXPECT_EQ(events.size(), 17u);
  EXPECT_EQ(HTMLEventText(eOnDragEnd), "ondragend");
  EXPECT_EQ(HTMLEventText(eOnSelectStart), "onselectstart");

  std::set<std::string_view> properties;
  for (int p = saBackgroundColor; p <= saZIndex; ++p) {
    properties.insert(HTMLStyleAttributeText(static_cast<TcxHTMLStyleAttribute>(p)));
  }
  EXPECT_EQ(properties.size(), 48u);
  EXPECT_EQ(HTMLStyleAttributeText(saBorderCollapse), "border-collapse");
  EXPECT_EQ(HTMLStyleAttributeText(saListStylePosition), "list-style-position");

  EXPECT_EQ(TcxHTMLTagFont.TagName(), "font");
  EXPECT_EQ(TcxHTMLTagTextarea.TagName(), "textarea");
}

}  // namespace
}  // namespace qs::test
