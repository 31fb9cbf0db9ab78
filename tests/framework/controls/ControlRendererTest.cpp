/*
 * Checks the HTML written for a web control: its position and size styles, tab index, hint, added
 * attributes, popup menu event and caption. Each test puts controls on a fresh page, sets
 * properties on the page, a parent or the control, and renders. Most go through RenderHTML and
 * compare the whole element, so the order and spacing of attributes count too. Where a single
 * write step matters, the test drives a TcxWebControlRenderer over its own text builder instead.
 */
#include "framework/controls/ControlRenderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ControlsTestPage.h"
#include "framework/intf/Rect.h"
#include "framework/render/HTMLTextBuilder.h"

namespace qs::test {
namespace {

class ControlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { page_->SetName("It"); }
  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
};

TEST_F(ControlRendererTest, AbsolutePagesWritePositionAndZIndexWithThePageOrigin) {
  page_->positioning = cxptAbsolute;
  page_->leftPos = 10;
  page_->topPos = 20;
  auto* edit = page_->Add<TTestEdit>("Edit1");
  // The arguments are left, top, height and width, in that order. With the page origin added, top
  // is 174 + 20 = 194 and left is 97 + 10 = 107.
  edit->SetBounds(97, 174, 22, 306);
  EXPECT_EQ(RenderHTML(*edit),
            "<input id=\"Edit1\" name=\"Edit1\" style=\"top:194; left:107; position:absolute; "
            "height:22; width:306; z-index:0; \" tabindex=\"1\" />");

  // Scroll offsets come from the browser: any int, added to the control's place.
  page_->leftPos = INT_MIN;
  page_->topPos = INT_MAX;
  // With topPos at INT_MAX a plain int sum would overflow. Both results must end at the limit: top
  // at kCoordinateLimit, left at its negative.
  edit->SetTop(kCoordinateLimit);
  EXPECT_NE(RenderHTML(*edit).find("style=\"top:" + std::to_string(kCoordinateLimit) +
                                   "; left:" + std::to_string(-kCoordinateLimit) + "; "),
            std::string::npos)
      << RenderHTML(*edit);

  // The extreme offsets are still set here, yet flow positioning writes none of them, only the
  // size.
  page_->positioning = cxptFlow;
  EXPECT_EQ(
      RenderHTML(*edit),
      "<input id=\"Edit1\" name=\"Edit1\" style=\"height:22; width:306; \" tabindex=\"1\" />");
}

TEST_F(ControlRendererTest, TheParentLayoutDecidesBeforeThePage) {
  page_->positioning = cxptAbsolute;
  auto* box = page_->Add<TcxWebContainerControl>("Box1");
  auto* edit = page_->Create<TTestEdit>("Edit1");
  edit->SetParent(box);
  edit->SetBounds(1, 2, 3, 4);
  // The box's own flow layout wins over the page's absolute positioning, so left 1 and top 2
  // disappear and only height 3 and width 4 remain.
  box->SetLayout(wclFlow);
  EXPECT_EQ(RenderHTML(*edit),
            "<input id=\"Edit1\" name=\"Edit1\" style=\"height:3; width:4; \" tabindex=\"1\" />");

  box->SetLayout(wclInheritable);  // inherits the page's absolute positioning
  EXPECT_EQ(RenderHTML(*edit),
            "<input id=\"Edit1\" name=\"Edit1\" style=\"top:2; left:1; position:absolute; "
            "height:3; width:4; z-index:0; \" tabindex=\"1\" />");

  // Without a page above it a control is laid out on a grid: no position styles.
  edit->SetParent(nullptr);
  // The tab index goes as well, since a control without a parent is in no tab list.
  EXPECT_EQ(RenderHTML(*edit),
            "<input id=\"Edit1\" name=\"Edit1\" style=\"height:3; width:4; \" />");
}

TEST_F(ControlRendererTest, TabIndexIsTabOrderPlusOneAndOnlyForTabListEntries) {
  page_->positioning = cxptFlow;
  auto* first = page_->Add<TTestEdit>("Edit1");
  auto* second = page_->Add<TTestEdit>("Edit2");
  auto* loose = page_->Create<TTestEdit>("Edit3");  // no parent: TabOrder -1
  EXPECT_NE(RenderHTML(*first).find(" tabindex=\"1\""), std::string::npos);
  EXPECT_NE(RenderHTML(*second).find(" tabindex=\"2\""), std::string::npos);
  // Searched without the leading blank or a value, so a tab index in whatever form fails the test.
  EXPECT_EQ(RenderHTML(*loose).find("tabindex"), std::string::npos);
}

TEST_F(ControlRendererTest, HintNeedsShowHintAndText) {
  page_->positioning = cxptFlow;
  auto* edit = page_->Add<TTestEdit>("Edit1");
  struct Case {
    bool showHint;
    const char* hint;
    bool title;
  };
  for (const Case& c :
       {Case{true, "", false}, Case{false, "Tip", false}, Case{true, "Tip", true}}) {
    // The same control serves all cases, so each one sets both properties and nothing carries over
    // from the case before.
    edit->SetShowHint(c.showHint);
    edit->SetHint(c.hint);
    EXPECT_EQ(RenderHTML(*edit).find(" title=\"Tip\"") != std::string::npos, c.title)
        << c.showHint << " '" << c.hint << "'";
  }
}

TEST_F(ControlRendererTest, ExtraAttributesAndStylesAreWrittenAsTheyWereAdded) {
  page_->positioning = cxptFlow;
  auto* edit = page_->Add<TTestEdit>("Edit1");
  edit->AddAttribute("onkeyup", "x()");
  edit->AddStyleAttribute("color", "red");
  edit->SetEnabled(false);
  // No bounds were set, hence the zero size. The added style follows the control's own styles, and
  // the added attribute comes last, after disabled.
  EXPECT_EQ(RenderHTML(*edit),
            "<input id=\"Edit1\" name=\"Edit1\" style=\"height:0; width:0; color: red; \" "
            "tabindex=\"1\" disabled onkeyup=\"x()\" />");
}

TEST_F(ControlRendererTest, APopupMenuShowsOnTheChosenEvent) {
  page_->positioning = cxptFlow;
  auto* edit = page_->Add<TTestEdit>("Edit1");
  TComponent* menu = page_->Create<TComponent>("Menu1");
  edit->SetPopupMenu(menu);
  // Through the registered events, which exist while the element is written.
  EXPECT_NE(RenderHTML(*edit).find(" onmouseover=\"ShowContextMenu('Menu1_MenuItem_Main', "
                                   "event);\""),
            std::string::npos);
  edit->SetPopupShowingType(stClick);
  EXPECT_NE(RenderHTML(*edit).find(" onclick=\"ShowContextMenu('Menu1_MenuItem_Main', event);\""),
            std::string::npos);

  // The write step of its own, and its empty script once the menu is gone.
  TcxHTMLTextBuilder builder(nullptr);
  // The event is an attribute, so a tag has to be open before the renderer can write it.
  builder.WriteSingleTag(TcxHTMLTagInput, false, false);
  TcxWebControlRenderer renderer(*edit, builder);
  renderer.WritePopupMenuEvent();
  // Freeing the menu must also clear the control's reference to it, or the next write would read a
  // destroyed component.
  menu->Free();
  EXPECT_EQ(edit->PopupMenu(), nullptr);
  // The tag is still open, so this adds a second onclick to the same element: the event chosen
  // above stays, only its script is empty.
  renderer.WritePopupMenuEvent();
  EXPECT_EQ(builder.Text(),
            "<input onclick=\"ShowContextMenu('Menu1_MenuItem_Main', event);\" onclick=\"\" />");
}

TEST_F(ControlRendererTest, CaptionIsWrittenAsIndentedText) {
  auto* label = page_->Add<TTestLabel>("Label1");
  label->SetCaption("Hello");
  TcxHTMLTextBuilder builder(nullptr);
  TcxWebControlRenderer(*label, builder).WriteCaption();
  EXPECT_EQ(builder.Text(), "Hello\r\n");
}

TEST_F(ControlRendererTest, RendererOfANonControlFailsTheConversion) {
  TComponent* plain = page_->Create<TComponent>("Plain");
  TcxHTMLTextBuilder builder(nullptr);
  // Construction accepts any component and stands outside EXPECT_THROW; the cast to a control
  // fails only once a write step needs it.
  TcxWebControlRenderer renderer(*plain, builder);
  EXPECT_THROW(renderer.WriteName(), EInvalidCast);
}

}  // namespace
}  // namespace qs::test
