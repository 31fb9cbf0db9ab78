/*
 * Exercises the item tree of a popup menu: building and reordering it, searching it, clicking its
 * items, destroying it, and reading and writing it as a design. Two structures run side by side
 * here: the page owns the items as components, while Parent and the child lists form the tree that
 * hangs below the menu's Items() root. Tests build a tree by creating an item on the page and then
 * inserting it under a parent, then check both structures after each change. Small helper classes
 * listen for destruction and for change notices. The design test drives the whole path from text
 * through binary to live components and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/intf/WebComponents.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

// Gives each test a fresh page with one empty menu on it. Items made through Create belong to the
// page, so a test that detaches an item does not have to free it.
class MenuItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_->SetName("It");
    menu_ = page_->Create<TcxWebPopupMenu>("PopupMenu1");
  }

  // A new item of the page, appended to the parent's children.
  TcxWebMenuItem* Add(TcxWebMenuItem* parent, const std::string& name) {
    // Creation alone makes the item a component of the page with no parent; it enters the menu's
    // tree only through InsertItem.
    auto* item = page_->Create<TcxWebMenuItem>(name);
    // The child count is the index one past the last child, so the new item lands at the end.
    parent->InsertItem(parent->GetChildCount(), item);
    return item;
  }

  // Returns the direct children's names in list order, so one comparison checks both membership
  // and order. Grandchildren are not included.
  static std::vector<std::string> Names(const TcxWebMenuItem& item) {
    std::vector<std::string> names;
    for (int i = 0; i < item.GetChildCount(); ++i) names.push_back(item.GetChildItem(i)->Name());
    return names;
  }

  // Owns the page, and through it the menu and the items, so the raw pointers used in the tests
  // stay valid until a test frees their object or the page goes.
  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
  TcxWebPopupMenu* menu_ = nullptr;
};

TEST_F(MenuItemTest, ANewItemHasTheInitialValuesOfItsProperties) {
  auto* item = page_->Create<TcxWebMenuItem>("Item");
  EXPECT_EQ(item->Align(), maLeft);
  EXPECT_EQ(item->Break(), mbNone);
  EXPECT_EQ(item->Caption(), "");
  EXPECT_EQ(item->DisabledImageIndex(), -1);
  EXPECT_TRUE(item->Enabled());
  EXPECT_TRUE(item->HiliteOver());
  EXPECT_EQ(item->HorizOffset(), 10);
  EXPECT_EQ(item->ImageIndex(), -1);
  EXPECT_EQ(item->SelectedImageIndex(), -1);
  EXPECT_EQ(item->SubMenuWidth(), 150);
  EXPECT_EQ(item->VertOffset(), 5);
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(item->Width(), 150);
  EXPECT_EQ(item->Parent(), nullptr);
  EXPECT_EQ(item->GetChildItem(0), nullptr);  // no child list yet
  EXPECT_EQ(item->GetPopupMenu(), nullptr);
  EXPECT_EQ(menu_->Width(), 150);
  EXPECT_EQ(menu_->ItemHeight(), 20);
  EXPECT_EQ(menu_->SeparatorColor(), 0);
  EXPECT_EQ(menu_->SeparatorWidth(), 1);
  EXPECT_EQ(menu_->ImagesBackgroundColor(), 0x00C0C0C0);
  // The root item belongs to the menu from the start, so tests can insert below Items() without
  // creating anything first.
  EXPECT_EQ(menu_->Items()->GetPopupMenu(), menu_);
  // The z-index is read through the menu's interface, so this line also checks that the menu can
  // be cast to IcxWebMenu.
  EXPECT_EQ(As<IcxWebMenu>(menu_)->GetZIndex(), 50000);
}

// Follows one list through each kind of change. A and C are appended, B goes in between at index
// 1, refused calls leave A, B, C as they were, and deleting A and then C leaves only B.
TEST_F(MenuItemTest, InsertDeleteAndRemoveKeepParentsAndOrder) {
  TcxWebMenuItem* root = menu_->Items();
  auto* a = Add(root, "A");
  auto* c = Add(root, "C");
  auto* b = page_->Create<TcxWebMenuItem>("B");
  root->InsertItem(1, b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(b->Parent(), root);
  EXPECT_EQ(b->GetIndex(), 1);
  EXPECT_EQ(b->GetPopupMenu(), menu_);

  // An item with a parent is not inserted a second time, elsewhere or here.
  auto* other = Add(a, "Other");
  // Other already hangs below A, so this call must change neither list; the same holds for B in
  // the next line, which stays with the root.
  root->InsertItem(0, other);
  a->InsertItem(0, b);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(other->Parent(), a);

  // The list holds three items, so -1 and 3 are the nearest indexes outside the range 0 to 2. Both
  // are ignored without an exception.
  root->DeleteItem(-1);
  root->DeleteItem(3);
  EXPECT_EQ(root->GetChildCount(), 3);
  root->DeleteItem(0);
  // DeleteItem only detaches: the item object lives on as a component of the page, which is why it
  // can still be asked for its parent and index.
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->GetIndex(), -1);
  root->RemoveItem(other);  // not a child of the root
  root->RemoveItem(c);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"B"}));
  EXPECT_EQ(root->IndexOfItem(c), -1);
  // With one child left, index 5 is beyond the end. Unlike DeleteItem, InsertItem throws here, and
  // the item must come out of the failed call without a parent, or it would claim a place in a
  // list that does not hold it.
  EXPECT_THROW(root->InsertItem(5, c), EListError);
  EXPECT_EQ(c->Parent(), nullptr);
}

// A loop in the tree would make every climb to the menu and every search endless.
TEST_F(MenuItemTest, AnItemIsNeverPlacedBelowItself) {
  // The tree is root, File, Open, one below the other, so each of the attempts below would close a
  // loop of a different length.
  TcxWebMenuItem* root = menu_->Items();
  auto* file = Add(root, "File");
  auto* open = Add(file, "Open");
  auto* loose = page_->Create<TcxWebMenuItem>("Loose");

  loose->InsertItem(0, loose);
  EXPECT_EQ(loose->GetChildCount(), 0);
  EXPECT_EQ(loose->Parent(), nullptr);
  // The root item has no parent, yet it is above every item of its menu.
  open->InsertItem(0, root);
  EXPECT_EQ(open->GetChildCount(), 0);
  EXPECT_EQ(root->Parent(), nullptr);
  // Reading a design that names an item's own child as its parent.
  file->SetParentComponent(open);
  // The old parent is given up before the new one is refused, so File ends up detached with Open
  // still below it. Climbing from Open therefore stops at File and finds no menu, and a search
  // from the root no longer reaches Open.
  EXPECT_EQ(open->GetChildCount(), 0);
  EXPECT_EQ(file->Parent(), nullptr);
  EXPECT_EQ(open->GetPopupMenu(), nullptr);
  EXPECT_EQ(root->FindItem("Open"), nullptr);
}

TEST_F(MenuItemTest, SetIndexClampsToTheParentsList) {
  TcxWebMenuItem* root = menu_->Items();
  Add(root, "A");
  Add(root, "B");
  auto* c = Add(root, "C");
  // The list starts as A, B, C. Index -5 is raised to 0 and puts C first; 99 is lowered to the
  // last index, 2, and puts it back at the end; 1 lies in range and is taken as it is.
  c->SetIndex(-5);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"C", "A", "B"}));
  c->SetIndex(99);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "B", "C"}));
  c->SetIndex(1);
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "C", "B"}));
  auto* loose = page_->Create<TcxWebMenuItem>("Loose");
  loose->SetIndex(0);  // without a parent: nothing
  EXPECT_EQ(loose->GetIndex(), -1);
}

// The tree is File (holding Recent with Open, and Twin2), OpenLater and Twin. The near-equal names
// show that whole names are compared: the search for twin passes Twin2 below File first and must
// not stop there.
TEST_F(MenuItemTest, FindItemSearchesDescendantsDepthFirstIgnoringCase) {
  TcxWebMenuItem* root = menu_->Items();
  auto* file = Add(root, "File");
  auto* recent = Add(file, "Recent");
  auto* open = Add(recent, "Open");
  auto* later = Add(root, "OpenLater");
  auto* twin = Add(root, "Twin");
  auto* deepTwin = Add(file, "Twin2");
  EXPECT_EQ(root->FindItem("OPEN"), open);
  EXPECT_EQ(root->FindItem("openlater"), later);
  EXPECT_EQ(root->FindItem("twin"), twin);
  EXPECT_EQ(root->FindItem("TWIN2"), deepTwin);
  EXPECT_EQ(root->FindItem("Missing"), nullptr);
  EXPECT_EQ(recent->FindItem("Recent"), nullptr);  // the item itself is not compared
  // Invisible and disabled items are found all the same.
  open->SetVisible(false);
  open->SetEnabled(false);
  EXPECT_EQ(root->FindItem("Open"), open);
  // Hiding an item does not take it out of the tree, so the climb to the menu still works.
  EXPECT_EQ(open->GetPopupMenu(), menu_);
}

TEST_F(MenuItemTest, VisibleCountCountsOnlyVisibleChildren) {
  TcxWebMenuItem* root = menu_->Items();
  EXPECT_EQ(root->VisibleCount(), 0);
  Add(root, "A");
  Add(root, "B")->SetVisible(false);
  // A separator counts as a visible child. Of A, the hidden B and the separator C, two are
  // counted.
  auto* separator = Add(root, "C");
  separator->SetBreak(mbBreak);
  EXPECT_EQ(root->VisibleCount(), 2);
}

TEST_F(MenuItemTest, ClickRaisesOnClickWithTheItemAsSender) {
  auto* item = Add(menu_->Items(), "A");
  item->Click();  // unassigned: nothing
  std::vector<TObject*> senders;
  // The handler records each sender, so the comparison below proves both that the event came once
  // and that it carried the item itself.
  item->SetOnClick(TNotifyEvent([&](TObject* sender) { senders.push_back(sender); }));
  item->Click();
  EXPECT_EQ(senders, (std::vector<TObject*>{item}));
}

TEST_F(MenuItemTest, HTMLLinkAndTargetSetTheURL) {
  auto* item = Add(menu_->Items(), "A");
  const TClassInfo& cls = item->ClassType();
  // The two properties are set by name through the class information, and the values arrive in the
  // item's URL object, which holds the link. The design test further down uses the same names in
  // its text.
  cls.FindProperty("HTMLLink")->Set(item, std::string("next.html"));
  cls.FindProperty("Target")->Set(item, std::string("_top"));
  EXPECT_EQ(item->URL()->Href(), "next.html");
  EXPECT_EQ(item->URL()->Target(), "_top");
}

// Items leave the tree when destroyed, and a destroyed item or menu takes its subtree along.
TEST_F(MenuItemTest, DestroyingAnItemOrTheMenuDestroysItsSubtree) {
  TcxWebMenuItem* root = menu_->Items();
  auto* file = Add(root, "File");
  Add(file, "Open");
  Add(Add(file, "Recent"), "First");
  auto* edit = Add(root, "Edit");
  Add(edit, "Copy");

  // Freeing File has to take it out of the root's list as well as destroy what lies below it; a
  // pointer left in the list would dangle.
  file->Free();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"Edit"}));
  for (const char* gone : {"File", "Open", "Recent", "First"})
    EXPECT_EQ(page_->FindComponent(gone), nullptr) << gone;

  // Loose is on the same page but in no menu, so it must outlive the menu. That separates
  // destroying a subtree from destroying all of the page's items.
  auto* loose = page_->Create<TcxWebMenuItem>("Loose");
  menu_->Free();
  EXPECT_EQ(page_->FindComponent("Edit"), nullptr);
  EXPECT_EQ(page_->FindComponent("Copy"), nullptr);
  EXPECT_EQ(page_->FindComponent("Loose"), loose);
}

// Hears of every component it watches going.
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  // Asks the component to tell this watcher when it is destroyed; the answer arrives in
  // Notification.
  void Watch(TComponent* component) { component->FreeNotification(this); }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The name is stored as text because the component itself is about to disappear. A component
    // that reported its removal twice would appear twice in the list.
    if (operation == opRemove) gone.push_back(component->Name());
  }
  std::vector<std::string> gone;
};

// An item can be destroyed by the page that owns it or by the menu it hangs in, and whichever
// comes first must keep the other from freeing it again. The components are created as A, Menu, B,
// Loose. In that order Loose and B go before the menu, which then takes A along; with the menu
// moved to the end it goes first and takes both A and B.
TEST_F(MenuItemTest, APageGoingFreesItsMenuAndItemsOnceInEitherOrder) {
  for (bool menuFirst : {false, true}) {
    SCOPED_TRACE(menuFirst ? "menu destroyed first" : "items destroyed first");
    // The watcher is separate from the page and is created before it, so it is still there to be
    // notified while the page is destroyed.
    auto watcher = MakeOwnerless<TWatcher>();
    auto page = MakeOwnerless<TTestPage>();
    auto* a = page->Create<TcxWebMenuItem>("A");
    auto* menu = page->Create<TcxWebPopupMenu>("Menu");
    menu->Items()->InsertItem(0, a);
    auto* b = page->Create<TcxWebMenuItem>("B");
    b->SetParentComponent(a);
    auto* loose = page->Create<TcxWebMenuItem>("Loose");
    // The page destroys its components last first.
    if (menuFirst) menu->SetComponentIndex(page->ComponentCount() - 1);
    for (TComponent* c : {static_cast<TComponent*>(a), static_cast<TComponent*>(menu),
                          static_cast<TComponent*>(b), static_cast<TComponent*>(loose)})
      watcher->Watch(c);
    page.reset();
    std::vector<std::string> gone = watcher->gone;
    // The two passes destroy in different orders, so the names are sorted; only the set and the
    // absence of duplicates matter.
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{"A", "B", "Loose", "Menu"}));
  }
}

TEST_F(MenuItemTest, APopupMenuLivesOnlyOnAPageModule) {
  auto module = MakeOwnerless<TComponent>();
  try {
    module->Create<TcxWebPopupMenu>("Menu");
    FAIL() << "created on a plain component";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable insert this WebComponent on this module");
  }
  // The refused menu must not stay behind in the module's component list.
  EXPECT_EQ(module->ComponentCount(), 0);

  auto loose = MakeOwnerless<TcxWebPopupMenu>();
  EXPECT_THROW(module->InsertComponent(loose.get()), Exception);
  // The refusal happens before ownership changes, so the local pointer still owns the menu and can
  // hand it to a real page below.
  EXPECT_EQ(loose->Owner(), nullptr);
  EXPECT_EQ(module->ComponentCount(), 0);
  // Calling release gives up local ownership as the page takes over; keeping both would destroy
  // the menu twice. The count is 2 because the fixture's menu is already on the page.
  page_->InsertComponent(loose.release());
  EXPECT_EQ(page_->ComponentCount(), 2);
}

TEST_F(MenuItemTest, TheMenuRegistersItsOwnActionsRenderersAndScripts) {
  auto* open = Add(Add(menu_->Items(), "File"), "Open");
  int clicks = 0;
  open->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
  menu_->RegisterActions();
  // Action names and item names are both matched without regard to case, and an empty action name
  // also means a click. The unknown item is ignored, so three calls give two clicks.
  menu_->DoAction("click", TcxActionParameters{"open", 0});
  menu_->DoAction("", TcxActionParameters{"OPEN", 0});
  menu_->DoAction("CLICK", TcxActionParameters{"Nothing", 0});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(menu_->GetActionsHelper().Count(), 2);
  // One renderer, the menu's: no base renderer to fall back on.
  ASSERT_EQ(menu_->GetRenderHelper().Renderers().size(), 1u);
  EXPECT_EQ(menu_->GetRenderHelper().Renderers()[0]->ClassName(), "TcxWebPopupMenuRenderer");
}

// A menu under design: counts the change notices of its items.
class TDesignedMenu : public TcxWebPopupMenu, public IcxWebMenuDesignerNotify {
 public:
  using TcxWebPopupMenu::TcxWebPopupMenu;
  // Only counts, so a test can compare the number of notices before and after a change.
  void MenuChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(MenuItemTest, ChangesReachTheDesignerOfTheMenuAndOnlyRealOnes) {
  auto* menu = page_->Create<TDesignedMenu>("Designed");
  auto* item = Add(menu->Items(), "A");
  // Inserting A is itself a change and has already sent one notice.
  EXPECT_EQ(menu->changes, 1);
  struct Change {
    const char* what;
    std::function<void()> apply;
    int notices;
  };
  // The rows run in order on the same item and build on each other: the same caption is only the
  // same because the row before set it, and the removed child is the one inserted just above.
  // Moving a row changes its expected count. The last row adds the single notice of inserting B to
  // the three of its move.
  const std::vector<Change> changes = {
      {"caption", [&] { item->SetCaption("x"); }, 1},
      {"same caption", [&] { item->SetCaption("x"); }, 0},
      {"align", [&] { item->SetAlign(maRight); }, 1},
      {"break", [&] { item->SetBreak(mbBreak); }, 1},
      {"enabled", [&] { item->SetEnabled(false); }, 1},
      {"horizontal offset", [&] { item->SetHorizOffset(3); }, 1},
      {"status", [&] { item->SetStatus("s"); }, 1},
      {"vertical offset", [&] { item->SetVertOffset(3); }, 1},
      {"visible", [&] { item->SetVisible(false); }, 1},
      {"width", [&] { item->SetWidth(90); }, 1},
      {"sub-menu width", [&] { item->SetSubMenuWidth(90); }, 0},
      {"image index", [&] { item->SetImageIndex(2); }, 0},
      {"child inserted", [&] { Add(item, "Child"); }, 1},
      {"child removed", [&] { item->RemoveItem(item->GetChildItem(0)); }, 2},
      {"moved", [&] { Add(menu->Items(), "B")->SetIndex(0); }, 1 + 3},
  };
  for (const Change& change : changes) {
    // The counter runs on through the whole table, so each row is judged by its difference and not
    // by the total.
    const int before = menu->changes;
    change.apply();
    EXPECT_EQ(menu->changes - before, change.notices) << change.what;
  }
}

// A designed menu: its items are nested inside it, reading hooks them into the tree, and
// writing gives the same design again.
TEST_F(MenuItemTest, ADesignedMenuReadsItsNestedItemsAndWritesThemBack) {
  // The reader creates components from the class names in the design, so both classes have to be
  // registered before anything is read.
  RegisterClass(TcxWebPopupMenu::StaticClass());
  RegisterClass(TcxWebMenuItem::StaticClass());
  const std::string design = R"(object It: TTestPage
  object PopupMenu1: TcxWebPopupMenu
    Width = 200
    object File: TcxWebMenuItem
      Caption = 'File'
      SubMenuWidth = 120
      object Open: TcxWebMenuItem
        Caption = 'Open'
        HTMLLink = 'open.html'
        Target = '_blank'
      end
      object Recent: TcxWebMenuItem
        object First: TcxWebMenuItem
          Break = mbBreak
        end
      end
    end
    object Edit: TcxWebMenuItem
      Enabled = False
    end
  end
end
)";
  auto page = MakeOwnerless<TTestPage>();
  // The reader works on the binary form, so the readable design is converted first.
  TStringStream in(ObjectTextToBinary(design));
  TReader(in).ReadRootComponent(page.get());
  auto* menu = As<TcxWebPopupMenu>(page->FindComponent("PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  TcxWebMenuItem* root = menu->Items();
  EXPECT_EQ(Names(*root), (std::vector<std::string>{"File", "Edit"}));
  TcxWebMenuItem* file = root->GetChildItem(0);
  EXPECT_EQ(Names(*file), (std::vector<std::string>{"Open", "Recent"}));
  TcxWebMenuItem* open = file->GetChildItem(0);
  EXPECT_EQ(open->URL()->Href(), "open.html");
  EXPECT_EQ(open->URL()->Target(), "_blank");
  EXPECT_EQ(file->GetChildItem(1)->GetChildItem(0)->Break(), mbBreak);
  EXPECT_FALSE(root->GetChildItem(1)->Enabled());
  // Items are the page's components; the tree is the menu's.
  EXPECT_EQ(open->Owner(), page.get());
  // For a top-level item the parent component is the menu and not the hidden root item. The root
  // reports none, which matches the design, where File stands directly inside PopupMenu1.
  EXPECT_EQ(file->GetParentComponent(), menu);
  EXPECT_EQ(open->GetParentComponent(), file);
  EXPECT_EQ(root->GetParentComponent(), nullptr);
  // Loading gave the top-level items the menu's width.
  EXPECT_EQ(file->Width(), 200);
  EXPECT_EQ(root->GetChildItem(1)->Width(), 200);
  // Open is nested one level deeper, so it keeps the initial width of 150.
  EXPECT_EQ(open->Width(), 150);

  TMemoryStream out;
  TWriter(out).WriteRootComponent(page.get());
  const std::string text = ObjectBinaryToText(std::string(out.View()));
  EXPECT_NE(text.find("  object PopupMenu1: TcxWebPopupMenu\n"), std::string::npos) << text;
  // The leading blanks carry the check: 4 for File, 6 for Open and 8 for First show that the
  // nesting was written and not just the objects.
  EXPECT_NE(text.find("    object File: TcxWebMenuItem\n"), std::string::npos) << text;
  EXPECT_NE(text.find("      object Open: TcxWebMenuItem\n"), std::string::npos) << text;
  EXPECT_NE(text.find("        object First: TcxWebMenuItem\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    object Edit: TcxWebMenuItem\n"), std::string::npos) << text;
  // The link goes out as URL (the write-only shortcuts are never written); only Break has a
  // stored default.
  EXPECT_NE(text.find("URL.Href = 'open.html'"), std::string::npos) << text;
  EXPECT_EQ(text.find("HTMLLink"), std::string::npos) << text;
  EXPECT_EQ(text.find("Break = mbNone"), std::string::npos) << text;
  EXPECT_NE(text.find("Break = mbBreak"), std::string::npos) << text;
  // The root item is an internal part of the menu and must leave no trace in the design.
  EXPECT_EQ(text.find("Items"), std::string::npos) << text;

  auto copy = MakeOwnerless<TTestPage>();
  TStringStream again(std::string(out.View()));
  TReader(again).ReadRootComponent(copy.get());
  TMemoryStream second;
  TWriter(second).WriteRootComponent(copy.get());
  // Reading the written form and writing it again must give identical text, which catches a
  // property lost or changed on the way even if no line above looks for it.
  EXPECT_EQ(ObjectBinaryToText(std::string(second.View())), text);

  // Only loading gives the items the menu's width.
  menu->SetWidth(300);
  EXPECT_EQ(file->Width(), 200);
}

}  // namespace
}  // namespace qs::test
