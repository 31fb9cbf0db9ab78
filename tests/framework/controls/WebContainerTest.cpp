/*
 * Checks how containers keep their children: the control and tab lists, the values passed down
 * from parents, positions, lifetime and the order of rendering. The page owns the components by
 * name, while a separate parent link decides which container lists them. Moving a control changes
 * the lists but not the owner, and freeing a container also frees the children it lists.
 * Visibility, layout and stacking order are worked out by walking up the parent chain, so tests
 * change a parent and then read the child.
 */
#include "framework/controls/WebContainerControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/render/HTMLTags.h"
#include "framework/render/HTMLTextBuilder.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// A container whose renderer opens a div before the children and closes it after them.
class TFrameRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TFrameRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;
  // Leaves the div open. The children are written by the caller, and WriteEndHTML closes the
  // element after them.
  void WriteBeginHTML() override {
    HTMLTextBuilder().WriteBeginTag(TcxHTMLTagDiv, false, false);
    WriteID();
  }
  void WriteEndHTML() override { HTMLTextBuilder().WriteEndTag(TcxHTMLTagDiv, false, false); }
};

const TcxWebComponentRendererMeta& TFrameRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TFrameRenderer, TcxWebComponentRendererMeta> info(
      "TFrameRenderer", "ControlsTest", &TcxWebControlRenderer::StaticClass());
  return info;
}

class TFrame : public TcxWebContainerControl {
  QS_CLASS(TFrame)
 public:
  using TcxWebContainerControl::TcxWebContainerControl;
  void RegisterRenderers() override {
    TcxWebContainerControl::RegisterRenderers();
    // Registered after the inherited renderers, so it takes precedence over them.
    GetRenderHelper().AddRenderer(TFrameRenderer::StaticClass());
  }
};

const TClassInfo& TFrame::StaticClass() {
  static const TClass<TFrame> info("TFrame", "ControlsTest",
                                   &TcxWebContainerControl::StaticClass());
  return info;
}

// Counts what a design environment would hear.
struct CountingNotify : IcxWebDesignerControlNotify {
  int bounds = 0;
  int parent = 0;
  int changed = 0;
  void BoundsChanged() override { ++bounds; }
  void ParentChanged() override { ++parent; }
  void Changed() override { ++changed; }
};

class WebContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { page_->SetName("It"); }

  // Takes the interface, so the page and a nested container can be asked alike.
  std::vector<TComponent*> TabList(IcxWebContainerControl& container) {
    std::vector<TComponent*> list;
    container.GetTabList(list);
    return list;
  }

  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
};

TEST_F(WebContainerTest, TabOrderIsTheIndexInTheParentsTabList) {
  auto* a = page_->Add<TTestEdit>("A");
  auto* label = page_->Add<TTestLabel>("L");
  auto* b = page_->Add<TTestEdit>("B");
  auto* c = page_->Add<TTestEdit>("C");
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{a, b, c}));
  EXPECT_EQ(label->TabOrder(), -1);  // listed as a control, never as a tab entry
  // The label counts as a control, which makes four, although the tab list has three entries.
  EXPECT_EQ(page_->GetControlCount(), 4);

  c->SetTabOrder(0);
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{c, a, b}));
  c->SetTabOrder(99);  // beyond the end: last
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{a, b, c}));
  c->SetTabOrder(-5);  // negative: first
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{c, a, b}));
  EXPECT_EQ(a->TabOrder(), 1);

  // Tab lists are per container: the first control of a box is 0 as well.
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  // Create only gives the control an owner. It has no parent, and so no place in a list, until
  // SetParent is called.
  auto* d = page_->Create<TTestEdit>("D");
  d->SetParent(box);
  EXPECT_EQ(d->TabOrder(), 0);
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{c, a, b}));
  // Only the box is a container; the edits and the label are not counted.
  EXPECT_EQ(page_->GetContainerCount(), 1);
}

// The index of the entry to move is checked strictly, unlike the target index, which is clamped to
// the list. With two entries both -1 and 5 are refused.
TEST_F(WebContainerTest, MovingAnEntryThatIsNotInTheTabListFails) {
  page_->Add<TTestEdit>("A");
  page_->Add<TTestEdit>("B");
  EXPECT_EQ(ErrorMessageOf<EListError>([&] { page_->MoveTab(-1, 0); }),
            "List index out of bounds (-1)");
  EXPECT_EQ(ErrorMessageOf<EListError>([&] { page_->MoveTab(5, 0); }),
            "List index out of bounds (5)");
  // On an empty tab list the clamped target is -1, like the entry: nothing to move.
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  box->MoveTab(-1, 3);
}

