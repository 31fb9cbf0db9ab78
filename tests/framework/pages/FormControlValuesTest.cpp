// Edits, memos, list boxes and combo boxes on a designed page in the real request cycle: the
// posted fields become their text and selection, a list value no item has fails the request,
// and the page state carries what was posted to the next post.
#include <gtest/gtest.h>

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "framework/controls/WebComboBox.h"
#include "framework/controls/WebEdit.h"
#include "framework/controls/WebListBox.h"
#include "framework/controls/WebMemo.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TextForm.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

// Unit FormControls; design: the four controls, the page's activate and render events.
class TFormControls : public TProdPage {
  QS_CLASS(TFormControls)
 public:
  using TProdPage::TProdPage;
};

const TClassInfo& TFormControls::StaticClass() {
  // No members are published here, so the PageActivate and PageBeforeRender named in the design
  // are found through the parent, TProdPage.
  static const TClass<TFormControls> info("TFormControls", "FormControls",
                                          &TProdPage::StaticClass());
  return info;
}

// Each control starts with a value that differs from an empty one: B is selected in the list and
// Z, index 2, in the combo box. The list items have no Value while the combo items do, so the two
// controls post different kinds of value.
constexpr const char* kFormControlsForm = R"(object FormControls: TFormControls
  PositioningType = cxptFlow
  OnActivate = PageActivate
  OnBeforeRender = PageBeforeRender
  object Edit1: TcxWebEdit
    Text = 'designed'
  end
  object Memo1: TcxWebMemo
    Lines.Strings = (
      'designed')
  end
  object ListBox1: TcxWebListBox
    Items = <
      item
        Text = 'A'
      end
      item
        Selected = True
        Text = 'B'
      end
      item
        Text = 'C'
      end>
    MultiSelect = True
  end
  object ComboBox1: TcxWebComboBox
    ItemIndex = 2
    Items = <
      item
        Text = 'X'
        Value = 'x'
      end
      item
        Text = 'Y'
        Value = 'y'
      end
      item
        Selected = True
        Text = 'Z'
        Value = 'z'
      end>
  end
end
)";

// What the page's controls hold.
struct Controls {
  std::string edit;
  std::vector<std::string> memo;
  // One flag per list item, in item order, since several can be selected at once.
  std::vector<bool> list;
  // -2 is no item index, so a combo box that was not read cannot pass for one that was.
  int combo = -2;
  bool operator==(const Controls&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Controls. It makes a failed comparison show the values.
void PrintTo(const Controls& c, std::ostream* os) {
  *os << "edit " << testing::PrintToString(c.edit) << ", memo " << testing::PrintToString(c.memo)
      << ", list " << testing::PrintToString(c.list) << ", combo " << c.combo;
}

// Copies the values out, because the page belongs to the request while the test compares after the
// answer. The casts are unchecked and rely on the names and classes in the design.
Controls Read(TProdPage& page) {
  Controls c;
  c.edit = static_cast<TcxWebEdit*>(page.FindComponent("Edit1"))->Text();
  const TStrings& lines = *static_cast<TcxWebMemo*>(page.FindComponent("Memo1"))->Lines();
  for (int i = 0; i < lines.Count(); ++i) c.memo.push_back(lines.Strings(i));
  const TcxWebListItems& items =
      *static_cast<TcxWebListBox*>(page.FindComponent("ListBox1"))->Items();
  for (int i = 0; i < items.Count(); ++i) c.list.push_back(items.Items(i)->Selected());
  c.combo = static_cast<TcxWebComboBox*>(page.FindComponent("ComboBox1"))->ItemIndex();
  return c;
}

class FormControlValuesTest : public ProductionTest {
 protected:
  FormControlValuesTest() {
    // The resource is registered once per process, from bytes that outlive the lambda. The class,
    // the factory, the template and the hooks below are set again for each test.
    static std::once_flag once;
    std::call_once(once, [] {
      static const std::string design = ObjectTextToBinary(kFormControlsForm);
      RegisterResource("TFormControls", design.data(), design.size());
    });
    RegisterClass(TFormControls::StaticClass());
    WebRequestHandler()->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        TFormControls::StaticClass(),
        std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), wcaDestroy));
    Production().templates["FormControls.html"] =
        "<loom:form id=\"FormControls\"><loom:edit id=\"Edit1\"><loom:memo id=\"Memo1\">"
        "<loom:listbox id=\"ListBox1\"><loom:combobox id=\"ComboBox1\"></loom:form>";
    // The two hooks bracket the reading of the post: activate sees what the design or the page
    // state gave, beforeRender what the posted fields made of it.
    Production().activate = [this](TProdPage& page) { activated = Read(page); };
    Production().beforeRender = [this](TProdPage& page) { rendered = Read(page); };
  }

  // Without a state argument the field is sent empty, and the posted fields then act on the
  // controls as designed.
  ProdAnswer Post(const std::string& fields, const std::string& state = {}) {
    return Request("/FormControls",
                   "__FORMNAME=FormControls&__FORMSTATE=" + HTTPEncode(state) + "&" + fields);
  }

  Controls activated;  // as the state left them, before the post is read
  Controls rendered;   // after the post was read
};

