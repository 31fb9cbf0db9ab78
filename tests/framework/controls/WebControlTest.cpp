/*
 * Checks the behavior that controls inherit from their base class, using TTestEdit on a TTestPage:
 * accepted owners, starting values, limits on bounds, the link between name and caption, and the
 * border sizes and color taken from styles. Each test gets a fresh page, named in SetUp, which
 * owns the controls made on it. Create gives a control only that owner, while Add also makes the
 * page its parent.
 */
#include "framework/controls/WebControl.h"

#include <gtest/gtest.h>

#include <climits>

#include "ControlsTestPage.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleShading.h"
#include "framework/controls/Styles.h"
#include "framework/intf/Rect.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

class WebControlTest : public ::testing::Test {
 protected:
  void SetUp() override { page_->SetName("It"); }
  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
};

TEST_F(WebControlTest, ControlsAreRefusedByOwnersThatAreNoPageModules) {
  auto plain = MakeOwnerless<TComponent>();
  // A plain component is no page module, so creation fails with an exception and must leave
  // nothing in the owner's list.
  EXPECT_EQ(ErrorMessageOf<Exception>([&] { plain->Create<TTestEdit>("Edit"); }),
            "Unable insert WebControl on this module");
  EXPECT_EQ(plain->ComponentCount(), 0);

  auto* edit = page_->Create<TTestEdit>("Edit");
  // The new owner must refuse before the control leaves its old one, or the edit would end up
  // without an owner.
  EXPECT_EQ(ErrorMessageOf<Exception>([&] { plain->InsertComponent(edit); }),
            "Unable insert WebControl on this module");
  EXPECT_EQ(plain->ComponentCount(), 0);
  EXPECT_EQ(edit->Owner(), page_.get()) << "the control stays where it was";
}

TEST_F(WebControlTest, ConstructionDefaults) {
  auto* edit = page_->Create<TTestEdit>();
  EXPECT_TRUE(edit->Enabled());
  EXPECT_TRUE(edit->GetVisible());
  EXPECT_FALSE(edit->ShowHint());
  EXPECT_FALSE(edit->GetTabStop());
  EXPECT_EQ(edit->GetStoredTabOrder(), -1);
  EXPECT_EQ(edit->TabOrder(), -1);
  EXPECT_EQ(edit->PopupShowingType(), stMouseOver);
  EXPECT_EQ(edit->GetBoundsRect(), TRect{});
}

TEST_F(WebControlTest, BoundsTakeHeightBeforeWidthAndApplyTheLimits) {
  auto* edit = page_->Add<TTestEdit>("Edit");
  edit->maxWidth = 50;
  // The rectangle gives left, top, right and bottom, so it asks for a width of 100 and a height of
  // 20. The maximum cuts the width to 50, and after SetTop(7) the right edge is 10 + 50 = 60 and
  // the bottom 7 + 20 = 27.
  edit->SetBoundsRect({10, 20, 110, 40});
  EXPECT_EQ(edit->Height(), 20);
  EXPECT_EQ(edit->Width(), 50);
  edit->SetTop(7);
  EXPECT_EQ(edit->GetBoundsRect(), (TRect{10, 7, 60, 27}));
}

TEST_F(WebControlTest, BoundsStayWithinTheCoordinateLimitSoTheirEdgesFitAnInt) {
  auto* edit = page_->Add<TTestEdit>("Edit");
  edit->SetTop(INT_MAX);
  edit->SetHeight(546);
  edit->SetLeft(INT_MIN);
  edit->SetWidth(INT_MAX);
  // Left is held at the negative limit and the width at the positive one, so the right edge is 0.
  // The bottom is the limit plus 546. The edit's maximum width of 0 sets no bound of its own.
  EXPECT_EQ(edit->GetBoundsRect(),
            (TRect{-kCoordinateLimit, kCoordinateLimit, 0, kCoordinateLimit + 546}));
}

TEST_F(WebControlTest, ACaptionEqualToTheNameFollowsARename) {
  auto* edit = page_->Create<TTestEdit>("Edit1");
  EXPECT_EQ(edit->Caption(), "Edit1");  // created with an empty caption, equal to the empty name
  edit->SetName("Edit2");
  EXPECT_EQ(edit->Caption(), "Edit2");
  edit->SetCaption("Send");
  edit->SetName("Edit3");
  EXPECT_EQ(edit->Caption(), "Send");
}

TEST_F(WebControlTest, BorderSizesCountOnlyAssignedSides) {
  auto* edit = page_->Add<TTestEdit>("Edit");
  EXPECT_EQ(edit->GetBorderWidth(), 0);
  EXPECT_EQ(edit->GetColor(), clWebWindow);

  auto* item = page_->Create<TcxWebStyleItem>("Blue");
  edit->Styles()->SetDefault(item);
  EXPECT_EQ(edit->GetBorderWidth(), 0);
  item->Style()->Borders()->Left()->SetWidth(3);
  EXPECT_EQ(edit->GetBorderWidth(), 3);  // the right side has the default width, unassigned
  EXPECT_EQ(edit->GetBorderHeight(), 0);
  item->Style()->Borders()->Top()->SetWidth(4);
  item->Style()->Borders()->Bottom()->SetWidth(1);
  EXPECT_EQ(edit->GetBorderHeight(), 5);

  item->Style()->Shading()->SetColor(clWebBlue);
  EXPECT_EQ(edit->GetColor(), clWebBlue);
}

}  // namespace
}  // namespace qs::test
