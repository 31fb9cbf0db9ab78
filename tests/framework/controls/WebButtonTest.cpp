// Push, submit, reset and image buttons: their HTML for each browser, events, scripts, actions
// and glyphs.
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/WebButtonRenderer.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/intf/WebImageList.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

using namespace std::string_literals;

// The third browser of the comparison. It gets the same submit button as IE, but for a push button
// it takes the input element as NS4 does, with the size in a style as in IE.
const TcxWebBrowserMeta* NS6() {
  return &TcxWebBrowserNS6::StaticClass();
}

// Two pictures; it records who uses it.
class TTestImages : public TComponent, public IcxWebImageList {
 public:
  using TComponent::TComponent;
  // With two pictures the valid indexes are 0 and 1, so index 2 is the first one out of range.
  int ImageCount() const override { return 2; }
  std::string ImageURL(int index) const override { return "/img" + std::to_string(index) + ".gif"; }
  // The tag is left unfinished after src, so that the caller can add its own attributes: the
  // button's renderer appends align="absmiddle" before the tag closes.
  void WriteImage(TcxHTMLTextBuilder& builder, int index) const override {
    builder.WriteSingleTag(TcxHTMLTagImg, false, false);
    builder.WriteAttribute(aSrc, ImageURL(index));
  }
  void AddUser(TComponent* user) override { users.push_back(user); }
  // Erases every entry equal to the user, and does nothing when there is none.
  void RemoveUser(TComponent* user) override { std::erase(users, user); }
  std::vector<TComponent*> users;
};

// The page uses flow positioning instead of its default grid, so the expected styles hold only
// height and width and no coordinates. Tests that need the class registry set it up themselves.
class WebButtonTest : public ::testing::Test {
 protected:
  WebButtonTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
};

TEST_F(WebButtonTest, ASubmitButtonIsAnInputElementInEveryBrowser) {
  auto* button = page->Add<TcxWebButton>("UploadButton");
  button->SetButtonType(btSubmit);
  button->SetCaption("Upload File");
  // The button was never sized, so 25 by 100 is its initial size. IE gets it in a style, NS4 as
  // height and width attributes; the rest of the element is the same.
  EXPECT_EQ(RenderHTML(*button, IE()),
            "<input name=\"UploadButton\" type=\"submit\" value=\"Upload File\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:25; width:100; \" />\r\n");
  EXPECT_EQ(RenderHTML(*button, NS4()),
            "<input name=\"UploadButton\" type=\"submit\" value=\"Upload File\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "height=\"25\" width=\"100\" />\r\n");
  EXPECT_EQ(RenderHTML(*button, NS6()), RenderHTML(*button, IE()));
}

TEST_F(WebButtonTest, APushButtonWithOnClickPostsThePageBack) {
  auto* button = page->Add<TcxWebButton>("OK1");
  button->SetCaption("OK");
  button->SetOnClick([](TObject*) {});
  // Only IE gets a button element, with the caption as its content between non-breaking spaces.
  // The other two browsers get an input element that carries the caption in its value. The
  // post-back call names the control and the action, here 'OK1' and 'CLICK'.
  EXPECT_EQ(RenderHTML(*button, IE()),
            "<button name=\"OK1\" tabindex=\"1\" onblur=\"__onElementBlur(event)\" "
            "onclick=\"__doPostBack('OK1', 'CLICK')\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:25; width:100; \">\r\n"
            "  &nbsp;OK&nbsp;\r\n"
            "</button>\r\n");
  EXPECT_EQ(RenderHTML(*button, NS4()),
            "<input name=\"OK1\" type=\"button\" value=\"OK\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onclick=\"__doPostBack('OK1', 'CLICK')\" "
            "onfocus=\"__onElementFocus(event)\" height=\"25\" width=\"100\" />\r\n");
  EXPECT_EQ(RenderHTML(*button, NS6()),
            "<input name=\"OK1\" type=\"button\" value=\"OK\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onclick=\"__doPostBack('OK1', 'CLICK')\" "
            "onfocus=\"__onElementFocus(event)\" style=\"height:25; width:100; \" />\r\n");
}

