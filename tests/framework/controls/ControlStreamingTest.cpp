/*
 * Streams a page with its controls to the binary form and back, and checks both the text form and
 * the restored objects. Write and Read wrap the writer and reader around in-memory streams. Each
 * round trip fills a second, empty page, so whatever is found there came from the stream. The
 * reader can create only registered classes, so the fixture registers them before a test runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

// Returns the bytes as a copy, because the stream they are viewed in ends with this function.
std::string Write(TComponent& root) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteRootComponent(&root);
  return std::string(stream.View());
}

// Fills a root that already exists; only the components below it are created by the reader.
void Read(const std::string& binary, TComponent& root) {
  TStringStream stream(binary);
  TReader reader(stream);
  reader.ReadRootComponent(&root);
}

class ControlStreamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestControlClasses();
    page_->SetName("It");
  }
  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
};

TEST_F(ControlStreamingTest, ChildrenAreWrittenUnderTheirParentAndReadBackThere) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* first = page_->Create<TTestEdit>("First");
  auto* second = page_->Create<TTestEdit>("Second");
  first->SetParent(box);
  second->SetParent(box);
  // Moves Second to tab order 0 and so First to 1, while the control list stays First, Second. The
  // checks below can then tell the two orders apart.
  second->SetTabOrder(0);  // tab order differs from the control list's order
  page_->Add<TTestEdit>("Top")->SetBounds(5, 6, 7, 8);

  std::string binary = Write(*page_);
  std::string text = ObjectBinaryToText(binary);
  // Controls on the page are the root's children; the others are nested in their container.
  EXPECT_NE(text.find("  object Box: TcxWebContainerControl\n"), std::string::npos) << text;
  // Two spaces of indentation mark a child of the root, four a child of the box.
  EXPECT_NE(text.find("    object First: TTestEdit\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    object Second: TTestEdit\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  object Top: TTestEdit\n"), std::string::npos) << text;

  auto copy = MakeOwnerless<TTestPage>();
  Read(binary, *copy);
  auto* box2 = As<TcxWebContainerControl>(copy->FindComponent("Box"));
  auto* first2 = As<TTestEdit>(copy->FindComponent("First"));
  auto* second2 = As<TTestEdit>(copy->FindComponent("Second"));
  auto* top2 = As<TTestEdit>(copy->FindComponent("Top"));
  // Stops here if a component is missing or has another class, as the checks below dereference all
  // four.
  ASSERT_TRUE(box2 && first2 && second2 && top2);
  EXPECT_EQ(box2->GetParent(), copy.get());
  EXPECT_EQ(top2->GetParent(), copy.get());
  EXPECT_EQ(first2->GetParent(), box2);
  // Control positions follow the order in the stream, not the tab order.
  EXPECT_EQ(box2->GetControl(0), first2);
  EXPECT_EQ(box2->GetControl(1), second2);
  // The stored tab orders sort the tab list once the container is read.
  EXPECT_EQ(second2->TabOrder(), 0);
  EXPECT_EQ(first2->TabOrder(), 1);
  // Bounds 5, 6, 7, 8 are left, top, height, width, so right is 5 + 8 = 13 and bottom is 6 + 7 =
  // 13.
  EXPECT_EQ(top2->GetBoundsRect(), (TRect{5, 6, 13, 13}));
}

TEST_F(ControlStreamingTest, AttributesAreBinaryPropertiesExceptInDesignMode) {
  auto* edit = page_->Add<TTestEdit>("Edit");
  edit->AddAttribute("onkeyup", "x()");
  edit->AddStyleAttribute("color", "red");

  std::string binary = Write(*page_);
  // The binary value's data is the list's text: "onkeyup=x()\r\n".
  std::string text = ObjectBinaryToText(binary);
  // "Attributes = {" is also the tail of "StyleAttributes = {", so the bytes that follow it are
  // what identifies the right property.
  EXPECT_NE(text.find("Attributes = {\n      6F6E6B657975703D7828290D0A}"), std::string::npos)
      << text;
  EXPECT_NE(text.find("StyleAttributes = {\n      636F6C6F723D7265640D0A}"), std::string::npos)
      << text;

  auto copy = MakeOwnerless<TTestPage>();
  Read(binary, *copy);
  auto* edit2 = As<TTestEdit>(copy->FindComponent("Edit"));
  ASSERT_NE(edit2, nullptr);
  EXPECT_EQ(edit2->Attributes().Text(), "onkeyup=x()\r\n");
  EXPECT_EQ(edit2->StyleAttributes().Text(), "color=red\r\n");

  page_->SetDesigning(true);
  // Setting the flag on the page is enough for its child edit. One search covers both properties,
  // since both names contain "Attributes".
  EXPECT_EQ(ObjectBinaryToText(Write(*page_)).find("Attributes"), std::string::npos);
}

}  // namespace
}  // namespace qs::test
