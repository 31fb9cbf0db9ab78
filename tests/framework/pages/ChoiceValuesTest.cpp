// Check boxes and radio groups on a designed page served through the real request cycle: what
// a post makes of their check marks and choice, and how the page state carries them to the
// next post.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "framework/controls/WebCheckBox.h"
#include "framework/controls/WebRadioGroup.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TextForm.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

// Plain sets no Value and is expected to post "true", while Valued sets 'yes', so the two boxes
// cover a default and a designed value. Valued also sits inside Panel1, which shows that a nested
// control reads its post and its state like a direct child of the page.
constexpr const char* kChoicePageForm = R"(object ChoicePage: TChoicePage
  PositioningType = cxptFlow
  OnActivate = PageActivate
  object Plain: TcxWebCheckBox
    Caption = 'Plain'
  end
  object Panel1: TcxWebPanel
    Caption = 'Options'
    object Valued: TcxWebCheckBox
      Caption = 'Valued'
      Value = 'yes'
    end
  end
  object Group1: TcxWebRadioGroup
    Items.Strings = (
      'A'
      'Bee')
  end
end
)";

// What the page's controls held when the page was activated, before the post was read.
struct Seen {
  bool plain = false;
  bool valued = false;
  // -2 is neither an item index nor the -1 of an empty choice, so a test can tell a page that was
  // not activated from one without a choice.
  int choice = -2;
};

class TChoicePage : public TcxWebPageModule {
  QS_CLASS(TChoicePage)
 public:
  using TcxWebPageModule::TcxWebPageModule;
  void PageActivate(TObject*);
  // The three accessors look the component up by name and dereference the result unchecked, so
  // these names have to match the design text above.
  TcxWebCheckBox& Plain() { return *As<TcxWebCheckBox>(FindComponent("Plain")); }
  TcxWebCheckBox& Valued() { return *As<TcxWebCheckBox>(FindComponent("Valued")); }
  TcxWebRadioGroup& Group() { return *As<TcxWebRadioGroup>(FindComponent("Group1")); }

  // What the last request's page held when it was activated.
  static Seen seen;
};

// Static because the request cycle owns the page object and a test gets back only the answer text.
Seen TChoicePage::seen;

const TClassInfo& TChoicePage::StaticClass() {
  // Publishing PageActivate under this name lets the design's OnActivate line find the handler.
  static const TClass<TChoicePage> info(
      "TChoicePage", "ChoicePages", &TcxWebPageModule::StaticClass(),
      [](TPropertyTable<TChoicePage>& p) { p.Method("PageActivate", &TChoicePage::PageActivate); });
  return info;
}

void TChoicePage::PageActivate(TObject*) {
  seen = {Plain().Checked(), Valued().Checked(), Group().ItemIndex()};
}

class ChoiceValuesTest : public ProductionTest {
 protected:
  ChoiceValuesTest() {
    // The constructor runs for each test, but the resource is registered once per process. The
    // design bytes are static so that the pointer given to RegisterResource stays valid after the
    // lambda returns.
    static std::once_flag once;
    std::call_once(once, [] {
      static const std::string design = ObjectTextToBinary(kChoicePageForm);
      RegisterResource("TChoicePage", design.data(), design.size());
    });
    // The key uses the unit name ChoicePages from StaticClass, while the form tag and the request
    // path use ChoicePage. The form tag is empty, so the page writes its controls itself.
    Production().templates["ChoicePages.html"] = "<loom:form id=\"ChoicePage\"></loom:form>";
    WebRequestHandler()->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        TChoicePage::StaticClass(),
        std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), wcaDestroy));
    // Clears what the previous test left in the static.
    TChoicePage::seen = {};
  }

  // Posts the fields with the state of the page before.
  ProdAnswer Post(const std::string& fields) {
    // The state is taken from page_ and encoded because it travels as a form field. Storing the
    // answer in page_ afterwards chains the posts: each one sends the state its predecessor
    // produced.
    ProdAnswer answer =
        Request("/ChoicePage", "__FORMNAME=ChoicePage&__FORMSTATE=" +
                                   HTTPEncode(HiddenValue(page_, "__FORMSTATE")) + "&" + fields);
    page_ = answer.content;
    return answer;
  }
  void SetUp() override { page_ = Request("/ChoicePage").content; }

  std::string page_;
};

