// A popup menu on a designed page served through the real request cycle: its layers before the
// form, its statements in the page's script element, the client menu files, and a posted item
// click that reaches an item three levels down.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/controls/WebMenuItem.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TextForm.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

// OnActivate and OnClick hold method names that must match the ones TMenuPage publishes. Label1
// names PopupMenu1 before that object appears in the text. Open has no child items and is the only
// one with a click handler.
constexpr const char* kMenuPageForm = R"(object MenuPage: TMenuPage
  PositioningType = cxptFlow
  OnActivate = PageActivate
  object Label1: TcxWebLabel
    Caption = 'Menu'
    PopupMenu = PopupMenu1
  end
  object PopupMenu1: TcxWebPopupMenu
    Width = 180
    object File: TcxWebMenuItem
      Caption = 'File'
      object Recent: TcxWebMenuItem
        Caption = 'Recent'
        object Open: TcxWebMenuItem
          Caption = 'Open'
          OnClick = OpenClick
        end
      end
    end
  end
end
)";

// The request cycle creates the page, so a test has no instance to set up or ask. The switch and
// the list of clicks are therefore static.
class TMenuPage : public TcxWebPageModule {
  QS_CLASS(TMenuPage)
 public:
  using TcxWebPageModule::TcxWebPageModule;
  // Renaming changes the caption only. The component name stays "Open", and that is what posted
  // actions and FindComponent go by.
  void PageActivate(TObject*) {
    if (renameOpen) As<TcxWebMenuItem>(FindComponent("Open"))->SetCaption("Opened");
  }
  // Comparing the sender with the component shows that the event came from the item itself and not
  // from the menu that received the post.
  void OpenClick(TObject* sender) {
    clicks.push_back(sender == FindComponent("Open") ? "Open" : "another sender");
  }
  static bool renameOpen;
  static std::vector<std::string> clicks;
};

bool TMenuPage::renameOpen = false;
std::vector<std::string> TMenuPage::clicks;

const TClassInfo& TMenuPage::StaticClass() {
  // The function-local static is built once, on first use, and names TcxWebPageModule as the
  // ancestor.
  static const TClass<TMenuPage> info("TMenuPage", "MenuPages", &TcxWebPageModule::StaticClass(),
                                      [](TPropertyTable<TMenuPage>& p) {
                                        // The string is what the form text refers to, so renaming
                                        // a handler means changing it here and in kMenuPageForm.
                                        p.Method("PageActivate", &TMenuPage::PageActivate);
                                        p.Method("OpenClick", &TMenuPage::OpenClick);
                                      });
  return info;
}

class MenuPageTest : public ProductionTest {
 protected:
  // The cache mode goes on to the factory. With the default, wcaDestroy, a page does not outlive
  // its request, so what a later request shows must come from the posted state.
  explicit MenuPageTest(TcxWebModuleCacheMode cacheMode = wcaDestroy) {
    static std::once_flag once;
    // The constructor runs for each test, but the resource is registered for the whole process, so
    // this is done once. The binary form is static so that its bytes outlive the call.
    std::call_once(once, [] {
      static const std::string design = ObjectTextToBinary(kMenuPageForm);
      RegisterResource("TMenuPage", design.data(), design.size());
    });
    // The file name joins the "MenuPages" given in the class info with the "*.html" of the page
    // info below.
    Production().templates["MenuPages.html"] = "<loom:form id=\"MenuPage\"></loom:form>";
    WebRequestHandler()->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        TMenuPage::StaticClass(),
        std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), cacheMode));
    // Statics survive from test to test, so both are put back here.
    TMenuPage::renameOpen = false;
    TMenuPage::clicks.clear();
  }

  // Posts the action to the menu with the state of the page before.
  ProdAnswer Post(const std::string& page, const std::string& action) {
    // The state is read from the hidden field of the given page, so posting the same page again
    // starts from the same state. State and action are encoded because either may hold characters
    // that have a meaning in a form body.
    return Request("/MenuPage", "__FORMNAME=MenuPage&__FORMSTATE=" +
                                    HTTPEncode(HiddenValue(page, "__FORMSTATE")) +
                                    "&__TARGETNAME=PopupMenu1&__ACTIONNAME=" + HTTPEncode(action));
  }
};

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(MenuPageTest, ThePageCarriesTheLayersBeforeItsFormAndTheMenuInItsScript) {
  ProdAnswer answer = Request("/MenuPage");
  ASSERT_EQ(answer.status, 200) << answer.content;
  const std::string& page = answer.content;
  const size_t form = page.find("<form name=\"MenuPage\"");
  ASSERT_NE(form, std::string::npos) << page;
  // One layer per level, all before the form.
  for (const char* layer :
       {"<div id=\"PopupMenu1_MenuItem_Main_Menu\"", "<div id=\"PopupMenu1_MenuItem_File_Menu\"",
        "<div id=\"PopupMenu1_MenuItem_Recent_Menu\""}) {
    // A layer that is not found gives npos, which is greater than any position, so this fails for
    // an absent layer as well as for a late one.
    EXPECT_LT(page.find(layer), form) << layer << "\n" << page;
  }
  // Open has no child items, so it gets no layer of its own.
  EXPECT_EQ(page.find("PopupMenu1_MenuItem_Open_Menu"), std::string::npos);
  // This is the action the post tests below send back.
  EXPECT_TRUE(Contains(page, "onclick=\"javascript:__doPostBack('PopupMenu1', 'CLICK:Open')\""));

  // The statements stand in the page's script element, after the form opened.
  const size_t statements = page.find("var menu = CreateMainMenu();");
  ASSERT_NE(statements, std::string::npos) << page;
  // Searching backwards from the statements finds the nearest script element opened before them.
  // The next two checks place it after the form tag and show that it is not closed before the
  // statements.
  const size_t script =
      page.rfind("<script language=\"JavaScript1.2\" type=\"text/javascript\">", statements);
  ASSERT_NE(script, std::string::npos);
  EXPECT_GT(script, form);
  EXPECT_LT(statements, page.find("</script>", script));
  EXPECT_TRUE(Contains(page, "menu.id = \"PopupMenu1\";\r\n"));
  EXPECT_TRUE(Contains(page, "menu = menu.AddItem('PopupMenu1_MenuItem_Open');\r\n"));
  // Loading gave the top-level item the menu's width.
  EXPECT_TRUE(Contains(page, "menu.offset.FromString('180;-1');\r\n")) << page;
  // The post-back and init scripts the menu registered.
  EXPECT_TRUE(Contains(page, "name=\"__ACTIONNAME\""));
  EXPECT_TRUE(Contains(page, "name=\"__TOPPOS\""));

  // The client menu files, each once, and the label's trigger.
  for (const char* file : {"/js/common.js\"", "/js/menu.js\"", "/js/menuglobal.js\""})
    EXPECT_EQ(Count(page, file), 1u) << file << "\n" << page;
  // Script files run in the order the page names them, so their order is checked too. The counts
  // above make sure that each position is a real one.
  EXPECT_LT(page.find("/js/common.js\""), page.find("/js/menu.js\""));
  EXPECT_LT(page.find("/js/menu.js\""), page.find("/js/menuglobal.js\""));
  // The label opens the layer of the main menu, the one that lists File.
  EXPECT_TRUE(Contains(page, "ShowContextMenu('PopupMenu1_MenuItem_Main', event);")) << page;
}

