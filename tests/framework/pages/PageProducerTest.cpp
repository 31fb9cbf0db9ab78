// The page producer of page modules: the pre-parse into script blocks, the script production
// of the blocks with their errors carried back to the template, and the plain "<#" tag path.
#include "framework/pages/WebModulePageProducer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/intf/ScriptErrors.h"
#include "framework/pages/TemplatePositions.h"
#include "framework/pages/WebPageModule.h"
#include "tests/support/Bounded.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// A plain copy of the three block fields the tests check, with the comparison and the printing
// that googletest needs to show two lists that differ.
struct Block {
  std::string text;
  TcxServerScript language;
  // Counted from zero in the whole template, unlike the error positions below, which count from
  // one.
  int start;
  bool operator==(const Block&) const = default;
  friend void PrintTo(const Block& b, std::ostream* os) {
    *os << "{\"" << b.text << "\", " << b.language << ", " << b.start << "}";
  }
};

// The values are copied, so the result does not change when the producer parses another text.
std::vector<Block> BlocksOf(const TcxWebModulePageProducer& producer) {
  std::vector<Block> blocks;
  for (const TcxScriptBlock& b : producer.Blocks())
    blocks.push_back({b.Text, b.Language, b.StartOffset});
  return blocks;
}

// The page has no designed form, and that is enough here, since these tests use only its producer,
// script language and tag event.
class PageProducerTest : public ::testing::Test {
 protected:
  // Must stand before producer, because members are initialised in the order of declaration and
  // the reference is taken from this page.
  TComponentPtr<TcxWebPageModule> page = MakeOwnerless<TcxWebPageModule>();
  TcxWebModulePageProducer& producer = page->PageProducer();
};

TEST_F(PageProducerTest, PreParseCutsTheTemplateAtServerScriptDirectives) {
  struct Case {
    const char* text;
    TcxServerScript pageLanguage;
    std::vector<Block> blocks;
  };
  // Text outside a directive pair takes the page's language. In the third case the opening
  // directive is 25 characters long, so "A" starts at 25. One character and the 17 of the closing
  // directive later, "B" starts at 43. An empty block is kept where a directive opens or ends the
  // text. A quoted engine name or any other directive stays plain text.
  const std::vector<Case> cases{
      {"plain <b>text</b> and <%= x %> <% y() %>",
       JScript,
       {{"plain <b>text</b> and <%= x %> <% y() %>", JScript, 0}}},
      {"", VBScript, {{"", VBScript, 0}}},
      {"<%serverscript=VBScript%>A<%/serverscript%>B",
       JScript,
       {{"", JScript, 0}, {"A", VBScript, 25}, {"B", JScript, 43}}},
      {"a<% serverscript = jscript %>b\r\n<%/ SERVERSCRIPT %>c",
       VBScript,
       {{"a", VBScript, 0}, {"b\r\n", JScript, 29}, {"c", VBScript, 51}}},
      {"x<%serverscript=\"VBScript\"%>y",
       JScript,
       {{"x<%serverscript=\"VBScript\"%>y", JScript, 0}}},
      {"<%other=1%><%/x%><%%>", JScript, {{"<%other=1%><%/x%><%%>", JScript, 0}}},
      {"<<%serverscript=VBScript%>", JScript, {{"<", JScript, 0}, {"", VBScript, 26}}},
  };
  for (const Case& c : cases) {
    page->SetServerScript(c.pageLanguage);
    // The same producer parses each case, so each call must replace the blocks of the one before.
    producer.PreParse(c.text);
    EXPECT_EQ(BlocksOf(producer), c.blocks) << c.text;
  }
}

TEST_F(PageProducerTest, ControlCharactersStayInTheBlocksAroundThem) {
  using namespace std::chrono_literals;
  page->SetServerScript(JScript);
  // A tokenizer that does not move past a control character would loop forever, so the time limit
  // turns a hang into a failure.
  RunBounded(
      [&] {
        // The length is given because the text holds a zero character, at which a plain literal
        // would end. It is 2 + 25 + 3 + 17 + 2 = 49, which also gives the block offsets 27 and 47.
        producer.PreParse(
            std::string("a\6<%serverscript=VBScript%>\0b\6<%/serverscript%>\1\3", 49));
        EXPECT_EQ(BlocksOf(producer), (std::vector<Block>{{"a\6", JScript, 0},
                                                          {std::string("\0b\6", 3), VBScript, 27},
                                                          {"\1\3", JScript, 47}}));
      },
      20s, "the template tokenizer is stuck");
}

