// The check box, radio group, image, custom control and panel in a design: what a form file
// carries of them and what reading it back gives.
#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebCheckBox.h"
#include "framework/controls/WebCustomControl.h"
#include "framework/controls/WebImage.h"
#include "framework/controls/WebPanel.h"
#include "framework/controls/WebRadioGroup.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

// The page member is built before the constructor body runs and destroyed after the destructor
// body. The control classes are therefore registered for the whole test body, which the reader
// needs because it creates controls by the class names in the stream.
class FormControlsStreamingTest : public ::testing::Test {
 protected:
  FormControlsStreamingTest() {
    InitializeControls();
    page->SetName("It");
  }
  ~FormControlsStreamingTest() override { FinalizeControls(); }

  // The stream is local to this method, so its bytes are copied into a string that the caller can
  // keep, turn into text and read back.
  std::string Write(TComponent& root) {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteRootComponent(&root);
    return std::string(stream.View());
  }
  // The reader fills a root that already exists: the copy starts unnamed and without children, and
  // takes both from the stream. The caller owns the returned page.
  TComponentPtr<TTestPage> Read(const std::string& binary) {
    auto copy = MakeOwnerless<TTestPage>();
    TStringStream stream(binary);
    TReader reader(stream);
    reader.ReadRootComponent(copy.get());
    return copy;
  }
  template <class C>
  static C& Find(TComponent& root, const char* name) {
    auto* found = As<C>(root.FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
};

TEST_F(FormControlsStreamingTest, ADesignCarriesOnlyChangedValuesAndReadsBackWhole) {
  auto* panel = page->Add<TcxWebPanel>("Panel1");
  panel->SetCaption("Choices");
  // Create gives the box only an owner, the page. Add would also parent it to the page, but here
  // the panel is to be the parent.
  auto* box = page->Create<TcxWebCheckBox>("Box1");
  box->SetParent(panel);
  // Box2 stays untouched, as the example of a check box with nothing but default values.
  auto* plain = page->Add<TcxWebCheckBox>("Box2");
  box->SetChecked(true);
  box->SetValue("yes");
  auto* group = page->Add<TcxWebRadioGroup>("Group1");
  group->Items()->Add("Small");
  group->Items()->Add("Large");
  group->SetItemIndex(1);
  page->Add<TcxWebRadioGroup>("Group2");
  auto* image = page->Add<TcxWebImage>("Image1");
  image->SetDisplayStyle(wdsStretch);
  image->SetPictureURL("c:\\pics\\x.gif");
  auto* block = page->Add<TcxWebCustomControl>("Block1");
  block->Content()->Add("<b>hi</b>");

  const std::string binary = Write(*page);
  const std::string text = ObjectBinaryToText(binary);
  // The indentation is part of each expected line. Box1 is written inside Panel1, so its heading
  // has four spaces and its properties six, while properties of the page's direct children have
  // four.
  for (const char* line :
       {"    object Box1: TcxWebCheckBox\n", "      Checked = True\n", "      Value = 'yes'\n",
        "    Items.Strings = (\n      'Small'\n", "    ItemIndex = 1\n",
        "    DisplayStyle = wdsStretch\n", "    Content.Strings = (\n      '<b>hi</b>')\n",
        "    Caption = 'Choices'\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // The search is limited to the slice from Box2's heading to its first "end", because Box1 does
  // write Checked and Group1 does write ItemIndex.
  const size_t box2 = text.find("object Box2: TcxWebCheckBox");
  const std::string box2Text = text.substr(box2, text.find("end", box2) - box2);
  for (const char* absent : {"Width", "Checked", "ItemIndex"})
    EXPECT_EQ(box2Text.find(absent), std::string::npos)
        << absent << " at its default: " << box2Text;
  const size_t group2 = text.find("object Group2: TcxWebRadioGroup");
  EXPECT_EQ(text.substr(group2, text.find("end", group2) - group2).find("ItemIndex"),
            std::string::npos);
  EXPECT_EQ(text.find("HorzSpace"), std::string::npos);

  auto copy = Read(binary);
  auto& box1 = Find<TcxWebCheckBox>(*copy, "Box1");
  EXPECT_TRUE(box1.Checked());
  EXPECT_EQ(box1.Value(), "yes");
  // The parent has to be the panel of the copy, found by name there, and not the panel of the page
  // that was written.
  EXPECT_EQ(box1.GetParent(), As<IcxWebContainerControl>(copy->FindComponent("Panel1")));
  // The stream holds no width for Box2, so the equal width comes from what construction gives the
  // new control.
  EXPECT_EQ(Find<TcxWebCheckBox>(*copy, "Box2").Width(), plain->Width());
  auto& group1 = Find<TcxWebRadioGroup>(*copy, "Group1");
  // Text() ends every line with a line break, the last one included.
  EXPECT_EQ(group1.Items()->Text(), "Small\r\nLarge\r\n");
  EXPECT_EQ(group1.ItemIndex(), 1);
  EXPECT_EQ(group1.Height(), group->Height()) << "the read items fix the height";
  EXPECT_EQ(Find<TcxWebImage>(*copy, "Image1").DisplayStyle(), wdsStretch);
  EXPECT_EQ(Find<TcxWebImage>(*copy, "Image1").PictureURL(), "c:\\pics\\x.gif");
  EXPECT_EQ(Find<TcxWebCustomControl>(*copy, "Block1").Content()->Text(), "<b>hi</b>\r\n");
  EXPECT_EQ(Find<TcxWebPanel>(*copy, "Panel1").Caption(), "Choices");
}

}  // namespace
}  // namespace qs::test