TEST_F(WebContainerTest, SetParentMovesTheControlBetweenTheContainersLists) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* edit = page_->Add<TTestEdit>("Edit");
  edit->SetParent(box);
  // The lists hold direct children only, so the page no longer finds the edit in them.
  // ContainsControl searches deeper and still finds it through the box.
  EXPECT_EQ(page_->IndexOfControl(edit), -1);
  EXPECT_EQ(page_->IndexOfTab(edit), -1);
  EXPECT_EQ(box->GetControl(0), edit);
  EXPECT_EQ(edit->GetParent(), box);
  EXPECT_TRUE(page_->ContainsControl(edit));
  EXPECT_EQ(box->GetParentContainer(), page_.get());
  EXPECT_EQ(page_->GetParentContainer(), nullptr);
  EXPECT_EQ(ErrorMessageOf<EListError>([&] { box->GetControl(1); }),
            "List index out of bounds (1)");

  // The refusal comes before anything is changed, so the box keeps the page as its parent.
  EXPECT_EQ(ErrorMessageOf<EInvalidOperation>([&] { box->SetParent(box); }),
            "A control cannot have itself as its parent");
  EXPECT_EQ(box->GetParent(), page_.get());

  // Taking the parent away removes the control from both lists without freeing it.
  edit->SetParent(nullptr);
  EXPECT_EQ(box->GetControlCount(), 0);
  EXPECT_EQ(box->IndexOfTab(edit), -1);
  EXPECT_FALSE(box->ContainsControl(edit));
}

// A control is shown only if its own flag and its parent controls allow it. SetVisible compares
// the new value with this combined result, not with the own flag, and that explains the last
// steps: hiding a control that is already hidden by its box leaves its flag true.
TEST_F(WebContainerTest, EffectiveVisibilityFollowsTheParentControls) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* edit = page_->Create<TTestEdit>("Edit");
  edit->SetParent(box);

  edit->SetVisible(false);  // visible container: the own flag goes
  EXPECT_FALSE(edit->GetVisible());
  EXPECT_FALSE(edit->CanReadValues());
  edit->SetVisible(true);

  box->SetVisible(false);
  EXPECT_FALSE(edit->GetVisible());
  edit->SetVisible(true);  // the container stays hidden, and so does the control
  EXPECT_FALSE(edit->GetVisible());
  edit->SetVisible(false);  // equals the effective visibility: the own flag stays true
  box->SetVisible(true);
  EXPECT_TRUE(edit->GetVisible());  // shown again with its container

  EXPECT_TRUE(edit->CanReadValues());
  edit->SetEnabled(false);
  // Values are read only from a control that is both visible and enabled.
  EXPECT_FALSE(edit->CanReadValues());
}

// Each container asks its parent until one has a layout of its own. Outer set to flow therefore
// changes Inner as well, until Inner gets grid for itself.
TEST_F(WebContainerTest, LayoutIsInheritedUpToThePagesPositioning) {
  page_->positioning = cxptAbsolute;
  auto* outer = page_->Add<TcxWebContainerControl>("Outer");
  auto* inner = page_->Create<TcxWebContainerControl>("Inner");
  inner->SetParent(outer);
  EXPECT_EQ(page_->GetLayout(), wclAbsolute);
  EXPECT_EQ(inner->GetLayout(), wclAbsolute);
  outer->SetLayout(wclFlow);
  EXPECT_EQ(inner->GetLayout(), wclFlow);
  inner->SetLayout(wclGrid);
  EXPECT_EQ(inner->GetLayout(), wclGrid);
  page_->SetLayout(wclFlow);  // a page's own layout is its positioning type
  EXPECT_EQ(page_->GetLayout(), wclAbsolute);

  auto* loose = page_->Create<TcxWebContainerControl>("Loose");
  // Without a parent there is nobody to ask, and the inheritable value itself is returned.
  EXPECT_EQ(loose->GetLayout(), wclInheritable);
}

TEST_F(WebContainerTest, ZIndexAddsUpThroughParentControls) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* edit = page_->Create<TTestEdit>("Edit");
  edit->SetParent(box);
  box->SetZIndex(5);
  edit->SetZIndex(2);
  // The sum is 2 of its own plus 5 from the box.
  EXPECT_EQ(edit->GetAbsoluteZIndex(), 7);
  EXPECT_EQ(box->GetAbsoluteZIndex(), 5);  // the page is no control
}

TEST_F(WebContainerTest, UpdateControlPositionsResolvesOverlapsOnGridPagesOnly) {
  auto* a = page_->Add<TTestEdit>("A");
  auto* b = page_->Add<TTestEdit>("B");
  // The arguments are left, top, height and width, while a rectangle is left, top, right and
  // bottom. So 0, 0, 20, 100 becomes the rectangle 0, 0, 100, 20.
  a->SetBounds(0, 0, 20, 100);
  b->SetBounds(0, 0, 20, 100);

  page_->positioning = cxptAbsolute;
  b->UpdateParentPositions();
  EXPECT_EQ(b->GetBoundsRect(), (TRect{0, 0, 100, 20}));

  page_->positioning = cxptGrid;
  // Both edits cover the same area. A keeps its place and B moves down by A's height of 20.
  b->UpdateParentPositions();
  EXPECT_EQ(a->GetBoundsRect(), (TRect{0, 0, 100, 20}));
  EXPECT_EQ(b->GetBoundsRect(), (TRect{0, 20, 100, 40}));

  // A container finds the page above it.
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* c = page_->Create<TTestEdit>("C");
  auto* d = page_->Create<TTestEdit>("D");
  c->SetParent(box);
  d->SetParent(box);
  c->SetBounds(0, 0, 20, 100);
  // D starts at left 90 and top 10, inside C, which reaches to 100 and 20. It is pushed right by
  // 10 to start where C ends, and its top stays at 10.
  d->SetBounds(90, 10, 20, 100);
  box->UpdateControlPositions();
  EXPECT_EQ(d->GetBoundsRect(), (TRect{100, 10, 200, 30}));
}