TEST_F(PageProducerTest, MalformedDirectivesNameTheOffendingToken) {
  struct Case {
    const char* text;
    const char* message;
    int position;
  };
  // Positions count from one and point at the token found instead of the expected one. In the
  // first case 15 characters stand before "VBScript", which gives 16. Where the text simply ends,
  // the position is one past its last character: 24 for 23 characters.
  for (const Case& c : std::initializer_list<Case>{
           {"<%serverscript VBScript%>", "Expected =", 16},
           {"ab<%serverscript=Perl%>", "Expected script engine name", 18},
           {"<%serverscript=VBScript>", "Expected %", 24},
           {"<%serverscript=VBScript%x", "Expected >", 25},
           {"<%/serverscript>", "Expected %", 16},
           {"<%serverscript=VBScript", "Expected %", 24},
       }) {
    try {
      producer.PreParse(c.text);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EcxWebPreParsingException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
      EXPECT_EQ(e.Position(), c.position) << c.text;
    }
  }
}

TEST(TemplatePositionsTest, LinesAndColumnsCountFromOne) {
  const std::string text = "ab\r\ncd\r\n\r\nef";
  EXPECT_EQ(TemplateLineColumn(text, 1), (TTemplatePosition{1, 1}));
  EXPECT_EQ(TemplateLineColumn(text, 2), (TTemplatePosition{1, 2}));
  EXPECT_EQ(TemplateLineColumn(text, 5), (TTemplatePosition{2, 1}));
  EXPECT_EQ(TemplateLineColumn(text, 6), (TTemplatePosition{2, 2}));
  EXPECT_EQ(TemplateLineColumn(text, 12), (TTemplatePosition{4, 2}));
  EXPECT_EQ(TemplateLineColumn(text, 0), (TTemplatePosition{1, 1}));
  EXPECT_EQ(TemplateLineColumn(text, 13), (TTemplatePosition{1, 1}));
  EXPECT_EQ(TemplateLine(text, 2), "cd");
  EXPECT_EQ(TemplateLine(text, 3), "");
  EXPECT_EQ(TemplateLine(text, 4), "ef");
  EXPECT_EQ(TemplateLine(text, 5), "");
}

TEST(TemplatePositionsTest, AnLfOrALoneCrEndsALineToo) {
  const std::string text = "ab\ncd\r\n\ref";
  EXPECT_EQ(TemplateLineColumn(text, 4), (TTemplatePosition{2, 1}));
  EXPECT_EQ(TemplateLineColumn(text, 9), (TTemplatePosition{4, 1}));
  EXPECT_EQ(TemplateLineColumn(text, 7), (TTemplatePosition{2, 4}));  // the LF of CR LF
  EXPECT_EQ(TemplateLine(text, 1), "ab");
  EXPECT_EQ(TemplateLine(text, 2), "cd");
  EXPECT_EQ(TemplateLine(text, 3), "");
  EXPECT_EQ(TemplateLine(text, 4), "ef");
}

// A script production that writes "[engine:text]" with the text's tags replaced, and fails for
// a text holding "boom" with an error at that word (and one in an included file).
class ScriptProductionTest : public PageProducerTest {
 protected:
  // Replaces the script engines with a function that shows, for each block, the engine name and
  // the text it was given. It captures this fixture, so it must be removed before the fixture goes
  // away.
  ScriptProductionTest() {
    SetScriptProduction([this](const TScriptProductionArgs& args) {
      EXPECT_EQ(args.Component, page.get());
      EXPECT_EQ(args.PageProducer, &producer);
      const std::string text(args.Text);
      const size_t boom = text.find("boom");
      if (boom != std::string::npos) {
        std::vector<TcxWebScriptError> errors;
        // The offset counts from one within the block, not within the template. The line, 9, is
        // deliberately out of step with the texts used below, so a right line in the result must
        // have been worked out from the offset.
        errors.emplace_back(static_cast<int>(boom) + 1, 3, 0x1391, "'boom' is undefined", "", 9,
                            "JScript runtime error", "");
        // This error names a file, which marks it as lying outside the template.
        errors.emplace_back(7, 2, 5, "in include", "inc.html", 1, "JScript runtime error",
                            "included line");
        throw EcxScriptError(std::move(errors), "written so far");
      }
      // Tags are replaced in the text of one block at a time, with the options and the handler the
      // producer passed in.
      return "[" + args.EngineName + ":" +
             ReplaceTags(text, args.StripParamQuotes, args.TagHandler) + "]";
    });
    // The handler answers with the tag's own name, so "<#t>" turns into "t".
    page->SetOnHTMLTag(
        [](TObject*, TTag, const std::string& name, TStrings&, std::string& t) { t = name; });
  }
  // The production is not tied to one page, so leaving it set would make later tests call into a
  // destroyed fixture.
  ~ScriptProductionTest() override { SetScriptProduction({}); }

