// The custom control: its content written unchanged, for each browser.
#include "framework/controls/WebCustomControl.h"

#include <gtest/gtest.h>

#include "ControlsTestPage.h"

namespace qs::test {
namespace {

// The markup lines are indented but not escaped. IE gets a div that hides overflow, NS4 a table
// whose cell carries the size as attributes and has no overflow setting. The size of 50 by 100 is
// the control's initial one, and flow positioning keeps coordinates out of the style.
TEST(WebCustomControlTest, TheContentIsWrittenAsItIsInsideABlockThatHidesItsOverflow) {
  auto page = MakeOwnerless<TTestPage>();
  page->SetName("It");
  page->positioning = cxptFlow;
  auto* block = page->Add<TcxWebCustomControl>("Notice");
  block->Content()->Add("<b>Closed</b>");
  block->Content()->Add("<i>on Sunday</i>");
  EXPECT_EQ(RenderHTML(*block, IE()),
            "<div id=\"Notice\" style=\"height:50; width:100; overflow:hidden; \">\r\n"
            "  <b>Closed</b>\r\n"
            "  <i>on Sunday</i>\r\n"
            "  </div>\r\n");
  EXPECT_EQ(RenderHTML(*block, NS4()),
            "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" id=\"Notice\">\r\n"
            "  <tr>\r\n"
            "    <td align=\"left\" valign=\"top\" height=\"50\" width=\"100\">\r\n"
            "      <b>Closed</b>\r\n"
            "      <i>on Sunday</i>\r\n"
            "          </td>\r\n"
            "  </tr>\r\n"
            "</table>\r\n");
}

}  // namespace
}  // namespace qs::test
