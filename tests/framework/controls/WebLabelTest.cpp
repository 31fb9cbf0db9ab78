// Labels and URL labels: their HTML for each browser, the wrapping of their caption and the
// size an auto-sized label takes.
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/render/Fonts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"

namespace qs::test {
namespace {

// Renders labels for Internet Explorer and Netscape 4 and compares whole elements, then checks
// wrapping and auto-sizing against widths measured with the label's own font. The fixture supplies
// one plain label on a flow-positioned page, and URL labels are added where needed. Caption,
// width, word wrap and auto-size influence one another, so the order of the setters matters in the
// sizing tests. The design tests register the control classes first and read small text designs.
std::vector<std::string> Lines(const TStrings& lines) {
  std::vector<std::string> result;
  for (int i = 0; i < lines.Count(); ++i) result.push_back(lines.Strings(i));
  return result;
}

class WebLabelTest : public ::testing::Test {
 protected:
  WebLabelTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
    label = page->Add<TcxWebLabel>("cxWebLabel1");
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  TcxWebLabel* label;
  // Each render call is passed one of these class descriptions, so the same label can be written
  // for both browsers in turn.
  const TcxWebBrowserMeta* ie = &TcxWebBrowserIE::StaticClass();
  const TcxWebBrowserMeta* ns4 = &TcxWebBrowserNS4::StaticClass();
};

TEST_F(WebLabelTest, ALabelIsOneLineOfHTMLThatKeepsItsTextOnOneLine) {
  label->SetCaption("a b.txt");
  label->SetWidth(262);
  // Without word wrap the text sits in nobr and its blank becomes a non-breaking one. Internet
  // Explorer gets the size as a style on a div, Netscape 4 as attributes of a table cell.
  EXPECT_EQ(RenderHTML(*label, ie),
            "<div id=\"cxWebLabel1\" align=\"left\" style=\"height:17; width:262; \">"
            "<nobr>a&nbsp;b.txt</nobr></div>\r\n");
  EXPECT_EQ(RenderHTML(*label, ns4),
            "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" id=\"cxWebLabel1\">\r\n"
            "  <tr>\r\n"
            "    <td align=\"left\" valign=\"top\" height=\"17\" width=\"262\">"
            "<nobr>a&nbsp;b.txt</nobr></td>\r\n"
            "  </tr>\r\n"
            "</table>\r\n");

  label->SetAlignment(whalRight);
  EXPECT_NE(RenderHTML(*label, ie).find(" align=\"right\" "), std::string::npos);
  EXPECT_NE(RenderHTML(*label, ns4).find("<td align=\"left\" "), std::string::npos)
      << "the Netscape 4 cell is always left aligned";
}

TEST_F(WebLabelTest, WordWrapLeavesTheBlanksToTheBrowserAndAnEmptyCaptionHidesOverflow) {
  label->SetCaption("x y");
  label->SetWordWrap(true);
  // With word wrap both the nobr and the non-breaking blank are gone, so the browser is free to
  // break the line.
  EXPECT_EQ(RenderHTML(*label, ie),
            "<div id=\"cxWebLabel1\" align=\"left\" style=\"height:17; width:65; \">x y</div>\r\n");
  label->SetCaption("");
  EXPECT_EQ(RenderHTML(*label, ie),
            "<div id=\"cxWebLabel1\" align=\"left\" style=\"height:17; width:65; "
            "overflow:hidden; \"></div>\r\n");
  label->SetWordWrap(false);
  EXPECT_EQ(RenderHTML(*label, ie),
            "<div id=\"cxWebLabel1\" align=\"left\" style=\"height:17; width:65; "
            "overflow:hidden; \"><nobr></nobr></div>\r\n");
}

TEST_F(WebLabelTest, WrappedLinesBreakAfterBlanksStopsCommasAndHyphensWhereTheWidthEnds) {
  label->SetCaption("one two three");
  label->SetWordWrap(true);
  // One pixel is too narrow for any word, so a break falls at every chance. The blank stays at the
  // end of the line it closes.
  label->SetWidth(1);
  EXPECT_EQ(Lines(label->WrappedLines()), (std::vector<std::string>{"one ", "two ", "three"}));
  // A width exactly equal to the text still fits on one line.
  label->SetWidth(GetTextWidth("one two three", label->GetFont()));
  EXPECT_EQ(Lines(label->WrappedLines()), (std::vector<std::string>{"one two three"}));
  // One pixel short of "a-b,c.", the line cannot reach the break after the stop and falls back to
  // the one after the comma. That gives "a-b," and then "c.d".
  label->SetWidth(GetTextWidth("a-b,c.", label->GetFont()) - 1);
  label->SetCaption("a-b,c.d");
  label->WrapLines();
  EXPECT_EQ(Lines(label->WrappedLines()), (std::vector<std::string>{"a-b,", "c.d"}));
  // The wrapped lines exist for word wrap alone and are emptied when it is turned off.
  label->SetWordWrap(false);
  EXPECT_TRUE(Lines(label->WrappedLines()).empty());
}

TEST_F(WebLabelTest, AnAutoSizedLabelTakesTheSizeOfItsText) {
  const TcxWebFont& font = label->GetFont();
  const int line = GetTextHeight("Wg", font);
  label->SetCaption("Second File Uploaded");
  // Auto-size takes the height of one line and the text width plus 4 pixels.
  label->SetAutoSize(true);
  EXPECT_EQ(label->Height(), line);
  EXPECT_EQ(label->Width(), GetTextWidth("Second File Uploaded", font) + 4);
  label->SetWidth(500);
  EXPECT_EQ(label->Width(), GetTextWidth("Second File Uploaded", font) + 4) << "fixed by the text";

  // Auto-size has to be off while the width is set, since it would otherwise overrule the new
  // value. The width fits "Second File " exactly, which pushes "Uploaded" to a second line.
  // Turning auto-size on then takes two line heights and the longer line plus 4.
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  label->SetWidth(GetTextWidth("Second File ", font));
  label->SetAutoSize(true);
  EXPECT_EQ(Lines(label->WrappedLines()), (std::vector<std::string>{"Second File ", "Uploaded"}));
  EXPECT_EQ(label->Height(), 2 * line);
  EXPECT_EQ(label->Width(), GetTextWidth("Second File ", font) + 4);

  label->SetAutoSize(false);
  // SetBounds takes the height before the width, and with auto-size off both values are kept as
  // given.
  label->SetBounds(0, 0, 30, 40);
  EXPECT_EQ(label->Height(), 30);
  EXPECT_EQ(label->Width(), 40);
}

TEST_F(WebLabelTest, AURLLabelIsALinkInADiv) {
  auto* link = page->Add<TcxWebURLLabel>("Link1");
  link->SetCaption("Next");
  // The anchor is named after the control with "Link" appended, and without an Href it carries the
  // name alone.
  EXPECT_EQ(RenderHTML(*link, ie),
            "<div id=\"Link1\" align=\"left\" style=\"height:17; width:65; \">\r\n"
            "  <a name=\"Link1Link\"><nobr>Next</nobr></a>\r\n"
            "</div>\r\n");
  link->URL()->SetHref("next.html");
  link->URL()->SetTarget("_blank");
  EXPECT_NE(
      RenderHTML(*link, ns4).find("<a name=\"Link1Link\" href=\"next.html\" target=\"_blank\">"),
      std::string::npos);
  // The plain label was added to the page first, yet the link gets tab position 0 because labels
  // take no place in the tab list.
  EXPECT_EQ(link->TabOrder(), 0) << "URL labels are in the tab list";
  EXPECT_EQ(label->TabOrder(), -1);
}

// Older designs stored a URL label's URL as a plain string: it becomes the URL's Href, and
// reading goes on with the next property. Other failures still fail the read.
TEST(URLLabelReadingTest, AnOldPlainStringURLBecomesItsHref) {
  InitializeControls();
  // Puts the given property lines into a minimal design with one URL label. The caller gets the
  // page and has to keep it while using the label.
  auto read = [](const std::string& properties) {
    auto page = MakeOwnerless<TTestPage>();
    TStringStream design(
        ObjectTextToBinary("object It: TTestPage\n"
                           "  object Link1: TcxWebURLLabel\n" +
                           properties +
                           "  end\n"
                           "end\n"));
    TReader(design).ReadRootComponent(page.get());
    return page;
  };
  struct Case {
    const char* properties;
    const char* href;
    const char* target;
  };
  // The string URL stands once before and once after the caption, so a reader that lost its place
  // after the conversion would miss the caption. The third case uses the dotted form with separate
  // Href and Target.
  for (Case c : {Case{"    URL = 'http://old/'\n    Caption = 'Old'\n", "http://old/", ""},
                 Case{"    Caption = 'Old'\n    URL = 'page.html'\n", "page.html", ""},
                 Case{"    URL.Href = 'new.html'\n    URL.Target = '_top'\n    Caption = 'Old'\n",
                      "new.html", "_top"}}) {
    auto page = read(c.properties);
    auto* link = As<TcxWebURLLabel>(page->FindComponent("Link1"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->URL()->Href(), c.href) << c.properties;
    EXPECT_EQ(link->URL()->Target(), c.target) << c.properties;
    EXPECT_EQ(link->Caption(), "Old") << c.properties;
  }
  // Just a string is converted. A number in the same place still fails the read.
  EXPECT_THROW(read("    URL = 12\n"), EReadError);
  try {
    read("    Alignment = whalNowhere\n");
    ADD_FAILURE() << "an invalid alignment was read";
  } catch (const EReadError& e) {
    // The message names the component and the property, which tells the user where in the design
    // the bad value stands.
    EXPECT_EQ(e.Message(), "Error reading Link1.Alignment: Invalid property value");
  }
  FinalizeControls();
}

TEST_F(WebLabelTest, DesignsNameLabelsByClass) {
  InitializeControls();
  EXPECT_EQ(GetClass("TcxWebLabel"), &TcxWebLabel::StaticClass());
  EXPECT_EQ(GetClass("TcxWebURLLabel"), &TcxWebURLLabel::StaticClass());
  FinalizeControls();
  // Once finalized, the name no longer finds a class, so a design could not create the label by
  // it.
  EXPECT_EQ(GetClass("TcxWebLabel"), nullptr);
}

}  // namespace
}  // namespace qs::test