TEST_F(MenuPageTest, APostedClickRaisesOnClickOfTheItemItNamesAnywhereInTheTree) {
  const std::string first = Request("/MenuPage").content;
  // The first two actions reach Open, which shows that case does not matter and that the part
  // before the colon may be empty. The last two name no item: they raise no click, yet the page is
  // still served with status 200.
  for (const char* action : {"CLICK:OPEN", ":open", "CLICK:Nothing", "CLICK:"}) {
    SCOPED_TRACE(action);
    // Each round posts the same first page, so only the list of clicks has to be emptied between
    // rounds.
    TMenuPage::clicks.clear();
    ProdAnswer answer = Post(first, action);
    ASSERT_EQ(answer.status, 200) << answer.content;
    // "pen" and "PEN" occur only in the two actions that name Open, so this picks the expected
    // result.
    const bool names = std::string(action).find("pen") != std::string::npos ||
                       std::string(action).find("PEN") != std::string::npos;
    EXPECT_EQ(TMenuPage::clicks,
              names ? std::vector<std::string>{"Open"} : std::vector<std::string>{});
  }
}

TEST_F(MenuPageTest, TheItemsLiveInThePageState) {
  TMenuPage::renameOpen = true;
  const std::string first = Request("/MenuPage").content;
  EXPECT_TRUE(Contains(first, "&nbsp;Opened</td>")) << first;
  // With the switch off, activation leaves the caption alone during the post, so "Opened" in the
  // second answer can only come from the posted state.
  TMenuPage::renameOpen = false;
  ProdAnswer second = Post(first, "CLICK:Open");
  ASSERT_EQ(second.status, 200) << second.content;
  EXPECT_TRUE(Contains(second.content, "&nbsp;Opened</td>")) << second.content;
  // The click still reaches the item, since the action carries the component name and not the
  // changed caption.
  EXPECT_EQ(TMenuPage::clicks, (std::vector<std::string>{"Open"}));
}

// Pages of this fixture are kept for the next request when nothing a request did stays in them.
class KeptMenuPageTest : public MenuPageTest {
 protected:
  // Only the cache mode differs from the base fixture.
  KeptMenuPageTest() : MenuPageTest(wcaCache) {}
};

TEST_F(KeptMenuPageTest, AnItemChangedByOneRequestDoesNotReachTheNextVisitor) {
  TMenuPage::renameOpen = true;
  // This request must show the change, or the checks below would prove nothing.
  ASSERT_TRUE(Contains(Request("/MenuPage").content, "&nbsp;Opened</td>"));
  TMenuPage::renameOpen = false;
  // Two visitors are tried because the first one's page may itself be kept and served to the
  // second.
  for (int visitor = 0; visitor < 2; ++visitor) {
    const std::string page = Request("/MenuPage").content;
    // The closing cell tag is part of the text sought, so "Opened" cannot pass for "Open".
    EXPECT_TRUE(Contains(page, "&nbsp;Open</td>")) << page;
    EXPECT_FALSE(Contains(page, "Opened")) << page;
  }
}

}  // namespace
}  // namespace qs::test
