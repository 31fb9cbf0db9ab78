// The image list: picture URLs and img elements, item names and copies, the users it tells of
// changes and forgets when they go, its design, and a button's glyph taken from it.
#include "framework/controls/WebImageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebButton.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

// Renders image items, and buttons that draw them, through the real HTML builder and compares the
// text exactly, so attribute order and spacing count as behaviour. The base fixture puts one empty
// list on a flow-positioned page; a derived fixture adds two pictures and a button whose glyph
// index picks the second. Items are changed through the list's collection, and the list passes
// those changes on to its registered users, whose lifetime it follows through free notifications.
// Tests that read designs or look classes up by name have to call InitializeControls first and
// FinalizeControls at the end.
std::string ImageHTML(const TcxWebImageItem& item) {
  TcxHTMLTextBuilder builder(&TcxWebBrowserIE::StaticClass());
  item.WriteImage(builder);
  builder.Finish();
  return builder.Text();
}

// Counts the changes a designer hears of.
class TCountingDesigner : public IcxWebDesignerControlNotify {
 public:
  void BoundsChanged() override {}
  void ParentChanged() override {}
  // Bounds and parent notifications are left out of the count, so the numbers below stand for
  // content changes alone.
  void Changed() override { ++changes; }
  int changes = 0;
};

// The page owns the list and the controls created on it, so the raw pointers kept by the fixture
// and the tests become invalid once the page goes.
class WebImageListTest : public ::testing::Test {
 protected:
  WebImageListTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
    list = page->Create<TcxWebImageList>("ImageList1");
  }
  // Appends to the fixture's list. The collection keeps the item, so the pointer is valid until
  // the item is deleted or the list is cleared.
  TcxWebImageItem* AddItem(const std::string& fileName, const std::string& hint = {}) {
    TcxWebImageItem* item = list->Images()->Add();
    item->SetFileName(fileName);
    item->SetHint(hint);
    return item;
  }
  // Takes a snapshot in list order, which lets one comparison check membership, order and the
  // absence of duplicates.
  std::vector<TComponent*> Users() const {
    std::vector<TComponent*> users;
    for (int i = 0; i < list->GetUserCount(); ++i) users.push_back(list->GetUser(i));
    return users;
  }

  // The member initializer runs before the constructor body, which already needs the page to name
  // it and to create the list on it.
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  TcxWebImageList* list = nullptr;
};

TEST_F(WebImageListTest, APictureIsServedFromImagesPathUnderItsFileNamePart) {
  // Says which component carries csDesigning: none, the image list itself or the page that owns
  // it.
  enum Designing { kRunTime, kListDesigned, kOwnerDesigned };
  struct Case {
    const char* imagesPath;
    const char* fileName;
    Designing designing;
    const char* url;
  };
  // The path is put in front without adding a separator, so "img" and "a.gif" give "imga.gif"
  // while "img/" gives "img/a.gif". An empty path counts as "/". The file name part starts after
  // the last backslash or drive colon, so "c:a.gif" is served as "/a.gif". In the two design cases
  // the full file name comes back unchanged, even with a path set.
  for (Case c : {Case{"img", "c:\\pics\\a.gif", kRunTime, "imga.gif"},
                 Case{"img/", "c:\\pics\\a.gif", kRunTime, "img/a.gif"},
                 Case{"", "c:\\pics\\a.gif", kRunTime, "/a.gif"},
                 Case{"", "c:a.gif", kRunTime, "/a.gif"}, Case{"", "a.gif", kRunTime, "/a.gif"},
                 Case{"img", "c:\\pics\\a.gif", kListDesigned, "c:\\pics\\a.gif"},
                 Case{"", "c:\\pics\\a.gif", kOwnerDesigned, "c:\\pics\\a.gif"}}) {
    // A new owner for each case keeps a design flag set by one case from reaching the next.
    auto owner = MakeOwnerless<TTestPage>();
    auto* images = owner->Create<TcxWebImageList>("ImageList1");
    images->SetImagesPath(c.imagesPath);
    TcxWebImageItem* item = images->Images()->Add();
    item->SetFileName(c.fileName);
    // Either flag alone is enough to switch to the design URL, so the cases set one at a time.
    if (c.designing == kListDesigned) images->SetStateFlag(csDesigning, true);
    if (c.designing == kOwnerDesigned) owner->SetStateFlag(csDesigning, true);
    EXPECT_EQ(item->GetURL(), c.url) << c.imagesPath << " " << c.fileName << " " << c.designing;
    // Asking the list by index must give the same URL as asking the item.
    EXPECT_EQ(images->ImageURL(0), c.url);
  }
}