  std::string Produce(const std::string& text) {
    TStringStream stream(text);
    return producer.ContentFromStream(stream);
  }
};

TEST_F(ScriptProductionTest, EveryBlockRunsInItsOwnLanguage) {
  EXPECT_EQ(Produce("a<#t><%serverscript=VBScript%>b<%/serverscript%>c"),
            "[JScript:at][VBScript:b][JScript:c]");
  // The page language applies to text outside directives, so the same producer now hands it to the
  // other engine.
  page->SetServerScript(VBScript);
  EXPECT_EQ(Produce("plain"), "[VBScript:plain]");
}

TEST_F(ScriptProductionTest, AScriptErrorIsCarriedBackToTheWholeTemplate) {
  const std::string text = "line 1\r\n<%serverscript=VBScript%>\r\nx boom\r\n<%/serverscript%>";
  try {
    Produce(text);
    FAIL() << "no script error";
  } catch (const EcxScriptError& e) {
    ASSERT_EQ(e.Errors().size(), 2u);
    const TcxWebScriptError& pageError = e.Errors()[0];
    EXPECT_EQ(pageError.GetSourceOffset(), static_cast<int>(text.find("boom")) + 1);
    EXPECT_EQ(pageError.GetLine(), 3);
    EXPECT_EQ(pageError.GetPosition(), 3);
    // The error was raised with an empty line text, so this one is taken from the template.
    EXPECT_EQ(pageError.GetLineText(), "x boom");
    EXPECT_EQ(pageError.GetDescription(), "'boom' is undefined");
    EXPECT_EQ(pageError.GetCode(), 0x1391);
    // The error of the included file keeps its own offset, line and text, since the block's start
    // means nothing there.
    const TcxWebScriptError& include = e.Errors()[1];
    EXPECT_EQ(include.GetSourceOffset(), 7);
    EXPECT_EQ(include.GetLine(), 1);
    EXPECT_EQ(include.GetPosition(), 2);
    EXPECT_EQ(include.GetLineText(), "included line");
    // What the script had written before it failed comes through unchanged.
    EXPECT_EQ(e.Output(), "written so far");
  }
}

TEST_F(ScriptProductionTest, APreParsingErrorBecomesAScriptError) {
  const std::string text = "first\r\nsecond <%serverscript=Perl%>";
  try {
    Produce(text);
    FAIL() << "no script error";
  } catch (const EcxScriptError& e) {
    ASSERT_EQ(e.Errors().size(), 1u);
    const TcxWebScriptError& error = e.Errors()[0];
    EXPECT_EQ(error.GetDescription(), "Expected script engine name");
    EXPECT_EQ(error.GetTitle(), "Server-side script pre-parsing error");
    EXPECT_EQ(error.GetSourceOffset(), static_cast<int>(text.find("Perl")) + 1);
    EXPECT_EQ(error.GetLine(), 2);
    EXPECT_EQ(error.GetPosition(), 23);
    EXPECT_EQ(error.GetLineText(), "second <%serverscript=Perl%>");
    // No block has run at this point, so the output is the template text itself.
    EXPECT_EQ(e.Output(), text);
    EXPECT_EQ(e.Message(), "Expected script engine name");
  }
}

// This test uses the base fixture, so no production is set. With no handler either, a tag leaves
// nothing behind.
TEST_F(PageProducerTest, WithoutScriptProductionTagsAreReplacedByOnHTMLTag) {
  TStringStream plain("a<#x>b");
  EXPECT_EQ(producer.ContentFromStream(plain), "ab");
  page->SetOnHTMLTag(
      [this](TObject* sender, TTag, const std::string& name, TStrings& params, std::string& text) {
        // The event belongs to the page, but the sender is its producer.
        EXPECT_EQ(sender, &producer);
        text = name + "=" + params.Values("v");
      });
  TStringStream tagged("a<#x v=\"1 2\">b<%serverscript=Perl%>");
  // The Perl directive, which pre-parsing refuses, comes out as plain text here, so this path does
  // not pre-parse. The quotes around the parameter are dropped and the space inside them is kept.
  EXPECT_EQ(producer.ContentFromStream(tagged), "ax=1 2b<%serverscript=Perl%>");
}

}  // namespace
}  // namespace qs::test
