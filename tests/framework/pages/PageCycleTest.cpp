// A designed page served through the real request cycle: the page a browser gets, and the
// post-back its button makes, which raises the click whose handler sets the label.
#include <gtest/gtest.h>

#include "framework/controls/WebLabel.h"
#include "platform/web/HTTPEncoding.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

class PageCycleTest : public ProductionTest {
 protected:
  PageCycleTest() {
    Production().templates["ProdPages.html"] =
        "<html><body>\r\n<loom:form id=\"ProdPage\">\r\n</loom:form>\r\n</body></html>";
    Production().activate = [](TProdPage& page) {
      if (page.IsFirstRequest())
        static_cast<TcxWebLabel*>(page.FindComponent("Label1"))->SetCaption("hello");
    };
    Production().click = [](TProdPage& page) {
      auto* label = static_cast<TcxWebLabel*>(page.FindComponent("Label1"));
      label->SetCaption(label->Caption() + " clicked");
    };
  }
};

TEST_F(PageCycleTest, APostBackOfTheButtonRaisesTheClickAndTheLabelShowsItsResult) {
  ProdAnswer first = Request("/ProdPage");
  ASSERT_EQ(first.status, 200) << first.content;
  EXPECT_NE(first.content.find("<html><body>\r\n<form name=\"ProdPage\" action=\"/app/ProdPage\" "
                               "method=\"post\" enctype=\"application/x-www-form-urlencoded\">"),
            std::string::npos)
      << first.content;
  EXPECT_NE(first.content.find("onclick=\"__doPostBack('OK1', 'CLICK')\""), std::string::npos);
  EXPECT_NE(first.content.find("name=\"__TARGETNAME\""), std::string::npos);
  EXPECT_NE(first.content.find("<nobr>hello</nobr>"), std::string::npos);
  EXPECT_EQ(HiddenValue(first.content, "__FORMNAME"), "ProdPage");

  // What __doPostBack('OK1', 'CLICK') posts, the page's state included.
  const std::string state = HiddenValue(first.content, "__FORMSTATE");
  ProdAnswer back = Request("/ProdPage", "__FORMNAME=ProdPage&__FORMSTATE=" + HTTPEncode(state) +
                                             "&test=x&__ACTIVECONTROLNAME=&__LEFTPOS=0"
                                             "&__TOPPOS=0&__TARGETNAME=OK1&__ACTIONNAME=CLICK");
  ASSERT_EQ(back.status, 200) << back.content;
  EXPECT_NE(back.content.find("<nobr>hello&nbsp;clicked</nobr>"), std::string::npos)
      << back.content;
  EXPECT_NE(std::find(ProductionLog().begin(), ProductionLog().end(), "click"),
            ProductionLog().end());
}

// The page module is made anew for every request, so what the label shows after a post comes
// from the state text alone.
TEST_F(PageCycleTest, TheStateCarriesTheLabelFromPostToPostAndAChangedStateIsRefused) {
  auto postBack = [this](const std::string& state) {
    return Request("/ProdPage", "__FORMNAME=ProdPage&__FORMSTATE=" + HTTPEncode(state) +
                                    "&__TARGETNAME=OK1&__ACTIONNAME=CLICK");
  };
  ProdAnswer first = Request("/ProdPage");
  ProdAnswer second = postBack(HiddenValue(first.content, "__FORMSTATE"));
  ProdAnswer third = postBack(HiddenValue(second.content, "__FORMSTATE"));
  EXPECT_NE(third.content.find("<nobr>hello&nbsp;clicked&nbsp;clicked</nobr>"), std::string::npos)
      << third.content;

  const std::string good = HiddenValue(second.content, "__FORMSTATE");
  ASSERT_GT(good.size(), 8u);
  std::string changed = good;
  changed[2] = changed[2] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {changed, good.substr(0, good.size() - 5), std::string("hJ2Y")}) {
    SCOPED_TRACE(bad);
    ProdAnswer refused = postBack(bad);
    EXPECT_NE(refused.content.find("<h1>Internal Application Error</h1>"), std::string::npos);
    EXPECT_NE(refused.content.find("The page state has been changed or belongs to another server "
                                   "or version of the application"),
              std::string::npos)
        << refused.content;
    EXPECT_EQ(refused.content.find("clicked"), std::string::npos) << "nothing of it was applied";
  }
  // The refusals left nothing behind: the good state still works.
  EXPECT_NE(postBack(good).content.find("<nobr>hello&nbsp;clicked&nbsp;clicked</nobr>"),
            std::string::npos);
}

TEST_F(PageCycleTest, TheActionOfAFirstRequestRunsToo) {
  // Another page's form: no state or values are taken from the post, but its action runs.
  ProdAnswer answer =
      Request("/ProdPage", "__FORMNAME=ProdEmpty&test=y&__TARGETNAME=OK1&__ACTIONNAME=CLICK");
  EXPECT_NE(answer.content.find("<nobr>hello&nbsp;clicked</nobr>"), std::string::npos)
      << answer.content;
  EXPECT_NE(answer.content.find("<input name=\"test\" type=\"hidden\" value=\"x\" />"),
            std::string::npos);
}

}  // namespace
}  // namespace qs::test