TEST_F(WebImageListTest, TheImgElementCarriesEveryAttributeInOrderAndSizesOnlyAboveZero) {
  TcxWebImageItem* item = AddItem("c:\\pics\\ok.gif", "OK");
  item->SetBorderWidth(1);
  item->SetHorzSpace(2);
  item->SetVertSpace(3);
  item->SetWidth(16);
  item->SetHeight(15);
  // The hint supplies both alt and title, and the src holds the name part of the file behind the
  // default "/" path.
  EXPECT_EQ(ImageHTML(*item),
            "<img src=\"/ok.gif\" alt=\"OK\" title=\"OK\" border=\"1\" hspace=\"2\" vspace=\"3\" "
            "width=\"16\" height=\"15\" />");

  // Negative sizes are stored as 0, and a size of 0 leaves its attribute out, so width and height
  // both vanish here while the border and spacing attributes stay.
  item->SetWidth(-3);
  item->SetHeight(0);
  EXPECT_EQ(item->Width(), 0);
  EXPECT_EQ(
      ImageHTML(*item),
      "<img src=\"/ok.gif\" alt=\"OK\" title=\"OK\" border=\"1\" hspace=\"2\" vspace=\"3\" />");
  item->SetHeight(-1);
  EXPECT_EQ(item->Height(), 0);

  TcxHTMLTextBuilder builder(&TcxWebBrowserIE::StaticClass());
  // The list's own WriteImage must produce the same element as the item at that index. Finish
  // comes before the text is read, as in ImageHTML.
  list->WriteImage(builder, 0);
  builder.Finish();
  EXPECT_EQ(builder.Text(), ImageHTML(*item));
}

TEST_F(WebImageListTest, AnItemIsNamedByItsFileNamePart) {
  struct Case {
    const char* fileName;
    const char* displayName;
  };
  // The name drops the directory or the drive, and an item without a file name falls back to its
  // class name.
  for (Case c : {Case{"c:\\pics\\a.gif", "a.gif"}, Case{"d:b.gif", "b.gif"}, Case{"c.gif", "c.gif"},
                 Case{"", "TcxWebImageItem"}})
    EXPECT_EQ(AddItem(c.fileName)->DisplayName(), c.displayName) << c.fileName;
}

TEST_F(WebImageListTest, AssigningCopiesEveryPropertyAndOnlyFromAnImageItem) {
  TcxWebImageItem* source = AddItem("c:\\a.gif", "A");
  source->SetBorderWidth(1);
  source->SetHeight(2);
  source->SetHorzSpace(3);
  source->SetVertSpace(4);
  source->SetWidth(5);
  TcxWebImageItem* copy = list->Images()->Add();
  copy->Assign(source);
  EXPECT_EQ(ImageHTML(*copy), ImageHTML(*source));
  // The file name needs its own check because the HTML shows just "/a.gif" and would hide a lost
  // directory.
  EXPECT_EQ(copy->FileName(), "c:\\a.gif");
  EXPECT_EQ(copy->Height(), 2);

  auto other = MakeOwnerless<TTestPage>();
  // A page is a valid object but not an image item, so Assign raises a conversion error instead of
  // copying nothing.
  EXPECT_THROW(copy->Assign(other.get()), EConvertError);

  // Setting a list's Images copies the items into its own collection.
  auto* second = page->Create<TcxWebImageList>("ImageList2");
  // The list holds two items by now, the source and its copy. Both are copied, the collections
  // stay separate, and the new items name the second list as theirs.
  second->SetImages(list->Images());
  ASSERT_EQ(second->ImageCount(), 2);
  EXPECT_NE(second->Images(), list->Images());
  EXPECT_EQ(second->Images()->Items(1)->ImageList(), second);
  EXPECT_EQ(ImageHTML(*second->Images()->Items(0)), ImageHTML(*source));
}