TEST_F(WebContainerTest, ContainerBoundsMakeChildrenReapplyTheirConstraints) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* edit = page_->Create<TTestEdit>("Edit");
  edit->SetParent(box);
  edit->SetBounds(1, 2, 20, 200);
  edit->maxWidth = 100;
  EXPECT_EQ(edit->Width(), 200);  // a changed limit takes effect only when bounds are set
  // Moving the box makes its children set their bounds again, and that applies the new limit. The
  // width drops from 200 to 100 while the position 1, 2 and the height 20 stay, so the right edge
  // is 101.
  box->SetLeft(5);
  EXPECT_EQ(edit->Width(), 100);
  EXPECT_EQ(edit->GetBoundsRect(), (TRect{1, 2, 101, 22}));
}

TEST_F(WebContainerTest, FreeingAContainerFreesTheChildrenItStillLists) {
  auto* box = page_->Add<TcxWebContainerControl>("Box");
  auto* kept = page_->Add<TTestEdit>("Kept");
  // The page owns these edits and the box only lists them, so the page counts four components.
  // Freeing the box must take them along, which leaves Kept as the only one.
  for (const char* name : {"E1", "E2"}) page_->Create<TTestEdit>(name)->SetParent(box);
  EXPECT_EQ(page_->ComponentCount(), 4);
  box->Free();
  EXPECT_EQ(page_->ComponentCount(), 1);
  EXPECT_EQ(page_->Components(0), kept);
  EXPECT_EQ(TabList(*page_), (std::vector<TComponent*>{kept}));

  kept->Free();  // a freed control leaves its parent's lists
  EXPECT_EQ(page_->GetControlCount(), 0);
  EXPECT_TRUE(TabList(*page_).empty());
}

// The list is passed by pointer and copied, so the local vector may end before the page does. A
// null pointer leaves the order as it was instead of emptying it.
TEST_F(WebContainerTest, SetTabListCopiesAndIgnoresNone) {
  auto* a = page_->Add<TTestEdit>("A");
  auto* b = page_->Add<TTestEdit>("B");
  std::vector<TComponent*> reversed{b, a};
  page_->SetTabList(&reversed);
  EXPECT_EQ(a->TabOrder(), 1);
  page_->SetTabList(nullptr);
  EXPECT_EQ(TabList(*page_), reversed);
}

// Rendering a container is split in two so that the children can be written in between.
// OnBeforeRender belongs to the first half and OnAfterRender to the second.
TEST_F(WebContainerTest, RenderBeginAndEndSurroundTheChildrenWithTheRenderEvents) {
  auto* frame = page_->Add<TFrame>("Frame");
  std::string events;
  frame->SetOnBeforeRender([&](TObject*) { events += "before;"; });
  frame->SetOnAfterRender([&](TObject*) { events += "after;"; });
  TcxHTMLTextBuilder builder(nullptr);
  frame->RenderBegin(builder);
  EXPECT_EQ(events, "before;");
  builder.WriteText("child", false, false);
  frame->RenderEnd(builder);
  EXPECT_EQ(events, "before;after;");
  EXPECT_EQ(builder.Text(), "<div id=\"Frame\">child</div>");
}

TEST_F(WebContainerTest, TheDesignerHearsOnlyOfRealChanges) {
  auto* edit = page_->Add<TTestEdit>("Edit");
  CountingNotify notify;
  edit->SetDesignerNotify(&notify);
  edit->SetBounds(1, 2, 3, 4);
  // Setting the bounds it already has is no change, so the count stays at one.
  edit->SetBoundsRect(edit->GetBoundsRect());
  EXPECT_EQ(notify.bounds, 1);
  // The page is already the parent, so only the step to null is reported.
  edit->SetParent(page_.get());
  edit->SetParent(nullptr);
  EXPECT_EQ(notify.parent, 1);
  edit->Changed();
  EXPECT_EQ(notify.changed, 1);
  // The counter is a local that ends before the fixture's page does. Detaching it keeps the edit
  // from calling a dead object when it is destroyed.
  edit->SetDesignerNotify(nullptr);
}

}  // namespace
}  // namespace qs::test