TEST_F(WebButtonTest, OnlyPushButtonsWithOnClickGetTheClickAndOnlyPushButtonsTheirActions) {
  auto* button = page->Add<TcxWebButton>("B1");
  std::vector<TObject*> clicks;
  // Tells whether the button registers the post-back script. The factory is shared, so it is
  // cleared first to drop scripts from elsewhere and again afterwards to leave none behind; the
  // list is copied before that second clearing.
  auto scripts = [&] {
    ScriptFactory().ClearScripts();
    button->RegisterScripts();
    std::vector<TcxWebScriptClass> registered = ScriptFactory().Scripts();
    ScriptFactory().ClearScripts();
    return std::find(registered.begin(), registered.end(), &TcxWebPostBackScript::StaticClass()) !=
           registered.end();
  };
  // Counts the actions of one registration. Clearing first keeps repeated calls from adding up: a
  // push button gives 2, a submit button 0.
  auto actions = [&] {
    button->ClearActions();
    button->RegisterActions();
    return button->GetActionsHelper().Count();
  };

  EXPECT_FALSE(scripts()) << "no OnClick, no post-back script";
  EXPECT_EQ(RenderHTML(*button, IE()).find("onclick"), std::string::npos);
  EXPECT_EQ(actions(), 2);

  button->SetOnClick([&](TObject* sender) { clicks.push_back(sender); });
  EXPECT_TRUE(scripts());
  // The two actions registered by the last actions() call are still in place. Both the named
  // action and the one with the empty name raise OnClick, with the button as sender.
  button->DoAction("CLICK", {});
  button->DoAction("", {});
  EXPECT_EQ(clicks, (std::vector<TObject*>{button, button}));

  button->SetButtonType(btSubmit);
  EXPECT_TRUE(scripts()) << "a submit button with OnClick still registers the script";
  EXPECT_EQ(RenderHTML(*button, IE()).find("onclick"), std::string::npos);
  EXPECT_EQ(actions(), 0);
  // After the change of type no action is registered, so the same call raises nothing and the
  // count stays at the two earlier clicks.
  button->DoAction("CLICK", {});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(WebButtonTest, AnEmptyCaptionStillWritesTheValue) {
  auto* button = page->Add<TcxWebButton>("R1");
  button->SetButtonType(btReset);
  button->SetCaption("");  // naming the button gave it its name as caption
  // The value attribute must be present even when empty, because a browser shows its own label on
  // a reset button that has no value.
  EXPECT_NE(RenderHTML(*button, IE()).find(" type=\"reset\" value=\"\" "), std::string::npos)
      << RenderHTML(*button, IE());
}

TEST_F(WebButtonTest, TheGlyphStandsBeforeOrAfterTheCaption) {
  auto* images = page->Create<TTestImages>("Images1");
  auto* button = page->Add<TcxWebButton>("G1");
  button->SetCaption("Go");
  button->SetImages(images);
  // Assigning the image list makes the button register itself as a user of that list.
  EXPECT_EQ(images->users, (std::vector<TComponent*>{button}));
  EXPECT_EQ(RenderHTML(*button, IE()).find("<img"), std::string::npos) << "GlyphIndex -1";

  button->SetGlyphIndex(1);
  // The align attribute comes from the button's renderer, while the list itself writes only src.
  const std::string glyph = "<img src=\"/img1.gif\" align=\"absmiddle\" />";
  const std::string text = "  &nbsp;Go&nbsp;\r\n";
  std::string before = RenderHTML(*button, IE());
  EXPECT_LT(before.find(glyph), before.find(text));
  button->SetGlyphPosition(gpAfterText);
  std::string after = RenderHTML(*button, IE());
  EXPECT_LT(after.find(text), after.find(glyph));

  // Index 2 equals the image count. Such an index is accepted by the setter, but rendering then
  // leaves the glyph out.
  button->SetGlyphIndex(2);
  EXPECT_EQ(RenderHTML(*button, IE()).find("<img"), std::string::npos) << "index out of range";

  button->SetButtonType(btImage);
  button->SetGlyphIndex(0);
  // An image button puts the picture's address into src instead of writing an img element. The
  // caption stays in value, while alt takes the control's name.
  EXPECT_EQ(RenderHTML(*button, IE()),
            "<input name=\"G1\" type=\"image\" value=\"Go\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:25; width:100; \" src=\"/img0.gif\" alt=\"G1\" />\r\n");

  // The list goes away while the button still refers to it. The button must drop its reference,
  // and it still renders as an image input with no list to ask.
  images->Free();
  EXPECT_EQ(button->Images(), nullptr);
  EXPECT_NE(RenderHTML(*button, IE()).find("type=\"image\""), std::string::npos);
}

// The initial size is the stored default: a stream carries only a size that differs, at the
// control's place for it, and streams that carry the default size still read.
TEST_F(WebButtonTest, ItsStreamCarriesOnlyASizeOtherThanTheDefault) {
  struct Case {
    int height;
    int width;
    const char* size;  // between Top and ZIndex in the text form
  };
  // Registers the control classes so that the reader can create TcxWebButton from its name in the
  // stream.
  InitializeControls();
  // The cases cover no size changed, only the height, only the width, and both. In the last one
  // the text has Width before Height, although SetBounds takes the height first.
  for (Case c :
       {Case{25, 100, ""}, Case{30, 100, "    Height = 30\n"}, Case{25, 120, "    Width = 120\n"},
        Case{40, 90, "    Width = 90\n    Height = 40\n"}}) {
    auto source = MakeOwnerless<TTestPage>();
    source->SetName("It");
    auto* button = source->Add<TcxWebButton>("B1");
    button->SetBounds(3, 4, c.height, c.width);
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(source.get());
    const std::string text = ObjectBinaryToText(stream.View());
    // The expected text runs from Top to ZIndex without a gap, so a size line that should not be
    // there breaks the match. For 25 by 100 the size part is empty and ZIndex follows Top
    // directly.
    EXPECT_NE(text.find("    Top = 4\n"s + c.size + "    ZIndex = 0\n"), std::string::npos) << text;

    auto copy = MakeOwnerless<TTestPage>();
    TStringStream input(std::string(stream.View()));
    TReader(input).ReadRootComponent(copy.get());
    auto* read = As<TcxWebButton>(copy->FindComponent("B1"));
    ASSERT_NE(read, nullptr);
    // A size missing from the stream has to come from construction: in the case of 30 by 100 only
    // the height is read, and the width of 100 is the initial one.
    EXPECT_EQ(read->Height(), c.height) << text;
    EXPECT_EQ(read->Width(), c.width) << text;
  }
  // A design written before the size had its default.
  auto page2 = MakeOwnerless<TTestPage>();
  // Here the design states both sizes although they equal the defaults, and reading must accept
  // them.
  TStringStream design(
      ObjectTextToBinary("object It: TTestPage\n"
                         "  object B1: TcxWebButton\n"
                         "    Width = 100\n"
                         "    Height = 25\n"
                         "  end\n"
                         "end\n"));
  TReader(design).ReadRootComponent(page2.get());
  auto* read = As<TcxWebButton>(page2->FindComponent("B1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Height(), 25);
  EXPECT_EQ(read->Width(), 100);
  FinalizeControls();
}

// The registry knows the class only between the two calls. After FinalizeControls the lookup gives
// null, so a reader could no longer create the button by name.
TEST_F(WebButtonTest, DesignsNameButtonsByClass) {
  InitializeControls();
  EXPECT_EQ(GetClass("TcxWebButton"), &TcxWebButton::StaticClass());
  FinalizeControls();
  EXPECT_EQ(GetClass("TcxWebButton"), nullptr);
}

}  // namespace
}  // namespace qs::test
