// Panels: the frame they write around their children, its colours and widths from the
// borders of the Default style item, the caption, and the client area of their children.
#include "framework/controls/WebPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebButton.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/SysUtils.h"

namespace qs::test {
namespace {

// The frame of a 185 by 41 panel P1 without caption or style, holding the button B1.
constexpr const char* kEmptyFrame =
    R"html(<table id="P1" border="0" cellpadding="0" cellspacing="0" width="169" style="border-width:0; ">
  <tr>
    <td valign="bottom">
      <table border="0" cellpadding="0" cellspacing="0">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
    <td rowspan="3">
      <table border="0" cellpadding="0" cellspacing="0" width="100%">
        <tr>
          <td>
            <table border="0" cellpadding="0" cellspacing="0">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
          <td rowspan="3" style="border-width:0; ">
          </td>
          <td>
            <table border="0" cellpadding="0" cellspacing="0">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
        </tr>
        <tr>
          <td valign="bottom">
            <table border="0" cellpadding="0" cellspacing="0" width="100%" bgcolor="#000000">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
          <td valign="bottom">
            <table border="0" cellpadding="0" cellspacing="0" width="100%" bgcolor="#000000">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
        </tr>
        <tr>
          <td>
            <table border="0" cellpadding="0" cellspacing="0" height="100%">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="10" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
          <td width="4000">
            <table border="0" cellpadding="0" cellspacing="0" height="100%">
              <tr>
                <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
              </tr>
            </table>
          </td>
        </tr>
      </table>
    </td>
    <td valign="bottom">
      <table border="0" cellpadding="0" cellspacing="0">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td valign="bottom">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
    <td valign="bottom">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td bgcolor="#000000">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
    <td bgcolor="#000000">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td bgcolor="#000000">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="17" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
    <td align="left" valign="top" style="border-width:0; ">
      <span style="width:169; ">
        <button name="B1" tabindex="1" onblur="__onElementBlur(event)" onfocus="__onElementFocus(event)" style="height:25; width:100; ">
          &nbsp;B1&nbsp;
        </button>
      </span>
    </td>
    <td bgcolor="#000000">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td bgcolor="#000000" colspan="3">
      <table border="0" cellpadding="0" cellspacing="0" bgcolor="#000000">
        <tr>
          <td><img src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0" /></td>
        </tr>
      </table>
    </td>
  </tr>
</table>
)html";

// Puts one panel with an empty caption on a page and renders it the way a page would. Each test
// adds its children, caption or style first and calls Render afterwards, since the text reflects
// the panel's state at the moment of the call.
class WebPanelTest : public ::testing::Test {
 protected:
  WebPanelTest() {
    page->SetName("It");
    // With flow positioning the children are written in sequence inside the span; the button in
    // kEmptyFrame accordingly carries a height and a width but no left or top.
    page->positioning = cxptFlow;
    panel = page->Add<TcxWebPanel>("P1");
    // An empty caption leaves the caption cell of the frame blank, which is what kEmptyFrame
    // expects. The caption test sets its own text.
    panel->SetCaption("");
  }
  // The panel's frame around its children, as the page production writes it.
  std::string Render() {
    // The expected texts are those for Internet Explorer, so the browser class is fixed here.
    TcxHTMLTextBuilder builder(&TcxWebBrowserIE::StaticClass());
    // The order matters: RenderBegin writes the frame up to and including the opening span, the
    // children go inside it, and RenderEnd closes the span and writes the rest of the frame.
    panel->RenderBegin(builder);
    // Children are written in the panel's control order, each through its rendering interface, so
    // any kind of control can stand in the panel.
    for (int i = 0; i < panel->GetControlCount(); ++i)
      As<IcxWebRender>(panel->GetControl(i))->WriteHTML(builder);
    panel->RenderEnd(builder);
    // The builder has to be finished before its text is taken.
    builder.Finish();
    return builder.Text();
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  // Set in the constructor and owned by the page, so it is not freed here.
  TcxWebPanel* panel;
};

TEST_F(WebPanelTest, APanelWithoutCaptionWritesTheWholeFrameWithItsChildrenInTheSpan) {
  // Creating the button on the page gives it an owner; only SetParent makes it a child of the
  // panel and so part of what Render writes.
  auto* button = page->Create<TcxWebButton>("B1");
  button->SetParent(panel);
  // The whole output is compared, so any change to the frame shows up here. The raw string has
  // bare newlines while the builder ends lines with CR LF, hence the replacement of all of them.
  // The 169 in the frame is 16 less than the panel's width of 185, and the 17 beside the client
  // cell is 24 less than its height of 41.
  EXPECT_EQ(Render(), StringReplace(kEmptyFrame, "\n", "\r\n", true, false));
}

TEST_F(WebPanelTest, TheCaptionKeepsItsBlanks) {
  // The single blank comes out as two non-breaking spaces, and one more stands before the first
  // word. The surrounding cell is part of the search text, so the caption is also proved to stand
  // in the caption cell.
  panel->SetCaption("Your address");
  EXPECT_NE(Render().find("          <td rowspan=\"3\" style=\"border-width:0; \">\r\n"
                          "            &nbsp;Your&nbsp;&nbsp;address\r\n"
                          "          </td>\r\n"),
            std::string::npos)
      << Render();
}

// Gives each side a different mix of style, width and colour, so that a side drawn with another
// side's values would be noticed. The left is red and 3 wide, the top has a width but no style,
// the right has a style but no width, and the bottom is blue and 2 high.
TEST_F(WebPanelTest, TheBordersOfTheDefaultStyleColourAndSizeTheFrame) {
  auto* item = page->Create<TcxWebStyleItem>("Box");
  // The reference leads into the style item itself, so the settings below take effect on the panel
  // once the item becomes its default style.
  TcxWebBorders& borders = *item->Style()->Borders();
  borders.Left()->SetColor(clWebRed);
  borders.Left()->SetWidth(3);
  borders.Top()->SetStyle(wbsNone);
  borders.Top()->SetWidth(5);  // a side without style is no line
  borders.Right()->SetStyle(wbsSolid);
  borders.Bottom()->SetWidth(2);
  borders.Bottom()->SetColor(clWebBlue);
  panel->Styles()->SetDefault(item);
  const std::string html = Render();
  // Builds the start of a spacer table as it stands in the outer cells of the frame, with the
  // indentation of that depth. It stops after the height, so the attributes that follow in the
  // image tag are not part of the comparison.
  auto spacer = [](const std::string& color, int width, int height) {
    return "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"" + color +
           "\">\r\n        <tr>\r\n          <td><img src=\"/Loomwork%20Framework/Images/1x1.gif\" "
           "width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  };
  // The corner pieces combine two sides: the width comes from the left or right line and the
  // height from the top one. The top has no style, so its width of 5 counts as 0, giving 3 by 0 on
  // the left and 1 by 0 on the right.
  EXPECT_NE(html.find(spacer("#000000", 3, 0)), std::string::npos) << "left by top, row 2";
  EXPECT_NE(html.find(spacer("#000000", 1, 0)), std::string::npos) << "right by top, row 2";
  // The red cell around the spacer is included because the cell and the table inside it both carry
  // the side's colour. The height of 17 is the same as in the frame without a style.
  EXPECT_NE(html.find("<td bgcolor=\"#ff0000\">\r\n      " + spacer("#ff0000", 3, 17)),
            std::string::npos)
      << "the left line beside the client cell";
  // Starting the search text at the closing span ties the match to the cell right after the
  // children; a black 1 by 1 spacer alone could also match elsewhere in the frame.
  EXPECT_NE(html.find("</span>\r\n    </td>\r\n    <td bgcolor=\"#000000\">\r\n      " +
                      spacer("#000000", 1, 1)),
            std::string::npos)
      << "the right line: a style without width is 1 pixel";
  // The bottom line spans all three columns, so its spacer is 1 wide and only its height of 2
  // comes from the border.
  EXPECT_NE(html.find("<td bgcolor=\"#0000ff\" colspan=\"3\">\r\n      " + spacer("#0000ff", 1, 2)),
            std::string::npos)
      << "the bottom line";
  // The class of the client cell is made of the page's name It and the style item's name Box.
  EXPECT_NE(html.find("<td class=\"ItBox\" align=\"left\" valign=\"top\" "), std::string::npos)
      << html;
}

TEST_F(WebPanelTest, ChildrenStartAtTheClientOffsetsAndTheFlagMarksAPanel) {
  // These offsets say where the client area begins inside the panel, so they belong together with
  // the frame the panel draws around it.
  EXPECT_EQ(panel->GetClientLeft(), 8);
  EXPECT_EQ(panel->GetClientTop(), 16);
  EXPECT_TRUE(panel->GetContainerFlag());
  // A plain container control can hold children too, but it must not report the flag, which is
  // what sets a panel apart.
  EXPECT_FALSE(page->Add<TcxWebContainerControl>("Box")->GetContainerFlag());
  auto* design = As<IcxWebPanelDesign>(panel);
  ASSERT_NE(design, nullptr);
  // Nothing has attached a design object to this panel, so the interface returns null, while
  // GetPanel still leads back to the panel itself.
  EXPECT_EQ(design->GetDesignObject(), nullptr);
  EXPECT_EQ(design->GetPanel(), panel);
  // The initial size; the numbers in kEmptyFrame depend on it, so changing it means changing the
  // expected frame as well.
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->Height(), 41);
}

}  // namespace
}  // namespace qs::test
