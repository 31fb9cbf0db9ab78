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

namespace qs::test {
namespace {

const TcxWebBrowserMeta* IE() {
  return &TcxWebBrowserIE::StaticClass();
}
const TcxWebBrowserMeta* NS4() {
  return &TcxWebBrowserNS4::StaticClass();
}
const TcxWebBrowserMeta* NS6() {
  return &TcxWebBrowserNS6::StaticClass();
}

// Two pictures; it records who uses it.
class TTestImages : public TComponent, public IcxWebImageList {
 public:
  using TComponent::TComponent;
  int ImageCount() const override { return 2; }
  std::string ImageURL(int index) const override { return "/img" + std::to_string(index) + ".gif"; }
  void WriteImage(TcxHTMLTextBuilder& builder, int index) const override {
    builder.WriteSingleTag(TcxHTMLTagImg, false, false);
    builder.WriteAttribute(aSrc, ImageURL(index));
  }
  void AddUser(TComponent* user) override { users.push_back(user); }
  void RemoveUser(TComponent* user) override { std::erase(users, user); }
  std::vector<TComponent*> users;
};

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
  auto scripts = [&] {
    ScriptFactory().ClearScripts();
    button->RegisterScripts();
    std::vector<TcxWebScriptClass> registered = ScriptFactory().Scripts();
    ScriptFactory().ClearScripts();
    return std::find(registered.begin(), registered.end(), &TcxWebPostBackScript::StaticClass()) !=
           registered.end();
  };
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
  button->DoAction("CLICK", {});
  button->DoAction("", {});
  EXPECT_EQ(clicks, (std::vector<TObject*>{button, button}));

  button->SetButtonType(btSubmit);
  EXPECT_TRUE(scripts()) << "a submit button with OnClick still registers the script";
  EXPECT_EQ(RenderHTML(*button, IE()).find("onclick"), std::string::npos);
  EXPECT_EQ(actions(), 0);
  button->DoAction("CLICK", {});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(WebButtonTest, AnEmptyCaptionStillWritesTheValue) {
  auto* button = page->Add<TcxWebButton>("R1");
  button->SetButtonType(btReset);
  button->SetCaption("");  // naming the button gave it its name as caption
  EXPECT_NE(RenderHTML(*button, IE()).find(" type=\"reset\" value=\"\" "), std::string::npos)
      << RenderHTML(*button, IE());
}

TEST_F(WebButtonTest, TheGlyphStandsBeforeOrAfterTheCaption) {
  auto* images = page->Create<TTestImages>("Images1");
  auto* button = page->Add<TcxWebButton>("G1");
  button->SetCaption("Go");
  button->SetImages(images);
  EXPECT_EQ(images->users, (std::vector<TComponent*>{button}));
  EXPECT_EQ(RenderHTML(*button, IE()).find("<img"), std::string::npos) << "GlyphIndex -1";

  button->SetGlyphIndex(1);
  const std::string glyph = "<img src=\"/img1.gif\" align=\"absmiddle\" />";
  const std::string text = "  &nbsp;Go&nbsp;\r\n";
  std::string before = RenderHTML(*button, IE());
  EXPECT_LT(before.find(glyph), before.find(text));
  button->SetGlyphPosition(gpAfterText);
  std::string after = RenderHTML(*button, IE());
  EXPECT_LT(after.find(text), after.find(glyph));

  button->SetGlyphIndex(2);
  EXPECT_EQ(RenderHTML(*button, IE()).find("<img"), std::string::npos) << "index out of range";

  button->SetButtonType(btImage);
  button->SetGlyphIndex(0);
  EXPECT_EQ(RenderHTML(*button, IE()),
            "<input name=\"G1\" type=\"image\" value=\"Go\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:25; width:100; \" src=\"/img0.gif\" alt=\"G1\" />\r\n");

  images->Free();
  EXPECT_EQ(button->Images(), nullptr);
  EXPECT_NE(RenderHTML(*button, IE()).find("type=\"image\""), std::string::npos);
}

TEST_F(WebButtonTest, DesignsNameButtonsByClass) {
  InitializeControls();
  EXPECT_EQ(GetClass("TcxWebButton"), &TcxWebButton::StaticClass());
  FinalizeControls();
  EXPECT_EQ(GetClass("TcxWebButton"), nullptr);
}

}  // namespace
}  // namespace qs::test