TEST_F(FormControlValuesTest, PostedFieldsBecomeTheTextsAndSelections) {
  ProdAnswer first = Request("/FormControls");
  ASSERT_EQ(first.status, 200) << first.content;
  EXPECT_EQ(rendered, (Controls{"designed", {"designed"}, {false, true, false}, 2}));

  // In the encoded body + is a blank, %22 a quote and %0D%0A a line break, which splits the memo
  // text into two lines. Repeating ListBox1 is how a form posts several selected options.
  ProdAnswer answer =
      Post("Edit1=hello+%22world%22&Memo1=one%0D%0Atwo&ListBox1=0&ListBox1=2&ComboBox1=nothing");
  ASSERT_EQ(answer.status, 200) << answer.content;
  EXPECT_EQ(rendered, (Controls{"hello \"world\"", {"one", "two"}, {true, false, true}, 0}))
      << "a combo box value no item has selects the first item";
  // The list options carry their index as value, the combo options their Value text. Quotes in the
  // edit come back as &quot; so that they do not end the attribute.
  for (const char* html :
       {"<input name=\"Edit1\" type=\"text\" value=\"hello &quot;world&quot;\" ",
        "\">one\r\ntwo</textarea>", "<option selected value=\"0\">A</option>",
        "<option value=\"1\">B</option>", "<option selected value=\"2\">C</option>",
        "<option selected value=\"x\">X</option>", "<option value=\"z\">Z</option>"}) {
    EXPECT_NE(answer.content.find(html), std::string::npos) << html << "\n" << answer.content;
  }
}

TEST_F(FormControlValuesTest, AListValueNoItemHasFailsTheRequestWithTheListError) {
  // Index 1 exists and 9 does not, so one unknown value among valid ones is enough to fail the
  // request. The message names -1, not the posted 9.
  ProdAnswer answer = Post("ListBox1=1&ListBox1=9");
  EXPECT_NE(answer.content.find("<h1>Internal Application Error</h1>"), std::string::npos)
      << answer.content;
  EXPECT_NE(answer.content.find("List index out of bounds (-1)"), std::string::npos)
      << answer.content;
}

TEST_F(FormControlValuesTest, ThePageStateCarriesThePostedValuesToTheNextPost) {
  ProdAnswer first = Post("Edit1=kept&Memo1=a%0D%0Ab&ListBox1=0&ListBox1=2&ComboBox1=y");
  ASSERT_EQ(first.status, 200) << first.content;
  // ComboBox1=y names the second item, so the index is 1; posting 0 and 2 leaves B unselected
  // although the design selects it.
  const Controls posted{"kept", {"a", "b"}, {true, false, true}, 1};
  EXPECT_EQ(rendered, posted);

  // A browser posts the fields as it shows them; the state alone already holds them.
  ProdAnswer second = Post("Edit1=kept&Memo1=a%0D%0Ab&ListBox1=0&ListBox1=2&ComboBox1=y",
                           HiddenValue(first.content, "__FORMSTATE"));
  ASSERT_EQ(second.status, 200) << second.content;
  // activated is read before the second post's fields are applied, so this equality can come only
  // from the state.
  EXPECT_EQ(activated, posted);
  EXPECT_EQ(rendered, posted);

  // Nothing selected in the list posts nothing for it.
  Post("Edit1=&Memo1=", HiddenValue(second.content, "__FORMSTATE"));
  // The list and the combo box are missing from this post, and that counts as an answer: the list
  // loses its selection and the combo box goes to item 0 instead of keeping 1. An empty memo has
  // no lines, not one empty line.
  EXPECT_EQ(rendered, (Controls{"", {}, {false, false, false}, 0}));
}

// Unit PasswordPage; design: a password edit on a page the module list keeps between requests.
class TPasswordPage : public TProdPage {
  QS_CLASS(TPasswordPage)
 public:
  using TProdPage::TProdPage;
};

const TClassInfo& TPasswordPage::StaticClass() {
  // OnActivate in the design below resolves through TProdPage, as this class publishes nothing
  // itself.
  static const TClass<TPasswordPage> info("TPasswordPage", "PasswordPage",
                                          &TProdPage::StaticClass());
  return info;
}

constexpr const char* kPasswordPageForm = R"(object PasswordPage: TPasswordPage
  PositioningType = cxptFlow
  OnActivate = PageActivate
  object Password1: TcxWebEdit
    Password = True
  end
end
)";

// A post without page state is read into a page the module list may keep; a password is never
// in the page's image, so comparing images alone would hand it to the next visitor.
TEST_F(ProductionTest, APostedPasswordNeverReachesTheNextVisitorOfAKeptPage) {
  static std::once_flag once;
  std::call_once(once, [] {
    static const std::string design = ObjectTextToBinary(kPasswordPageForm);
    RegisterResource("TPasswordPage", design.data(), design.size());
  });
  RegisterClass(TPasswordPage::StaticClass());
  // wcaCache, where the pages above use wcaDestroy, lets the page object be used again for a later
  // request. Without that the password could not reach another visitor and the test would prove
  // nothing.
  WebRequestHandler()->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
      TPasswordPage::StaticClass(),
      std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), wcaCache));
  Production().templates["PasswordPage.html"] =
      "<loom:form id=\"PasswordPage\"><loom:edit id=\"Password1\"></loom:form>";
  std::vector<std::string> activated;
  // Runs before the post is read, so the entry for the second request does not show the password;
  // a leak would appear in the third.
  Production().activate = [&activated](TProdPage& page) {
    activated.push_back(static_cast<TcxWebEdit*>(page.FindComponent("Password1"))->Text());
  };

  ASSERT_EQ(Request("/PasswordPage").status, 200);
  // The post carries no __FORMSTATE, which is the case described above the test.
  ASSERT_EQ(Request("/PasswordPage", "__FORMNAME=PasswordPage&Password1=alice-secret").status, 200);
  ASSERT_EQ(Request("/PasswordPage").status, 200);
  // The size check guards the indexing below and shows that each of the three requests activated a
  // page.
  ASSERT_EQ(activated.size(), 3u);
  // Comparing with the first visit avoids assuming what an undesigned password reads as.
  EXPECT_EQ(activated[2], activated[0]) << "the next visitor's page is as the design made it";
  EXPECT_NE(activated[2], "alice-secret");
}

}  // namespace
}  // namespace qs::test