TEST_F(WebImageListTest, IndexesAreValidFromZeroToTheLastItem) {
  // In an empty list even index 0 is invalid, so callers can test an index without looking at the
  // count first.
  EXPECT_FALSE(list->IsValidIndex(0));
  AddItem("a.gif");
  AddItem("b.gif");
  for (int index : {-1, 2}) EXPECT_FALSE(list->IsValidIndex(index)) << index;
  for (int index : {0, 1}) EXPECT_TRUE(list->IsValidIndex(index)) << index;
  EXPECT_EQ(list->ImageCount(), 2);
}

TEST_F(WebImageListTest, UsersAreListedOnceAndDroppedWhenTheyGo) {
  auto* b1 = page->Add<TcxWebButton>("B1");
  auto* b2 = page->Add<TcxWebButton>("B2");
  list->AddUser(b1);
  list->AddUser(b2);
  // Adding a user again neither duplicates it nor moves it, so the single RemoveUser below is
  // enough to take it off.
  list->AddUser(b1);
  EXPECT_EQ(Users(), (std::vector<TComponent*>{b1, b2}));
  list->RemoveUser(b1);
  EXPECT_EQ(Users(), (std::vector<TComponent*>{b2}));

  // A user that is freed without unregistering leaves the list all the same.
  auto* plain = page->Create<TTestLabel>("Plain");
  list->AddUser(plain);
  plain->Free();
  EXPECT_EQ(Users(), (std::vector<TComponent*>{b2}));
  // One user is left, so index 1 is just past the end and raises a list error.
  EXPECT_THROW(list->GetUser(1), EListError);
}

TEST_F(WebImageListTest, UsersOnAnotherModuleAreDroppedAndForgetTheListWhenItGoes) {
  // The list and its users live on different owners, so only free notifications connect them.
  auto module = MakeOwnerless<TTestPage>();
  auto* shared = module->Create<TcxWebImageList>("Shared");
  auto* button = page->Add<TcxWebButton>("B1");
  auto* other = page->Add<TcxWebButton>("B2");
  button->SetImages(shared);
  other->SetImages(shared);
  // SetImages has already registered the button, so this call adds nothing and the count is 2, not
  // 3.
  shared->AddUser(button);
  EXPECT_EQ(shared->GetUserCount(), 2);
  other->Free();
  ASSERT_EQ(shared->GetUserCount(), 1);
  EXPECT_EQ(shared->GetUser(0), button);

  // A label has no Images property to unregister through, so its removal rests on the list hearing
  // that the component was freed.
  auto* plain = page->Create<TTestLabel>("Plain");
  shared->AddUser(plain);
  plain->Free();
  EXPECT_EQ(shared->GetUserCount(), 1);

  // Taking the list away from a button also unregisters the button. It is attached again so that
  // the next step can destroy the list while it is in use.
  button->SetImages(nullptr);
  EXPECT_EQ(shared->GetUserCount(), 0);
  button->SetImages(shared);
  // Destroying the module destroys the shared list, and the button must clear its reference or it
  // would keep a dangling pointer.
  module.reset();
  EXPECT_EQ(button->Images(), nullptr);
}

TEST_F(WebImageListTest, ChangesReachTheDesignersOfTheUserControls) {
  TCountingDesigner designer;
  auto* button = page->Add<TcxWebButton>("B1");
  button->SetDesignerNotify(&designer);
  auto* plain = page->Create<TComponent>("NotAControl");
  list->AddUser(plain);  // offers no control interface and is passed over
  button->SetImages(list);

  TcxWebImageItem* item = AddItem("a.gif");
  // AddItem adds an item and then sets two properties, so the number of notifications is taken as
  // a baseline instead of being fixed. The checks below count from it.
  const int afterAdding = designer.changes;
  EXPECT_GE(afterAdding, 1);
  item->SetFileName("a.gif");
  EXPECT_EQ(designer.changes, afterAdding) << "the same file name changes nothing";
  item->SetFileName("b.gif");
  EXPECT_EQ(designer.changes, afterAdding + 1);
  // The first call changes the path and notifies once. The second sets the same path and adds
  // nothing, so the total grows from 1 to 2.
  list->SetImagesPath("img/");
  list->SetImagesPath("img/");
  EXPECT_EQ(designer.changes, afterAdding + 2);
  list->Images()->Delete(0);
  EXPECT_EQ(designer.changes, afterAdding + 3);

  // An owner that is being torn down marks the list first; from then on it tells no one.
  list->Destroying();
  // Adding, renaming and changing the path would each have notified before. The count stays at
  // baseline plus 3.
  AddItem("c.gif")->SetFileName("d.gif");
  list->SetImagesPath("other/");
  EXPECT_EQ(designer.changes, afterAdding + 3);
  button->SetDesignerNotify(nullptr);  // the designer goes before the page
}