TEST_F(ChoiceValuesTest, ACheckedBoxPostsItsValueAndReadsBackCheckedAnUncheckedOneNothing) {
  EXPECT_TRUE(Contains(page_, "<input name=\"Plain\" type=\"checkbox\" value=\"true\" ")) << page_;
  EXPECT_TRUE(Contains(page_, "<input name=\"Valued\" type=\"checkbox\" value=\"yes\" "));

  ProdAnswer checked = Post("Plain=true&Valued=yes");
  ASSERT_EQ(checked.status, 200) << checked.content;
  EXPECT_TRUE(Contains(checked.content, "value=\"true\" checked "));
  EXPECT_TRUE(Contains(checked.content, "value=\"yes\" checked "));

  // A browser sends nothing for an unchecked box, so leaving Plain out unchecks it. Seen is filled
  // before the post is read and therefore runs one post behind: here it still shows Plain checked
  // by the first post, while the answer shows it unchecked.
  ProdAnswer unchecked = Post("Valued=yes");
  EXPECT_TRUE(TChoicePage::seen.plain) << "the state carried the check mark";
  EXPECT_TRUE(TChoicePage::seen.valued);
  EXPECT_FALSE(Contains(unchecked.content, "value=\"true\" checked ")) << unchecked.content;
  EXPECT_TRUE(Contains(unchecked.content, "value=\"yes\" checked "));

  Post("");
  EXPECT_FALSE(TChoicePage::seen.plain);
  EXPECT_TRUE(TChoicePage::seen.valued);
  EXPECT_FALSE(Contains(page_, " checked ")) << page_;
}

TEST_F(ChoiceValuesTest, ACheckBoxInAPanelIsWrittenInsideTheFramesSpan) {
  // An input that is not found gives npos, the largest size_t, which makes the second comparison
  // below fail.
  const size_t span = page_.find("<span style=\"width:169; \">");
  const size_t box = page_.find("<input name=\"Valued\" ");
  const size_t end = page_.find("</span>");
  ASSERT_NE(span, std::string::npos) << page_;
  EXPECT_LT(span, box);
  EXPECT_LT(box, end);
  EXPECT_TRUE(Contains(page_, "&nbsp;Options\r\n"));
}

TEST_F(ChoiceValuesTest, TheChoiceIsTheItemOfThePostedTextInAnyCaseAndNoneForAnUnknownOne) {
  // The text matches 'Bee' whatever its case, and the answer is written in the item's own
  // spelling.
  ProdAnswer chosen = Post("Group1=bEE");
  ASSERT_EQ(chosen.status, 200) << chosen.content;
  EXPECT_TRUE(Contains(chosen.content,
                       "<input id=\"Group1_Bee\" name=\"Group1\" type=\"radio\" "
                       "value=\"Bee\" checked "))
      << chosen.content;

  // Seen holds index 1 from the bEE post, while this post moves the choice to item 0.
  Post("Group1=a");
  EXPECT_EQ(TChoicePage::seen.choice, 1) << "the state carried the choice";
  EXPECT_TRUE(Contains(page_, "value=\"A\" checked "));

  Post("Group1=Zed");
  EXPECT_EQ(TChoicePage::seen.choice, 0);
  EXPECT_FALSE(Contains(page_, " checked ")) << page_;
  // An empty post is needed to see what Zed left in the state, namely -1.
  Post("");
  EXPECT_EQ(TChoicePage::seen.choice, -1);
}

}  // namespace
}  // namespace qs::test
