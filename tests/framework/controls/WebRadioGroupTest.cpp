// Radio groups: their HTML for each browser, the height that follows the items, the clamped
// ItemIndex and the errors their value reading passes over.
#include "framework/controls/WebRadioGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "framework/controls/WebComponentHelpers.h"
#include "platform/rtl/Exceptions.h"

namespace qs::test {
namespace {

// A group whose Changed fails as the test says.
class TFailingRadioGroup : public TcxWebRadioGroup {
 public:
  using TcxWebRadioGroup::TcxWebRadioGroup;
  // Stays kNone until a test sets it, so a group can be built and filled before Changed begins to
  // throw.
  enum { kNone, kConvert, kOther } failure = kNone;
  void Changed() override {
    if (failure == kConvert) throw EConvertError("not a choice");
    if (failure == kOther) throw Exception("broken");
  }
};

class WebRadioGroupTest : public ::testing::Test {
 protected:
  // Both HTML tests rely on this setup: two items with index 1, so "B" is the input that carries
  // checked.
  WebRadioGroupTest() {
    page->SetName("It");
    // With flow layout the expected style holds only height and width, no coordinates.
    page->positioning = cxptFlow;
    group = page->Add<TcxWebRadioGroup>("Size");
    group->Items()->Add("A");
    group->Items()->Add("B");
    group->SetItemIndex(1);
  }
  // What ApplyValues makes of the posted text.
  void Post(TcxCustomWebRadioGroup& target, const std::string& posted) {
    // Clearing first keeps values from an earlier post out of this one. The text is then stored
    // under the control's own name, where ApplyValues is to find it.
    target.ValueList().Clear();
    target.RegisterValues();
    target.ValueList().SetValue(target.Name(), posted);
    target.ApplyValues();
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  // Set in the constructor body from what the page's Add returns; the fixture never deletes it.
  TcxWebRadioGroup* group;
};

TEST_F(WebRadioGroupTest, EveryItemIsARadioInputWithItsOwnIdFollowedByABreak) {
  // Sizes are read from the group because the row height is not a fixed number here.
  const std::string size =
      "height:" + std::to_string(group->Height()) + "; width:" + std::to_string(group->Width());
  // The focus handlers sit once on the div, and each input's id joins group name and item text, as
  // in Size_A.
  EXPECT_EQ(
      RenderHTML(*group, IE()),
      "<div nowrap onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
      "style=\"" +
          size +
          "; \">\r\n"
          "<input id=\"Size_A\" name=\"Size\" type=\"radio\" value=\"A\" tabindex=\"1\" />"
          "A<br />\r\n"
          "<input id=\"Size_B\" name=\"Size\" type=\"radio\" value=\"B\" checked tabindex=\"1\" />"
          "B<br />\r\n"
          "</div>\r\n");
}

TEST_F(WebRadioGroupTest, Netscape4GetsATableRowPerItem) {
  // Two items share the height, so each cell gets half of it, which is one row.
  const std::string cell = "<td align=\"left\" valign=\"center\" height=\"" +
                           std::to_string(group->Height() / 2) + "\" width=\"100\">";
  // Here the table carries the id, and the focus handlers are repeated on each input.
  EXPECT_EQ(
      RenderHTML(*group, NS4()),
      "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" id=\"Size\">\r\n"
      "  <tr>\r\n"
      "    <td><input name=\"Size\" onblur=\"__onElementBlur(event)\" "
      "onfocus=\"__onElementFocus(event)\" type=\"radio\" value=\"A\" tabindex=\"1\" /></td>" +
          cell +
          "&nbsp;A</td>\r\n"
          "  </tr>\r\n"
          "  <tr>\r\n"
          "    <td><input name=\"Size\" onblur=\"__onElementBlur(event)\" "
          "onfocus=\"__onElementFocus(event)\" type=\"radio\" value=\"B\" checked "
          "tabindex=\"1\" /></td>" +
          cell +
          "&nbsp;B</td>\r\n"
          "  </tr>\r\n"
          "</table>\r\n");
}

TEST_F(WebRadioGroupTest, TheHeightFollowsTheItemsAndItemIndexStaysAmongThem) {
  const int row = group->ItemHeight();
  // Without this check a row height of zero would satisfy the multiples below.
  EXPECT_GT(row, 0);
  EXPECT_EQ(group->Height(), 2 * row);
  EXPECT_EQ(group->Width(), 100);
  group->Items()->Add("C");
  EXPECT_EQ(group->Height(), 3 * row);
  group->SetHeight(1);
  EXPECT_EQ(group->Height(), 3 * row) << "the items fix the height";

  // Three items allow indexes 0 to 2, so 5 reads as 2.
  group->SetItemIndex(5);
  EXPECT_EQ(group->ItemIndex(), 2) << "read clamped to the last item";
  // Three more items make six, so index 5 now exists and is read back without being set again.
  group->Items()->Add("D");
  group->Items()->Add("E");
  group->Items()->Add("F");
  EXPECT_EQ(group->ItemIndex(), 5) << "the value set is kept";
  // Anything below the range reads as -1, no selection.
  group->SetItemIndex(-7);
  EXPECT_EQ(group->ItemIndex(), -1);
}

TEST_F(WebRadioGroupTest, ValueReadingPassesOverConversionErrorsOnly) {
  auto* failing = page->Add<TFailingRadioGroup>("Failing");
  failing->Items()->Add("A");
  failing->Items()->Add("B");
  // Set only after the items are added, so filling the group cannot throw.
  failing->failure = TFailingRadioGroup::kConvert;
  EXPECT_NO_THROW(Post(*failing, "b"));
  failing->failure = TFailingRadioGroup::kOther;
  // The posted "a" differs from item "A" in case, yet must still lead to Changed for the exception
  // to come out.
  EXPECT_THROW(Post(*failing, "a"), Exception);
}

}  // namespace
}  // namespace qs::test