// The button stands before the image list, so its Images reference names a component that has not
// been read yet and must be resolved later. The first item leaves out border, spacing and sizes to
// show their defaults, while the second sets them all.
constexpr const char* kDesign = R"(object It: TTestPage
  object B1: TcxWebButton
    Caption = 'Go'
    GlyphIndex = 1
    Images = ImageList1
  end
  object ImageList1: TcxWebImageList
    Images = <
      item
        FileName = 'c:\pics\first.gif'
        Hint = 'First'
      end
      item
        BorderWidth = 1
        FileName = 'c:\pics\second.gif'
        Hint = 'Second'
        Height = 12
        HorzSpace = 2
        VertSpace = 3
        Width = 16
      end>
    ImagesPath = 'img/'
  end
end
)";

TEST_F(WebImageListTest, ADesignCarriesTheItemsAndTheButtonsReferenceToTheList) {
  // Reading creates components from the class names in the design, so the classes have to be
  // registered before the first read.
  InitializeControls();
  // Reads a binary design into a new page. The stream can go when the lambda returns, since the
  // page holds the finished components.
  auto read = [](const std::string& binary) {
    auto copy = MakeOwnerless<TTestPage>();
    TStringStream stream(binary);
    TReader(stream).ReadRootComponent(copy.get());
    return copy;
  };
  // Runs on the page read from the text and again on the page read from the written copy. A failed
  // ASSERT leaves just this lambda, so the test itself goes on.
  auto check = [](TTestPage& design) {
    auto* images = As<TcxWebImageList>(design.FindComponent("ImageList1"));
    auto* button = As<TcxWebButton>(design.FindComponent("B1"));
    ASSERT_TRUE(images && button);
    EXPECT_EQ(images->ImagesPath(), "img/");
    ASSERT_EQ(images->ImageCount(), 2);
    EXPECT_EQ(ImageHTML(*images->Images()->Items(0)),
              "<img src=\"img/first.gif\" alt=\"First\" title=\"First\" border=\"0\" "
              "hspace=\"0\" vspace=\"0\" />");
    EXPECT_EQ(ImageHTML(*images->Images()->Items(1)),
              "<img src=\"img/second.gif\" alt=\"Second\" title=\"Second\" border=\"1\" "
              "hspace=\"2\" vspace=\"3\" width=\"16\" height=\"12\" />");
    EXPECT_EQ(button->Images(), images);
    // Resolving the reference must also register the button as a user, and exactly once.
    ASSERT_EQ(images->GetUserCount(), 1);
    EXPECT_EQ(images->GetUser(0), button);
  };
  auto design = read(ObjectTextToBinary(kDesign));
  check(*design);

  // Writes the loaded page and reads it back, so a property lost or altered in writing shows up in
  // the second check.
  TMemoryStream written;
  TWriter(written).WriteRootComponent(design.get());
  const std::string text = ObjectBinaryToText(std::string(written.View()));
  // The searched text runs from "item" to "end", so any further property written for the first
  // item would break the match.
  EXPECT_NE(text.find("      item\n        FileName = 'c:\\pics\\first.gif'\n"
                      "        Hint = 'First'\n      end\n"),
            std::string::npos)
      << "zero spacing and sizes are left out: " << text;
  check(*read(std::string(written.View())));
  FinalizeControls();
}

