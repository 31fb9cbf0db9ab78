/*
 * Checks what a popup menu writes into a page: the hidden layers placed before the form, and the
 * script that builds the matching object tree in the browser. Both outputs use the same element
 * ids, made of the menu's name and the item's name, so a change to one usually has to be followed
 * in the other. The fixture sets up a menu, renders either part for Internet Explorer or Netscape
 * 4, and the tests compare the whole text or search it for pieces. Other tests cover pictures and
 * styles, links and posted clicks, the script files, and the event names. A fake image list and a
 * shorthand for spacer images keep the expected texts readable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/CustomEvents.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleController.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleShading.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/controls/WebPopupMenuRenderer.h"
#include "framework/intf/WebImageList.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/Fonts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/StringList.h"

namespace qs::test {
namespace {

// An image list of Count pictures named /pic<index>.gif, recording its users.
class TTestImageList : public TComponent, public IcxWebImageList {
 public:
  using TComponent::TComponent;
  // Can be changed by a test, so that an index that was valid falls outside the list without
  // replacing the list.
  int count = 3;
  std::vector<TComponent*> users;
  int ImageCount() const override { return count; }
  std::string ImageURL(int index) const override { return "/pic" + std::to_string(index) + ".gif"; }
  // Writes nothing, because the tests recognise a picture by the address from ImageURL.
  void WriteImage(TcxHTMLTextBuilder&, int) const override {}
  // Adds without looking for an earlier entry, so a menu that registered twice would show up twice
  // in the list.
  void AddUser(TComponent* user) override { users.push_back(user); }
  void RemoveUser(TComponent* user) override { std::erase(users, user); }
};

// The expected text with its shorthands written out: [spacer W H] and [spacer W H id="X"] are
// the transparent spacer, [arrow] the sub-menu arrow; lines end with CR LF.
std::string Expand(std::string text) {
  std::string out;
  // The loop header does not advance; each branch moves past the piece it has handled. The text is
  // copied once from left to right and inserted images are not scanned again.
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 8, "[spacer ") == 0) {
      size_t end = text.find(']', i);
      // For [spacer 1 1 id="X"] the part after the 8 characters of the opening is 1 1 id="X". The
      // blanks at positions 1 and 3 split it into the width 1, the height 1 and the extra
      // attribute.
      std::string args = text.substr(i + 8, end - i - 8);
      size_t first = args.find(' ');
      size_t second = args.find(' ', first + 1);
      std::string width = args.substr(0, first);
      // Without a second blank the height runs to the end of the arguments; otherwise it ends just
      // before that blank.
      std::string height = args.substr(
          first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
      // The extra part gets a leading blank of its own, so a spacer without one leaves no double
      // blank in the tag.
      std::string extra = second == std::string::npos ? "" : " " + args.substr(second + 1);
      out += "<img src=\"/Loomwork%20Framework/Images/1x1.gif\" width=\"" + width + "\" height=\"" +
             height + "\" alt=\"\" border=\"0\"" + extra + " />";
      i = end + 1;
    } else if (text.compare(i, 7, "[arrow]") == 0) {
      out += "<img src=\"/Loomwork%20Framework/Images/mtoright.gif\" />";
      i += 7;
    } else if (text[i] == '\n') {
      // Raw strings hold bare newlines, while the builder ends its lines with CR LF.
      out += "\r\n";
      ++i;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Splits at CR LF. An empty text gives no lines, and a final line end does not produce an empty
// last entry, so line counts in the tests match what the script really contains. A last line
// without a line end is still kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TcxWebBrowserClass IE() {
  return &TcxWebBrowserIE::StaticClass();
}

TcxWebBrowserClass NS4() {
  return &TcxWebBrowserNS4::StaticClass();
}

// Sets up a page named It with a menu named M, so the element ids in the expected texts begin with
// M_MenuItem_. Tests build items and styles with the helpers and then render; each render uses a
// new builder, so the same menu can be written again after a change.
class PopupMenuRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_->SetName("It");
    menu_ = page_->Create<TcxWebPopupMenu>("M");
  }
  // A new item of the page captioned with its name, appended to the parent's children.
  TcxWebMenuItem* Add(TcxWebMenuItem* parent, const std::string& name) {
    auto* item = page_->Create<TcxWebMenuItem>(name);
    item->SetCaption(name);
    parent->InsertItem(parent->GetChildCount(), item);
    return item;
  }
  // The small menu: File (holding Open) and Edit.
  void AddSmallMenu() {
    // Add returns the new item, so the inner call creates File and the outer one puts Open below
    // it.
    Add(Add(menu_->Items(), "File"), "Open");
    Add(menu_->Items(), "Edit");
  }
  TcxWebStyleItem* Style(const std::string& name) {
    // All style items of a test share one controller, which is created at the first request; tests
    // without styles have none on their page.
    if (controller_ == nullptr) controller_ = page_->Create<TcxWebStyleController>("Styles");
    auto* item = page_->Create<TcxWebStyleItem>(name);
    item->SetStyleController(controller_);
    return item;
  }
  std::string BeforeForm(TcxWebBrowserClass browser = IE()) {
    TcxHTMLTextBuilder builder(browser);
    // Writes the menu's layers, the part of its output that stands before the form.
    menu_->WriteBeforeForm(builder);
    builder.Finish();
    return builder.Text();
  }
  std::vector<std::string> Script(TcxWebBrowserClass browser = IE()) {
    TcxHTMLTextBuilder builder(browser);
    // Writes the part that builds the menu's object tree in the browser, returned line by line so
    // a test can check positions.
    menu_->WriteScripts(builder);
    builder.Finish();
    return SplitLines(builder.Text());
  }
  // The text from the element with that id up to the line that closes it (same indent).
  static std::string Block(const std::string& html, const std::string& id) {
    size_t at = html.find("id=\"" + id + "\"");
    // A readable marker is returned for a missing element, so the failing comparison shows which
    // id was not found.
    if (at == std::string::npos) return "(no element " + id + ")";
    // Goes back from the id to the start of its line, or to the start of the text if the id is on
    // the first line.
    size_t lineStart = html.rfind("\r\n", at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
    size_t tag = html.find('<', lineStart);
    // The indent and the tag name together identify the closing line. Nested elements of the same
    // name are indented further, so their closing tags do not end the block early.
    std::string indent = html.substr(lineStart, tag - lineStart);
    std::string name = html.substr(tag + 1, html.find_first_of(" >", tag) - tag - 1);
    size_t end = html.find("\r\n" + indent + "</" + name + ">", at);
    // The closing tag itself is left out of the result, so expected blocks end with the last line
    // inside the element.
    return html.substr(lineStart, end - lineStart);
  }

  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
  TcxWebPopupMenu* menu_ = nullptr;
  TcxWebStyleController* controller_ = nullptr;
};

// AddItem makes the new item the current object and menu.parent goes back up, so the calls must
// balance: the last three lines leave Open, File and the main item. Open's offset of 120 is the
// SubMenuWidth of File, and the alternative offset is the negative of the item's own sub-menu
// width plus 2, which gives -122 for File and -152 for Open.
TEST_F(PopupMenuRenderTest, TheScriptBuildsTheClientObjectTreeLineByLine) {
  menu_->SetName("PopupMenu1");
  auto* file = page_->Create<TcxWebMenuItem>("File");
  file->SetSubMenuWidth(120);
  menu_->Items()->InsertItem(0, file);
  file->InsertItem(0, page_->Create<TcxWebMenuItem>("Open"));
  EXPECT_EQ(Script(), (std::vector<std::string>{
                          "var menu = CreateMainMenu();",
                          "menu.id = \"PopupMenu1\";",
                          "menu.horizontal = 0;",
                          "menu.width = 150;",
                          "menu.itemHeight = 20;",
                          "menu = menu.AddItem('PopupMenu1_MenuItem_Main');",
                          "menu.width = 150;",
                          "menu.offset.FromString('0;0');",
                          "menu.altOffset.FromString('0;0');",
                          "menu = menu.AddItem('PopupMenu1_MenuItem_File');",
                          "menu.width = 120;",
                          "menu.borderWidth = 1;",
                          "menu.offset.FromString('150;-1');",
                          "menu.altOffset.FromString('-122;-1');",
                          "menu = menu.AddItem('PopupMenu1_MenuItem_Open');",
                          "menu.width = 150;",
                          "menu.borderWidth = 1;",
                          "menu.offset.FromString('120;-1');",
                          "menu.altOffset.FromString('-152;-1');",
                          "menu = menu.parent;",
                          "menu = menu.parent;",
                          "menu = menu.parent;",
                      }));
}

TEST_F(PopupMenuRenderTest, TheScriptTakesTheMenusWidthItemHeightAndTopLevelWidths) {
  AddSmallMenu();
  menu_->SetWidth(180);
  menu_->SetItemHeight(24);
  menu_->Items()->GetChildItem(1)->SetWidth(170);
  const std::vector<std::string> lines = Script();
  // Five lines for the menu, four for the main item, five each for File, Open and Edit, and four
  // steps back to the parent. The indexes below rely on this layout.
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[3], "menu.width = 180;");
  EXPECT_EQ(lines[4], "menu.itemHeight = 24;");
  // The width of the main item follows the menu's, here 180, while File keeps its own 150 because
  // the menu's width was set directly and not by loading a design.
  EXPECT_EQ(lines[6], "menu.width = 180;");
  // A top-level item is placed by its own width, its children by its SubMenuWidth.
  EXPECT_EQ(lines[12], "menu.offset.FromString('150;-1');");
  EXPECT_EQ(lines[13], "menu.altOffset.FromString('-152;-1');");
  EXPECT_EQ(lines[17], "menu.offset.FromString('150;-1');");
  EXPECT_EQ(lines[21], "menu = menu.AddItem('M_MenuItem_Edit');");
  // Edit was given a width of 170 and is placed by it, although its SubMenuWidth is still 150.
  EXPECT_EQ(lines[24], "menu.offset.FromString('170;-1');");
  EXPECT_EQ(lines[27], "menu = menu.parent;");
}

TEST_F(PopupMenuRenderTest, TheLayersOfASmallMenu) {
  AddSmallMenu();
  // Compares the complete output. The main layer holds the rows of File and Edit, and a second
  // layer of its own holds the row of Open. In each row the highlight lies at z-index 52000 and
  // the link area at 54000, both above the layer's 50000, so the link area stays on top when the
  // highlight is shown. Only File has children, so only File gets the arrow and the anchor.
  EXPECT_EQ(
      BeforeForm(),
      Expand(
          R"(<div id="M_MenuItem_Main_Menu" style="position:absolute; left:0; top:0; visibility:hidden; z-index:50000; ">
  <table border="0" cellpadding="0" cellspacing="0" width="150" onselectstart="return false;">
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td bgcolor="#000000">[spacer 1 1]</td>
      <td>
        <table border="0" cellpadding="0" cellspacing="0">
          <tr>
            <td>
              <div id="M_MenuItem_File_Selected" style="position:absolute; width:150; visibility:hidden; z-index:52000; ">
                <table border="0" cellpadding="0" cellspacing="0" bgcolor="#00008b" width="150" height="20">
                  <tr>
                    <td width="3000" align="left" style="color:#ffffff; ">&nbsp;File</td>
                    <td>[arrow]</td>
                  </tr>
                </table>
              </div>
              <div id="M_MenuItem_File_Link" style="position:absolute; z-index:54000; ">
                <a href="#" onmouseover="SelectMenuItem('M_MenuItem_File'); return false;">[spacer 150 20]</a>
              </div>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td valign="top">[spacer 1 1 id="M_MenuItem_File_Anchor"]</td>
                  <td width="3000" align="left" style="color:#000000; ">&nbsp;File</td>
                  <td>[arrow]</td>
                </tr>
              </table>
            </td>
          </tr>
          <tr>
            <td>
              <div id="M_MenuItem_Edit_Selected" style="position:absolute; width:150; visibility:hidden; z-index:52000; ">
                <table border="0" cellpadding="0" cellspacing="0" bgcolor="#00008b" width="150" height="20">
                  <tr>
                    <td width="3000" align="left" style="color:#ffffff; ">&nbsp;Edit</td>
                  </tr>
                </table>
              </div>
              <div id="M_MenuItem_Edit_Link" style="position:absolute; z-index:54000; ">
                <a href="#" onmouseover="SelectMenuItem('M_MenuItem_Edit'); return false;">[spacer 150 20]</a>
              </div>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td width="3000" align="left" style="color:#000000; ">&nbsp;Edit</td>
                </tr>
              </table>
            </td>
          </tr>
        </table>
      </td>
      <td bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
  </table>
</div>
<div id="M_MenuItem_File_Menu" style="position:absolute; left:0; top:0; visibility:hidden; z-index:50000; ">
  <table border="0" cellpadding="0" cellspacing="0" width="150" onselectstart="return false;">
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td bgcolor="#000000">[spacer 1 1]</td>
      <td>
        <table border="0" cellpadding="0" cellspacing="0">
          <tr>
            <td>
              <div id="M_MenuItem_Open_Selected" style="position:absolute; width:150; visibility:hidden; z-index:52000; ">
                <table border="0" cellpadding="0" cellspacing="0" bgcolor="#00008b" width="150" height="20">
                  <tr>
                    <td width="3000" align="left" style="color:#ffffff; ">&nbsp;Open</td>
                  </tr>
                </table>
              </div>
              <div id="M_MenuItem_Open_Link" style="position:absolute; z-index:54000; ">
                <a href="#" onmouseover="SelectMenuItem('M_MenuItem_Open'); return false;">[spacer 150 20]</a>
              </div>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td width="3000" align="left" style="color:#000000; ">&nbsp;Open</td>
                </tr>
              </table>
            </td>
          </tr>
        </table>
      </td>
      <td bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
  </table>
</div>
)"));
}

TEST_F(PopupMenuRenderTest, TheLayersOfASmallMenuForNetscape4) {
  AddSmallMenu();
  // Here the rows hold no highlight or link areas, and colours come from font elements. The
  // top-level items carry named anchors, with or without children. Open, one level down, has a
  // grey cell in place of the anchor, and its highlight is a separate layer element after the
  // table.
  EXPECT_EQ(
      BeforeForm(NS4()),
      Expand(
          R"(<div id="M_MenuItem_Main_Menu" style="position:absolute; left:0; top:0; visibility:hidden; z-index:50000; ">
  <table border="0" cellpadding="0" cellspacing="0" width="150" onselectstart="return false;">
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td bgcolor="#000000">[spacer 1 1]</td>
      <td>
        <table border="0" cellpadding="0" cellspacing="0">
          <tr>
            <td>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td valign="top"><a name="M_MenuItem_File_Anchor">[spacer 1 1]</a></td>
                  <td width="3000" align="left"><font color="#000000">&nbsp;File</font></td>
                  <td>[arrow]</td>
                </tr>
              </table>
            </td>
          </tr>
          <tr>
            <td>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td valign="top"><a name="M_MenuItem_Edit_Anchor">[spacer 1 1]</a></td>
                  <td width="3000" align="left"><font color="#000000">&nbsp;Edit</font></td>
                </tr>
              </table>
            </td>
          </tr>
        </table>
      </td>
      <td bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
  </table>
</div>
<div id="M_MenuItem_File_Menu" style="position:absolute; left:0; top:0; visibility:hidden; z-index:50000; ">
  <table border="0" cellpadding="0" cellspacing="0" width="150" onselectstart="return false;">
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td bgcolor="#000000">[spacer 1 1]</td>
      <td>
        <table border="0" cellpadding="0" cellspacing="0">
          <tr>
            <td>
              <table border="0" cellpadding="0" cellspacing="0" bgcolor="#d3d3d3" width="150" height="20">
                <tr>
                  <td bgcolor="#c0c0c0">[spacer 1 1]</td>
                  <td width="3000" align="left"><font color="#000000">&nbsp;Open</font></td>
                </tr>
              </table>
            </td>
          </tr>
        </table>
      </td>
      <td bgcolor="#000000">[spacer 1 1]</td>
    </tr>
    <tr>
      <td colspan="3" bgcolor="#000000">[spacer 1 1]</td>
    </tr>
  </table>
  <layer id="M_MenuItem_Open_Selected" visibility="hidden" class="clsSelectedItem">
    <table border="0" cellpadding="0" cellspacing="0" bgcolor="#00008b" width="150" height="20">
      <tr>
        <td bgcolor="#c0c0c0">[spacer 1 1]</td>
        <td width="3000" align="left"><font color="#ffffff">&nbsp;Open</font></td>
      </tr>
    </table>
  </layer>
</div>
)"));
}

TEST_F(PopupMenuRenderTest, AMenuWithoutVisibleItemsWritesNoLayerAndFiveScriptLines) {
  // Both passes use the same menu: the first sees it empty, the second adds File with Open below
  // it and hides File.
  for (bool withItems : {false, true}) {
    SCOPED_TRACE(withItems ? "invisible items" : "no items");
    if (withItems) {
      Add(Add(menu_->Items(), "File"), "Open");
      // Only File is hidden. Open keeps its own visible state, so the empty output shows that a
      // hidden parent is enough.
      menu_->Items()->GetChildItem(0)->SetVisible(false);
    }
    for (TcxWebBrowserClass browser : {IE(), NS4()}) {
      EXPECT_EQ(BeforeForm(browser), "");
      const std::vector<std::string> lines = Script(browser);
      // What remains are the lines for the menu object itself, the last of them its item height.
      // Not even the main item is added.
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_EQ(lines[4], "menu.itemHeight = 20;");
    }
  }
}

TEST_F(PopupMenuRenderTest, AnInvisibleItemIsAbsentWithItsSubtreeEverywhere) {
  auto* file = Add(menu_->Items(), "File");
  auto* hidden = Add(file, "Hidden");
  Add(Add(hidden, "Inner"), "Deepest");
  Add(file, "Shown");
  // Only the topmost of the three is hidden; Inner and Deepest stay visible by themselves and must
  // still vanish along with it.
  hidden->SetVisible(false);
  for (TcxWebBrowserClass browser : {IE(), NS4()}) {
    SCOPED_TRACE(browser->ClassName());
    const std::string html = BeforeForm(browser);
    std::string script;
    // Joined into one text, so that one search covers the whole script and a failure prints all of
    // it.
    for (const std::string& line : Script(browser)) script += line + "\n";
    for (const char* name : {"Hidden", "Inner", "Deepest"}) {
      EXPECT_FALSE(Has(html, name)) << name << "\n" << html;
      EXPECT_FALSE(Has(script, name)) << name << "\n" << script;
    }
    EXPECT_TRUE(Has(script, "M_MenuItem_Shown")) << script;
    // File still has the visible child Shown, so its sub-menu layer has to be there. Otherwise the
    // checks above would also pass for a menu that wrote nothing below File.
    EXPECT_TRUE(Has(html, "M_MenuItem_File_Menu")) << html;
  }
  // In Netscape 4 the highlights stand outside the rows, so this checks separately that the one
  // for the visible sibling is written.
  EXPECT_TRUE(Has(BeforeForm(NS4()), "M_MenuItem_Shown_Selected"));
}

TEST_F(PopupMenuRenderTest, ASeparatorIsARowOutOfTheScriptWithItsOwnSubMenuLayer) {
  Add(menu_->Items(), "File");
  auto* separator = Add(menu_->Items(), "Line");
  separator->SetBreak(mbBreak);
  Add(separator, "Below");
  // Colours hold red in the lowest byte, so 0x000000FF is written as #ff0000.
  menu_->SetSeparatorColor(0x000000FF);
  menu_->SetSeparatorWidth(3);

  const std::string html = BeforeForm();
  // The separator's width becomes the height of its spacer, 1 by 3 here, in a row of the
  // separator's colour.
  EXPECT_TRUE(Has(html, Expand("<tr>\n"
                               "            <td bgcolor=\"#ff0000\">[spacer 1 3]</td>\n"
                               "          </tr>")))
      << html;
  // A separator cannot be selected, so it has neither a highlight nor an anchor, but the layer for
  // its children is still written.
  EXPECT_FALSE(Has(html, "M_MenuItem_Line_Selected"));
  EXPECT_FALSE(Has(html, "M_MenuItem_Line_Anchor"));
  EXPECT_TRUE(Has(html, "<div id=\"M_MenuItem_Line_Menu\"")) << html;
  EXPECT_TRUE(Has(html, "M_MenuItem_Below_Link"));
  for (TcxWebBrowserClass browser : {IE(), NS4()})
    for (const std::string& line : Script(browser)) {
      // Neither the separator nor the item below it is added to the script, in either browser.
      EXPECT_FALSE(Has(line, "Line")) << line;
      EXPECT_FALSE(Has(line, "Below")) << line;
    }
  // Netscape 4 draws no separator row but still the layer below it.
  const std::string ns4 = BeforeForm(NS4());
  // Nothing else in this menu is red, so finding the colour would mean that a separator row was
  // drawn.
  EXPECT_FALSE(Has(ns4, "#ff0000")) << ns4;
  EXPECT_TRUE(Has(ns4, "<div id=\"M_MenuItem_Line_Menu\"")) << ns4;
}

TEST_F(PopupMenuRenderTest, ADisabledItemHasNoLinkButItsDisabledColoursAndPicture) {
  TTestImageList* images = page_->Create<TTestImageList>("Images");
  menu_->SetImages(images);
  auto* item = Add(menu_->Items(), "Save");
  // Each state gets a different picture, so the address in the output tells which index was used.
  item->SetImageIndex(0);
  item->SetSelectedImageIndex(1);
  item->SetDisabledImageIndex(2);
  // The item gets both a click handler and a link, to show that being disabled switches off the
  // two of them.
  item->SetOnClick(TNotifyEvent([](TObject*) {}));
  item->URL()->SetHref("save.html");
  item->SetEnabled(false);

  const std::string html = BeforeForm();
  // The link area is still written, because moving the mouse over a disabled item highlights it,
  // but its element has neither an address nor a click.
  EXPECT_EQ(Block(html, "M_MenuItem_Save_Link"),
            Expand("              <div id=\"M_MenuItem_Save_Link\" style=\"position:absolute; "
                   "z-index:54000; \">\n"
                   "                <a onmouseover=\"SelectMenuItem('M_MenuItem_Save'); return "
                   "false;\">[spacer 150 20]</a>"));
  // The grey #808080 is the caption in the row, and the lighter #d3d3d3 is the caption in the
  // highlighted copy.
  EXPECT_TRUE(Has(html, "style=\"color:#808080; \">&nbsp;Save</td>")) << html;
  EXPECT_TRUE(Has(html, "style=\"color:#d3d3d3; \">&nbsp;Save</td>")) << html;
  // The disabled picture in the row and in its highlighted copy.
  EXPECT_FALSE(Has(html, "/pic0.gif"));
  EXPECT_FALSE(Has(html, "/pic1.gif"));
  EXPECT_TRUE(Has(html,
                  "<td width=\"10\" bgcolor=\"#c0c0c0\"><img src=\"/pic2.gif\" border=\"0\" "
                  "align=\"absmiddle\" /></td>"))
      << html;
  // An index outside the list: the enabled pictures again.
  images->count = 2;
  const std::string fallback = BeforeForm();
  EXPECT_TRUE(Has(Block(fallback, "M_MenuItem_Save_Selected"), "/pic1.gif")) << fallback;
  EXPECT_FALSE(Has(fallback, "/pic2.gif"));
  // Netscape 4: the same colours through font elements.
  const std::string ns4 = BeforeForm(NS4());
  EXPECT_TRUE(Has(ns4, "<font color=\"#808080\">&nbsp;Save</font>")) << ns4;
}

TEST_F(PopupMenuRenderTest, PicturesFollowTheIndexesAndNeedAnImageList) {
  auto* item = Add(menu_->Items(), "Save");
  item->SetImageIndex(0);
  item->SetSelectedImageIndex(1);
  // Both indexes are set, but without a list there is nothing to take an address from, so not even
  // an empty picture cell may appear.
  EXPECT_FALSE(Has(BeforeForm(), "/pic")) << "no image list, no picture cells";

  TTestImageList* images = page_->Create<TTestImageList>("Images");
  menu_->SetImages(images);
  const std::string html = BeforeForm();
  // The highlight uses the selected index and the plain row the normal one, so each picture has to
  // be found in its own place.
  EXPECT_TRUE(Has(Block(html, "M_MenuItem_Save_Selected"), "/pic1.gif")) << html;
  EXPECT_FALSE(Has(Block(html, "M_MenuItem_Save_Selected"), "/pic0.gif")) << html;
  EXPECT_TRUE(Has(html, "/pic0.gif"));

  // The list holds three pictures, so 3 is the first index past its end and -1 lies before its
  // start. Both leave the picture cell out.
  item->SetImageIndex(3);
  item->SetSelectedImageIndex(-1);
  EXPECT_FALSE(Has(BeforeForm(), "<td width=\"10\"")) << "indexes outside the list";
}

TEST_F(PopupMenuRenderTest, TheImagesReferenceRegistersTheMenuAsAUser) {
  TTestImageList* first = page_->Create<TTestImageList>("First");
  TTestImageList* second = page_->Create<TTestImageList>("Second");
  menu_->SetImages(first);
  // Setting the same list again must not register the menu a second time, or one removal would no
  // longer match one registration.
  menu_->SetImages(first);
  EXPECT_EQ(first->users, (std::vector<TComponent*>{menu_}));
  // Changing the list has to sign off from the old one as well as sign on to the new one.
  menu_->SetImages(second);
  EXPECT_TRUE(first->users.empty());
  EXPECT_EQ(second->users, (std::vector<TComponent*>{menu_}));
  // The property accepts components, so one that is not an image list can be passed; it is refused
  // with an exception.
  EXPECT_THROW(menu_->SetImages(page_->Create<TcxWebMenuItem>("NotAList")), Exception);
  // The list goes first here: the menu must drop its reference, since it would otherwise point to
  // a destroyed component.
  second->Free();
  EXPECT_EQ(menu_->Images(), nullptr);
  menu_->SetImages(first);
  // Now the menu goes first and has to sign off, so that the list does not keep a pointer to it.
  menu_->Free();
  EXPECT_TRUE(first->users.empty());
}

TEST_F(PopupMenuRenderTest, ADisabledItemsHighlightUsesTheDisabledHoverStyleOrTheDefaults) {
  auto* item = Add(menu_->Items(), "Save");
  item->SetEnabled(false);
  auto* hover = Style("Hover");
  // With red in the lowest byte, 0x0000FF00 is green, #00ff00, and 0x00FF0000 in the next line is
  // blue, #0000ff.
  hover->Style()->Shading()->SetColor(0x0000FF00);
  hover->Style()->Font()->SetColor(0x00FF0000);
  menu_->Styles()->SetHover(hover);
  auto* disabled = Style("Disabled");
  disabled->Style()->Shading()->SetColor(0x00AAAAAA);

  // Without DisabledStyles.Default the menu's styles apply to disabled items too.
  EXPECT_TRUE(Has(Block(BeforeForm(), "M_MenuItem_Save_Selected"), "bgcolor=\"#00ff00\""));

  // From here on the disabled styles stand in for the menu's own. They have no hover style yet, so
  // the highlight takes the default #00008b and not the green of the menu's hover style.
  menu_->DisabledStyles()->SetDefault(disabled);
  std::string html = BeforeForm();
  std::string selected = Block(html, "M_MenuItem_Save_Selected");
  EXPECT_TRUE(Has(selected, "bgcolor=\"#00008b\"")) << selected;
  // The caption colour of a disabled highlight; the font style is the disabled item style's.
  EXPECT_TRUE(Has(selected, "style=\"color:#d3d3d3; color:windowtext; ")) << selected;
  // The plain row takes its background from the disabled default style.
  EXPECT_TRUE(Has(html, "bgcolor=\"#aaaaaa\" width=\"150\"")) << html;
  // The disabled item style sets a font: its colour and font style, in place of the defaults.
  EXPECT_TRUE(Has(html,
                  "style=\"color:windowtext; color:windowtext; font-family:MS Sans Serif; "
                  "font-size:10pt; \">&nbsp;Save</td>"))
      << html;

  auto* disabledHover = Style("DisabledHover");
  // The three colour bytes are written in reverse order, so 0x00123456 appears as #563412. An
  // uneven value like this would expose swapped channels.
  disabledHover->Style()->Shading()->SetColor(0x00123456);
  menu_->DisabledStyles()->SetHover(disabledHover);
  selected = Block(BeforeForm(), "M_MenuItem_Save_Selected");
  EXPECT_TRUE(Has(selected, "bgcolor=\"#563412\"")) << selected;
  // An enabled item keeps the menu's hover style.
  item->SetEnabled(true);
  // The disabled styles are still set at this point, so the green highlight shows that they are
  // passed over once the item is enabled.
  selected = Block(BeforeForm(), "M_MenuItem_Save_Selected");
  EXPECT_TRUE(Has(selected, "bgcolor=\"#00ff00\"")) << selected;
  EXPECT_TRUE(Has(selected, "color:#0000ff; ")) << selected;
  // Removing a style item clears the disabled styles' reference.
  disabledHover->Free();
  // The reference is dropped when its style item is destroyed, so a later render does not reach a
  // dead object.
  EXPECT_EQ(menu_->DisabledStyles()->Hover(), nullptr);
}

TEST_F(PopupMenuRenderTest, TheDefaultStyleColoursTheRowsAndTheFrame) {
  Add(Add(menu_->Items(), "File"), "Open");
  auto* style = Style("Menu");
  style->Style()->Shading()->SetColor(0x00EEEEEE);
  // Colours all four sides at once; only the left one then gets a width of its own, so the frame
  // shows 4 pixels there and 1 elsewhere.
  style->Style()->Borders()->SetColor(0x000000FF);
  style->Style()->Borders()->Left()->SetWidth(4);
  // Weight and name are set but no size, so the 10pt in the output comes from the style's initial
  // font.
  style->Style()->Font()->SetWeight(wfwBold);
  style->Style()->Font()->SetName("Verdana");
  menu_->Styles()->SetDefault(style);

  const std::string html = BeforeForm();
  // The shorthand is expanded separately and joined to the cell, because the spacer follows the
  // cell's tag without a line break.
  EXPECT_TRUE(Has(html, "<td colspan=\"3\" bgcolor=\"#ff0000\">" + Expand("[spacer 1 1]")));
  EXPECT_TRUE(Has(html, "<td bgcolor=\"#ff0000\">" + Expand("[spacer 4 1]")));
  EXPECT_TRUE(Has(html, "bgcolor=\"#eeeeee\" width=\"150\" height=\"20\"")) << html;
  EXPECT_TRUE(Has(html, "font-family:Verdana; font-size:10pt; font-weight:bold; ")) << html;
  // Netscape 4 sets the font by attributes.
  const std::string ns4 = BeforeForm(NS4());
  EXPECT_TRUE(Has(ns4,
                  "<font color=\"windowtext\" face=\"Verdana\" point-size=\"10\" "
                  "weight=\"bold\">&nbsp;File</font>"))
      << ns4;
}

TEST_F(PopupMenuRenderTest, AnItemWithOnClickPostsBackAndOneWithAURLLinksToIt) {
  // This item has both a handler and a link; the other one has only a link. Comparing them shows
  // that in Internet Explorer the handler wins and the address is left out.
  auto* both = Add(menu_->Items(), "Both");
  both->SetOnClick(TNotifyEvent([](TObject*) {}));
  both->URL()->SetHref("both.html");
  both->URL()->SetTarget("_top");
  auto* link = Add(menu_->Items(), "Link");
  link->URL()->SetHref("next.html");
  link->URL()->SetTarget("_blank");

  const std::string html = BeforeForm();
  // The post back names the menu as the target and passes the action and the item's name, joined
  // by a colon, which is what brings the click back to the right item.
  EXPECT_TRUE(Has(Block(html, "M_MenuItem_Both_Link"),
                  "<a href=\"#\" onclick=\"javascript:__doPostBack('M', 'CLICK:Both')\" "
                  "onmouseover="))
      << html;
  EXPECT_FALSE(Has(html, "both.html"));
  EXPECT_TRUE(Has(Block(html, "M_MenuItem_Link_Link"),
                  "<a href=\"next.html\" target=\"_blank\" onmouseover="))
      << html;
  // The link areas already carry the addresses, so the script must not repeat them for this
  // browser.
  for (const std::string& line : Script()) EXPECT_FALSE(Has(line, "href")) << line;

  // Netscape 4 has no link areas: the script carries the links.
  EXPECT_FALSE(Has(BeforeForm(NS4()), "_Link\""));
  const std::vector<std::string> ns4 = Script(NS4());
  auto at = std::find(ns4.begin(), ns4.end(), "menu = menu.AddItem('M_MenuItem_Both');");
  // Has to stop the test if the item is missing, since the checks below read the lines that follow
  // it.
  ASSERT_NE(at, ns4.end());
  // For Netscape 4 the address is written although the item also has a handler. The link lines
  // come directly after AddItem and before the width.
  EXPECT_EQ(*(at + 1), "menu.href = 'both.html';");
  EXPECT_EQ(*(at + 2), "menu.target = '_top';");
  EXPECT_EQ(*(at + 3), "menu.width = 150;");
}

// A posted item name is outside input: it clicks only an item whose link area posts back.
TEST_F(PopupMenuRenderTest, APostedClickReachesOnlyAnItemThePageOffersToClick) {
  std::vector<std::string> clicks;
  // Gives an item a handler that records its name and returns the item, so the call can be wrapped
  // around Add and followed by a setter. The item pointer is captured by value because it is a
  // parameter of the lambda and ends with the call.
  auto clickable = [&](TcxWebMenuItem* item) {
    item->SetOnClick(TNotifyEvent([&clicks, item](TObject*) { clicks.push_back(item->Name()); }));
    return item;
  };
  TcxWebMenuItem* file = Add(menu_->Items(), "File");
  clickable(Add(file, "Open"));
  clickable(Add(file, "Off"))->SetEnabled(false);
  clickable(Add(file, "Gone"))->SetVisible(false);
  // Hidden has no handler itself. It is there to make Inner unreachable although Inner is visible,
  // enabled and clickable.
  TcxWebMenuItem* hidden = Add(menu_->Items(), "Hidden");
  hidden->SetVisible(false);
  clickable(Add(hidden, "Inner"));
  TcxWebMenuItem* line = clickable(Add(menu_->Items(), "Line"));
  line->SetBreak(mbBreak);
  clickable(Add(line, "UnderLine"));

  // Each case blocks the click for a different reason: disabled, hidden, below a hidden item, and
  // a separator. An item below a separator stays clickable, since its layer is written, and open
  // in lower case shows that names match regardless of case.
  const struct {
    const char* name;
    bool clicked;
  } cases[] = {{"open", true},   {"Off", false},  {"Gone", false},
               {"Inner", false}, {"Line", false}, {"UnderLine", true}};
  // Rendered once before the clicks; the handlers only record names, so the page text stays valid
  // for all cases.
  const std::string html = BeforeForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    menu_->ItemClick(TcxActionParameters{c.name});
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    // The page offers exactly these clicks.
    const std::string name = menu_->Items()->FindItem(c.name)->Name();
    // The page and the server must agree in both directions: what the page offers is accepted, and
    // what it does not offer is refused.
    EXPECT_EQ(Has(html, "'CLICK:" + name + "'"), c.clicked) << html;
  }
}

TEST_F(PopupMenuRenderTest, ThePageIncludesTheMenuFilesAndGetsThePostBackAndInitScripts) {
  TcxHTMLTextBuilder builder(IE());
  TStringList files;
  menu_->GetScriptFiles(builder, files);
  // The list is compared as one text, so the order of the files is fixed along with their names.
  EXPECT_EQ(files.Text(), "common.js\r\nmenu.js\r\nmenuglobal.js\r\n");
  menu_->RegisterScripts();
  const auto& scripts = menu_->GetScriptsHelper().Scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], &TcxWebPostBackScript::StaticClass());
  EXPECT_EQ(scripts[1], &TcxWebInitScript::StaticClass());
  // The factory is reached through a free function and is not part of the fixture, so what was
  // registered here is cleared by hand to keep it from carrying over into another test.
  ScriptFactory().ClearScripts();
}

TEST_F(PopupMenuRenderTest, CustomEventsTakeTheMenuEventTypes) {
  TcxWebEventsHelper& events = menu_->GetEventsHelper();
  EXPECT_EQ(events.GetEventTypeInfo().TypeName, "TcxWebMenuEvent");
  EXPECT_EQ(events.GetEventAttributeName(meOnItemClick), "OnItemClick");
  EXPECT_EQ(events.GetEventAttributeName(meOnItemMouseOut), "OnItemMouseOut");
  // The call is made of two underscores, the menu's name M and the event's attribute name,
  // followed by the arguments.
  EXPECT_EQ(events.GetEventCall(meOnItemMouseOver), "__MOnItemMouseOver(Sender, ItemName)");
  TcxCustomEventItem* item = events.CustomEvents()->Add();
  item->SetEventType(meOnItemClick);
  item->HandlerText()->SetText("alert(ItemName);");
  // The renderer writes no event procedures for them.
  std::vector<std::string> lines = Script();
  // The menu has no items, so these five lines are the ones for the menu object itself; the
  // handler text set above must add none.
  EXPECT_EQ(lines.size(), 5u);
}

TEST(MenuSelectedStyleTest, TheNetscape4HighlightClassAndItsRule) {
  // The rule belongs to the class information and not to an object, so the test needs neither a
  // page nor a menu.
  const TcxInternalWebStyleMeta& style = TcxMenuSelectedStyle::StaticClass();
  EXPECT_EQ(style.GetStyleClassName(), "clsSelectedItem");
  // Rules stand in the page's style element.
  TcxHTMLTextBuilder builder(IE());
  // Opens the style element without line breaks around the tag, so the rule stands directly
  // between the tags in the expected text.
  builder.WriteBeginTag(TcxHTMLTagStyle, false, false);
  style.WriteStyle(builder);
  builder.WriteEndTag(TcxHTMLTagStyle, false, false);
  builder.Finish();
  // Compares the text exactly, with the two leading blanks and the line end that the rule writes
  // itself. The class name is the one that the Netscape 4 highlight layers carry.
  EXPECT_EQ(builder.Text(),
            "<style>  .clsSelectedItem{ position:absolute; width:3000; "
            "visibility:hidden; z-index:2000; }\r\n</style>");
}

}  // namespace
}  // namespace qs::test
