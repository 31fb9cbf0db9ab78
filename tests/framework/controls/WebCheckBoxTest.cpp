// Check boxes: their HTML for each browser, their size, and the click they post back.
#include "framework/controls/WebCheckBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/TextMeasurement.h"

namespace qs::test {
namespace {

class WebCheckBoxTest : public ::testing::Test {
 protected:
  WebCheckBoxTest() {
    // The page owns the box, so the plain pointer stays valid for as long as the fixture does. The
    // caption is set after Add, because naming a control whose caption equals its old name changes
    // the caption too.
    page->SetName("It");
    page->positioning = cxptFlow;
    box = page->Add<TcxWebCheckBox>("Agree");
    box->SetCaption("I agree");
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  TcxWebCheckBox* box;
  const TcxWebBrowserMeta* ie = &TcxWebBrowserIE::StaticClass();
  const TcxWebBrowserMeta* ns4 = &TcxWebBrowserNS4::StaticClass();
};

TEST_F(WebCheckBoxTest, TheInputAndCaptionSitInADivThatCarriesTheEvents) {
  // The div carries the focus events and the input has none of them. The width and height are not
  // written at all.
  EXPECT_EQ(RenderHTML(*box, ie),
            "<div nowrap onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\">"
            "<input name=\"Agree\" type=\"checkbox\" value=\"true\" tabindex=\"1\" />"
            "&nbsp;I agree</div>\r\n");

  box->SetChecked(true);
  box->SetValue("yes");
  box->SetEnabled(false);
  // The page returns this field whenever it is asked, so the change shows in the next rendering.
  // SetBounds passes the present height and width back, so that only the position changes: left 10
  // and top 20.
  page->positioning = cxptAbsolute;
  box->SetBounds(10, 20, box->Height(), box->Width());
  EXPECT_EQ(RenderHTML(*box, ie),
            "<div nowrap onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"top:20; left:10; position:absolute; z-index:0; \">"
            "<input name=\"Agree\" disabled type=\"checkbox\" value=\"yes\" checked "
            "tabindex=\"1\" />&nbsp;I agree</div>\r\n")
      << "position on the div, no size";
}

TEST_F(WebCheckBoxTest, Netscape4GetsATableWithTheInputAndTheCaptionInTwoCells) {
  box->SetChecked(true);
  // For this browser the events move to the input and the name becomes the table's id. The caption
  // cell carries the size, and the height is taken from the box because it depends on the font.
  EXPECT_EQ(RenderHTML(*box, ns4),
            "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" id=\"Agree\">\r\n"
            "  <tr>\r\n"
            "    <td><input name=\"Agree\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" type=\"checkbox\" value=\"true\" checked "
            "tabindex=\"1\" /></td><td align=\"left\" valign=\"center\" height=\"" +
                std::to_string(box->Height()) +
                "\" width=\"150\">&nbsp;I agree</td>\r\n"
                "  </tr>\r\n"
                "</table>\r\n");
}

TEST_F(WebCheckBoxTest, TheHeightIsTheGlyphsOrALinesAndTheWidthLeavesRoomForTheCaption) {
  // The height is the larger of the glyph size plus 10 and one line of text in the box's font.
  const int line = GetTextHeight("Wg", box->GetFont());
  const int height = std::max(CheckBoxWidth() + 10, line);
  EXPECT_EQ(box->Height(), height);
  EXPECT_EQ(box->Width(), 150);
  // Asks for a height 30 too large and a width of 1. The height stays as it was, and the width is
  // raised to the caption's text width plus the glyph and 12.
  box->SetBounds(0, 0, height + 30, 1);
  EXPECT_EQ(box->Height(), height) << "the height is fixed";
  EXPECT_EQ(box->Width(), GetTextWidth("I agree", box->GetFont()) + CheckBoxWidth() + 12);
}

TEST_F(WebCheckBoxTest, OnlyAnOnClickHandlerMakesTheClickPostBackAndBothActionsRaiseIt) {
  // Clears the shared script factory before and after registering, so that only the box's own
  // scripts are looked at and none are left for other tests.
  auto postBack = [&] {
    ScriptFactory().ClearScripts();
    box->RegisterScripts();
    std::vector<TcxWebScriptClass> registered = ScriptFactory().Scripts();
    ScriptFactory().ClearScripts();
    return std::find(registered.begin(), registered.end(), &TcxWebPostBackScript::StaticClass()) !=
           registered.end();
  };
  EXPECT_FALSE(postBack());
  EXPECT_EQ(RenderHTML(*box, ie).find("onclick"), std::string::npos);

  std::vector<TObject*> clicks;
  box->SetOnClick([&](TObject* sender) { clicks.push_back(sender); });
  EXPECT_TRUE(postBack());
  // The click handler sits on the div with the other events, so the caption is clickable as well
  // as the input.
  EXPECT_NE(RenderHTML(*box, ie).find("<div nowrap onblur=\"__onElementBlur(event)\" "
                                      "onclick=\"__doPostBack('Agree', 'CLICK')\" "),
            std::string::npos)
      << RenderHTML(*box, ie);
  // The actions are registered before they are raised by name. The empty name leads to the same
  // handler as CLICK, so two clicks arrive.
  box->RegisterActions();
  box->DoAction("CLICK", {});
  box->DoAction("", {});
  EXPECT_EQ(clicks, (std::vector<TObject*>{box, box}));
}

}  // namespace
}  // namespace qs::test