TEST_F(WebImageListTest, DesignsNameTheListAndItsItemByClass) {
  InitializeControls();
  EXPECT_EQ(GetClass("TcxWebImageList"), &TcxWebImageList::StaticClass());
  EXPECT_EQ(GetClass("TcxWebImageItem"), &TcxWebImageItem::StaticClass());
  FinalizeControls();
  // Finalizing takes the class out of the registry again, so one test's registration does not
  // carry over to the next.
  EXPECT_EQ(GetClass("TcxWebImageList"), nullptr);
}

// A button with the list: the glyph's img comes from the item, with align="absmiddle".
class ButtonGlyphTest : public WebImageListTest {
 protected:
  // The button uses index 1, so taking the first item by mistake would show in the HTML. The
  // second item has a width but no height, which leaves height out of the expected img.
  ButtonGlyphTest() {
    AddItem("c:\\pics\\first.gif", "First");
    TcxWebImageItem* second = AddItem("c:\\pics\\ok.gif", "OK");
    second->SetWidth(16);
    list->SetImagesPath("img/");
    button = page->Add<TcxWebButton>("G1");
    button->SetCaption("Go");
    button->SetImages(list);
    button->SetGlyphIndex(1);
  }
  TcxWebButton* button = nullptr;
};

// The opening tag is the same wherever the glyph stands, and also when there is none, so the
// expected texts are built from it.
constexpr const char* kButtonStart =
    "<button name=\"G1\" tabindex=\"1\" onblur=\"__onElementBlur(event)\" "
    "onfocus=\"__onElementFocus(event)\" style=\"height:25; width:100; \">\r\n";
// The item's usual img element, with align added as the last attribute before the tag closes.
constexpr const char* kGlyph =
    "<img src=\"img/ok.gif\" alt=\"OK\" title=\"OK\" border=\"0\" hspace=\"0\" vspace=\"0\" "
    "width=\"16\" align=\"absmiddle\" />";

TEST_F(ButtonGlyphTest, APushButtonWritesTheGlyphBeforeOrAfterItsText) {
  // A glyph before the text follows the opening line directly and shares its line with the
  // caption. After the text it stands on the next line, right in front of the closing tag.
  EXPECT_EQ(RenderHTML(*button, &TcxWebBrowserIE::StaticClass()),
            std::string(kButtonStart) + kGlyph + "  &nbsp;Go&nbsp;\r\n</button>\r\n");
  button->SetGlyphPosition(gpAfterText);
  EXPECT_EQ(RenderHTML(*button, &TcxWebBrowserIE::StaticClass()),
            std::string(kButtonStart) + "  &nbsp;Go&nbsp;\r\n" + kGlyph + "</button>\r\n");
}

TEST_F(ButtonGlyphTest, AnImageButtonTakesItsSourceFromTheItemAndItsAltFromItsName) {
  button->SetButtonType(btImage);
  // Just the URL is taken from the item: the alt is the control's name "G1" rather than the hint
  // "OK", and the item's width of 16 is not written.
  EXPECT_EQ(RenderHTML(*button, &TcxWebBrowserIE::StaticClass()),
            "<input name=\"G1\" type=\"image\" value=\"Go\" tabindex=\"1\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:25; width:100; \" src=\"img/ok.gif\" alt=\"G1\" />\r\n");
}

TEST_F(ButtonGlyphTest, AnIndexOutsideTheListWritesNoGlyph) {
  for (TcxWebButtonTypes type : {btButton, btImage}) {
    button->SetButtonType(type);
    // With two items, -1 and 2 are the nearest indexes outside the range. The src= check matters
    // for the image type, which takes the URL without an img element.
    for (int index : {-1, 2}) {
      button->SetGlyphIndex(index);
      const std::string html = RenderHTML(*button, &TcxWebBrowserIE::StaticClass());
      EXPECT_EQ(html.find("img"), std::string::npos) << index << html;
      EXPECT_EQ(html.find("src="), std::string::npos) << index << html;
    }
  }
  // With the list emptied but still attached, even index 0 is out of range. The type is set back
  // because the loop ended on btImage.
  list->Images()->Clear();
  button->SetButtonType(btButton);
  button->SetGlyphIndex(0);
  EXPECT_EQ(RenderHTML(*button, &TcxWebBrowserIE::StaticClass()),
            std::string(kButtonStart) + "  &nbsp;Go&nbsp;\r\n</button>\r\n");
}

}  // namespace
}  // namespace qs::test
