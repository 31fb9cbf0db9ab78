// The page module in the request cycle: first requests and post-backs, posted values, client
// state and actions, the content events, pages without template, redirects and the page form.
#include "framework/pages/WebPageModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "framework/controls/WebLabel.h"
#include "framework/pages/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebResponse.h"
#include "tests/framework/pages/ProductionFixtures.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

// Matches whole entries only. Tests use this where just the presence of a step matters and compare
// the full log where the order does.
bool Has(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

class WebPageModuleTest : public ProductionTest {
 protected:
  // ProdEmpty gets no template here, which is what makes it the page without content further down.
  WebPageModuleTest() {
    Production().templates["ProdPages.html"] = "<loom:form id=\"ProdPage\"></loom:form>";
  }
  // The log since the last call.
  Log Take() { return std::exchange(ProductionLog(), {}); }
};

// Without a posted body no value is read and no action runs, yet the after-action step still
// visits Recorder1. Rendering is nested inside content generation, which starts only once the
// actions are over.
TEST_F(WebPageModuleTest, AGetIsAFirstRequest) {
  ProdAnswer answer = Request("/ProdPage");
  EXPECT_TRUE(answer.handled);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(Take(), (Log{"activate", "before action", "after Recorder1 creating=0", "after action",
                         "before generate ProdPage", "before render", "after render",
                         "after generate ProdPage"}));
}

TEST_F(WebPageModuleTest, ThePostBelongsToThePageWhenTPlusFormNameIsItsClassInAnyCase) {
  for (const char* body : {"__FORMNAME=ProdPage", "__FORMNAME=prodpage", "__FORMNAME=PRODPAGE"}) {
    Request("/ProdPage", body);
    EXPECT_TRUE(Has(Take(), "before get values")) << body;
  }
  // With a foreign, empty or absent form name the posted values stay unread, but the page still
  // goes through its action step.
  for (const char* body : {"__FORMNAME=ProdEmpty", "__FORMNAME=", "x=1"}) {
    Request("/ProdPage", body);
    Log log = Take();
    EXPECT_FALSE(Has(log, "before get values")) << body;
    EXPECT_TRUE(Has(log, "before action")) << body;
  }
}

// The values step ends before the action starts, so an action sees what was posted and not what
// the design holds. The action name and the shift state arrive together: A:B:C with 3 is logged as
// A:B:C:3.
TEST_F(WebPageModuleTest, APostBackReadsValuesThenClientStateThenRunsTheAction) {
  ProdAnswer answer = Request("/ProdPage",
                              "__FORMNAME=ProdPage&test=y&__TARGETNAME=Recorder1&__ACTIONNAME=A:B:C"
                              "&__SHIFTSTATE=3");
  EXPECT_EQ(Take(),
            (Log{"activate", "before get values", "values Recorder1: test=", "changed Recorder1",
                 "after get values", "before action", "action Recorder1: A:B:C:3",
                 "after Recorder1 creating=0", "after action", "before generate ProdPage",
                 "before render", "after render", "after generate ProdPage"}))
      << "the page's Values took the posted test field before the recorder read it";
  EXPECT_TRUE(Contains(answer.content, "<input name=\"test\" type=\"hidden\" value=\"y\" />"));
}

// The log joins name, parameter and shift state with colons, so CLICK without a parameter shows as
// CLICK::0. A shift state that is absent, empty or not a number counts as 0, and an empty action
// name still reaches the target.
TEST_F(WebPageModuleTest, TheActionNameIsSplitAtItsFirstColon) {
  struct Case {
    const char* posted;
    const char* logged;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"__ACTIONNAME=CLICK:Item1&__SHIFTSTATE=x", "action Recorder1: CLICK:Item1:0"},
           {"__ACTIONNAME=CLICK", "action Recorder1: CLICK::0"},
           {"__ACTIONNAME=A:B:C&__SHIFTSTATE=", "action Recorder1: A:B:C:0"},
           {"__ACTIONNAME=", "action Recorder1: ::0"},
       }) {
    Request("/ProdPage", std::string("__FORMNAME=ProdPage&__TARGETNAME=Recorder1&") + c.posted);
    EXPECT_TRUE(Has(Take(), c.logged)) << c.posted;
  }
}

// The part before the underscore names the module and the part after it the component, so
// ProdData_Edit1 reaches Edit1 although the request is for ProdPage. An unknown module is passed
// over and the request goes on to the after-actions.
TEST_F(WebPageModuleTest, TheTargetMayNameAComponentOfAnotherModule) {
  Request("/ProdPage", "__FORMNAME=ProdPage&__TARGETNAME=ProdData_Edit1&__ACTIONNAME=CLICK:I1");
  EXPECT_TRUE(Has(Take(), "action Edit1: CLICK:I1:0"));
  Request("/ProdPage", "__FORMNAME=ProdPage&__TARGETNAME=Nobody_Edit1&__ACTIONNAME=CLICK");
  Log log = Take();
  // Only entries that start with "action " come from a component; "before action" and "after
  // action" are the page's own and do not count.
  EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                           [](const std::string& e) { return e.starts_with("action "); }));
  EXPECT_TRUE(Has(log, "after Recorder1 creating=0"));
}

TEST_F(WebPageModuleTest, AnEmptyTargetRunsNoActionButEveryAfterActions) {
  Request("/ProdPage", "__FORMNAME=ProdPage&__TARGETNAME=&__ACTIONNAME=CLICK");
  Log log = Take();
  EXPECT_FALSE(Has(log, "action Recorder1: CLICK::0"));
  EXPECT_TRUE(Has(log, "after Recorder1 creating=0"));
}

TEST_F(WebPageModuleTest, AnEmptyPostedValueRemovesItsLineAndTheOthersAreStillRead) {
  // The hook runs before the values are read, so the list holds test and then more when the post
  // is applied. The empty value drops the line of test and more moves up into its place; a loop
  // that simply went on to the next index would pass it over and leave it at 1.
  Production().activate = [](TProdPage& page) { page.GetValueList().Add("more=1"); };
  ProdAnswer answer = Request("/ProdPage", "__FORMNAME=ProdPage&test=&more=2");
  EXPECT_FALSE(Contains(answer.content, "name=\"test\""));
  EXPECT_TRUE(Contains(answer.content, "<input name=\"more\" type=\"hidden\" value=\"2\" />"));
}

TEST_F(WebPageModuleTest, PostedValuesGoBackIntoThePageEncoded) {
  // The posted text decodes to a quote, a closing bracket, a b tag and an ampersand. Written raw,
  // the first two would end the value and the input element, and the rest would become markup.
  ProdAnswer answer = Request("/ProdPage", "__FORMNAME=ProdPage&test=%22%3E%3Cb%3E%26");
  EXPECT_TRUE(Contains(
      answer.content, "<input name=\"test\" type=\"hidden\" value=\"&quot;&gt;&lt;b&gt;&amp;\" />"))
      << answer.content;
}

TEST_F(WebPageModuleTest, TheClientStateComesFromTheHiddenFields) {
  IcxWebControl* active = nullptr;
  // Starting at -1 tells a position read as 0 from one that was never read. The hook stays set for
  // all three requests and overwrites the variables in each, so a left position of 0 after 120
  // also shows that it does not carry over.
  int left = -1, top = -1, shift = -1;
  Production().beforeRender = [&](TProdPage& page) {
    active = page.GetActiveControl();
    left = page.GetClientLeftPos();
    top = page.GetClientTopPos();
    shift = page.GetShiftState();
  };
  ProdAnswer answer = Request(
      "/ProdPage",
      "__FORMNAME=ProdPage&__ACTIVECONTROLNAME=OK1&__LEFTPOS=120&__TOPPOS=7&__SHIFTSTATE=5");
  EXPECT_NE(active, nullptr);
  EXPECT_EQ(left, 120);
  EXPECT_EQ(top, 7);
  EXPECT_EQ(shift, 5);
  EXPECT_TRUE(Contains(answer.content, "window.scrollTo(120, 7);"));

  Request("/ProdPage", "__FORMNAME=ProdPage&__ACTIVECONTROLNAME=Recorder1&__LEFTPOS=a");
  EXPECT_EQ(active, nullptr) << "a component that is no control";
  EXPECT_EQ(left, 0);

  // 0x10 and $20, posted as %2420, would be 16 and 32 to a parser that takes C or Pascal
  // hexadecimal notation. Both have to give 0 here, so the scroll script still gets two numbers.
  answer =
      Request("/ProdPage", "__FORMNAME=ProdPage&__LEFTPOS=0x10&__TOPPOS=%2420&__SHIFTSTATE=x1");
  EXPECT_EQ(left, 0) << "the positions are decimal";
  EXPECT_EQ(top, 0);
  EXPECT_EQ(shift, 0);
  EXPECT_TRUE(Contains(answer.content, "window.scrollTo(0, 0);")) << answer.content;
}

TEST_F(WebPageModuleTest, AResponseSentByOnActivateLeavesThePageUnrendered) {
  Production().activate = [](TProdPage& page) {
    page.GetHelper().Response()->SetContent("sent early");
    page.GetHelper().Response()->SendResponse();
  };
  // The body is a post-back with a target, so a log of nothing but "activate" shows that values,
  // actions and rendering are all skipped once the response is out. The count of 1 shows that the
  // request cycle does not send it again.
  ProdAnswer answer = Request("/ProdPage", "__FORMNAME=ProdPage&__TARGETNAME=Recorder1");
  EXPECT_TRUE(answer.handled);
  EXPECT_EQ(answer.sentCount, 1);
  EXPECT_EQ(answer.content, "sent early");
  EXPECT_EQ(Take(), (Log{"activate"}));
}

TEST_F(WebPageModuleTest, ContentSetInOnBeforeRenderWins) {
  Production().beforeRender = [](TProdPage& page) {
    page.GetHelper().Response()->SetContent("mine");
  };
  ProdAnswer answer = Request("/ProdPage");
  EXPECT_EQ(answer.content, "mine");
  EXPECT_TRUE(Has(Take(), "after render"));
}

TEST_F(WebPageModuleTest, APageWithoutTemplateAnswersEmptyContent) {
  Production().beforeGenerateContent = [](TProdPage& page, bool&) {
    page.GetHelper().Response()->SetContent("earlier");
  };
  // Nothing is rendered, so the two generate events follow each other directly. A missing template
  // is no error: the request counts as handled, with status 200.
  ProdAnswer answer = Request("/ProdEmpty");
  EXPECT_TRUE(answer.handled);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content, "");
  EXPECT_EQ(Take(), (Log{"before generate ProdEmpty", "after generate ProdEmpty"}));
}

TEST_F(WebPageModuleTest, OnBeforeGenerateContentCanTakeThePage) {
  Production().beforeGenerateContent = [](TProdPage& page, bool& handled) {
    page.GetHelper().Response()->SetContent("taken");
    // Setting handled skips the render steps altogether, whereas content set in the before-render
    // event only replaces the result and the after-render event still fires.
    handled = true;
  };
  EXPECT_EQ(Request("/ProdPage").content, "taken");
  EXPECT_FALSE(Has(Take(), "before render"));
}

TEST_F(WebPageModuleTest, TheEncodingTypeIsTheFormsEnctype) {
  for (auto [type, text] :
       {std::pair{wetMultipart, "multipart/form-data"}, std::pair{wetText, "text/plain"},
        std::pair{wetApplication, "application/x-www-form-urlencoded"}}) {
    Production().activate = [type = type](TProdPage& page) { page.SetEncodingType(type); };
    // The text searched for ends with the closing bracket, so enctype has to be the last attribute
    // of the form tag.
    EXPECT_TRUE(Contains(Request("/ProdPage").content, std::string(" enctype=\"") + text + "\">"))
        << text;
  }
}

TEST_F(WebPageModuleTest, TheContentStreamKeepsThePlatformTags) {
  Production().templates["ProdPages.html"] = "a<#x p=\"1\">b";
  // These start values make the checks after the request fail if the hook is never reached. They
  // also catch an early stop in it, since a failed ASSERT leaves only the lambda and not the test.
  std::string included = "none";
  bool unknownHasNone = false;
  Production().activate = [&](TProdPage& page) {
    THandedStream stream = page.GetContentStream("ProdPage");
    ASSERT_TRUE(stream.IsOwned());
    included = static_cast<TStringStream&>(*stream).DataString();
    unknownHasNone = !page.GetContentStream("ProdEmpty");
  };
  Request("/ProdPage");
  EXPECT_EQ(included, "a<#x p=\"1\">b");
  EXPECT_TRUE(unknownHasNone);
}

TEST_F(WebPageModuleTest, ARedirectWithTheSessionCookieSendsTheMovedPage) {
  Production().activate = [](TProdPage& page) {
    // The redirect sends the response itself, so the page stops after activation. With a cookie on
    // the response it answers 200 and a page that leads on, not 302.
    page.RedirectToPage("Page2", "a=1", *page.GetHelper().Response());
  };
  ProdAnswer answer = Request("/ProdPage");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content, Format(msg::pages::kDocumentMovedPage, {"/app/Page2?a=1"}));
  EXPECT_EQ(Take(), (Log{"activate"}));
}

// Calls the page directly, without a request cycle around it, so each test decides on the request
// and the cookies. The request is declared before the response because the response is built on
// it.
class RedirectTest : public ProductionTest {
 protected:
  RedirectTest() { request.SetScriptName("/app"); }
  TComponentPtr<TProdPage> page = MakeOwnerless<TProdPage>();
  TTestWebRequest request;
  TTestWebResponse response{request};
};

TEST_F(RedirectTest, WithoutCookiesThePageRedirects) {
  Log events;
  page->SetOnAfterGenerateRedirectedContent(
      [&](TObject*, const std::string& name) { events.push_back("after " + name); });
  EXPECT_TRUE(page->RedirectToPage("Page2", "a=1", response));
  EXPECT_EQ(response.SentStatus(), 302);
  EXPECT_EQ(response.SentHeader("Location"), "/app/Page2?a=1");
  EXPECT_EQ(events, (Log{"after Page2"}));

  TTestWebResponse plain(request);
  // Empty parameters leave no question mark behind the page name.
  page->RedirectToPage("Page2", "", plain);
  EXPECT_EQ(plain.SentHeader("Location"), "/app/Page2");
}

TEST_F(RedirectTest, WithACookieTheMovedPageLeadsTheBrowserOn) {
  // One cookie on the response is enough to turn the 302 into a page with status 200. That page
  // leads on by meta refresh, by script and by link, and the address has to be right in all three.
  response.Cookies().Add()->SetName("c");
  EXPECT_TRUE(page->RedirectToPage("Page2", "a=1", response));
  EXPECT_EQ(response.SentStatus(), 200);
  EXPECT_EQ(response.SentContent(),
            "<html>\r\n  <head>\r\n    <title>Document Moved 301</title>\r\n"
            "    <meta http-equiv=\"Refresh\" content=\"0; url=/app/Page2?a=1\">\r\n"
            "    <script language=\"Javascript\" type=\"text/javascript\">\r\n"
            "      location.href=\"/app/Page2?a=1\"\r\n    </script>\r\n  </head>\r\n"
            "  <body>\r\n    <h1>Object Moved</h1><hr>\r\n"
            "    This Object may be found <a href=\"/app/Page2?a=1\">here.</a>\r\n"
            "  </body>\r\n</html>\r\n");

  TTestWebResponse quoted(request);
  quoted.Cookies().Add()->SetName("c");
  page->RedirectToPage("Page2", "q=\"<x>", quoted);
  EXPECT_TRUE(Contains(quoted.SentContent(), "location.href=\"/app/Page2?q=%22%3Cx%3E\""))
      << "nothing of the URL ends the attribute or the script string";
}

TEST_F(RedirectTest, AHandledBeforeEventSendsNothing) {
  page->SetOnBeforeGenerateRedirectedContent([](TObject*, const std::string&,
                                                const std::string& params,
                                                bool& handled) { handled = params == "mine"; });
  // The result is true although nothing was sent, so a caller cannot tell from it whether a
  // response went out.
  EXPECT_TRUE(page->RedirectToPage("Page2", "mine", response));
  EXPECT_EQ(response.SentCount(), 0);
}

TEST_F(RedirectTest, TheBrowserIsLookedUpPerRequestAndAdjustsThePositioning) {
  TWebModuleFactoryList factories;
  TWebModuleList modules(factories);
  // The context makes its request the current one while it lives, so activation has to happen
  // inside it. Browser and positioning are read before Deactivate because they go with the
  // request; the returned pointer stays usable because it points to static class data.
  auto activateFor = [&](const char* userAgent, TcxWebPositioningType* positioning) {
    TTestWebRequest from;
    from.SetHeader("User-Agent", userAgent);
    TTestWebResponse answer(from);
    TWebContext context(modules, nullptr, answer, from);
    page->Activate();
    const TcxWebBrowserMeta* browser = page->GetBrowser();
    *positioning = page->GetPositioningType();
    page->Deactivate();
    return browser;
  };
  page->SetPositioningType(cxptAbsolute);
  EXPECT_EQ(page->GetPositioningType(), cxptAbsolute) << "no browser known yet";
  TcxWebPositioningType during = cxptFlow;
  EXPECT_EQ(activateFor("Mozilla/4.7 [en] (WinNT; I)", &during), &TcxWebBrowserNS4::StaticClass());
  EXPECT_EQ(during, cxptGrid) << "Netscape 4 has no absolute positioning";
  EXPECT_EQ(page->GetPositioningType(), cxptAbsolute) << "the browser went with its request";
  // Both user agents begin with Mozilla/4, but only the one without MSIE may count as Netscape 4.
  EXPECT_EQ(activateFor("Mozilla/4.0 (compatible; MSIE 6.0)", &during),
            &TcxWebBrowserIE::StaticClass());
  EXPECT_EQ(during, cxptAbsolute);
}

// A module list keeps a page for the next request only while the page is as its design made it
// (whatever a request changed, published, makes it a new page) and the next request brings no
// state of its own for it.
TEST_F(RedirectTest, APageServesTheNextRequestOnlyAsItsDesignMadeIt) {
  auto* label = dynamic_cast<TcxWebLabel*>(page->FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  label->SetWebState(label->GetWebState().Exclude(wcsCreating));  // as a request's values left it
  // RequestEnded does more than answer: it also puts the label back into the creating state. Web
  // state therefore does not cost the page its reuse, unlike the changes listed below.
  EXPECT_TRUE(page->RequestEnded());
  EXPECT_TRUE(label->GetWebState().Contains(wcsCreating)) << "as in a new page";
  const std::vector<std::pair<const char*, std::function<void(bool undo)>>> changes{
      {"caption", [&](bool undo) { label->SetCaption(undo ? "Label1" : "a.txt"); }},
      {"visibility", [&](bool undo) { label->SetVisible(undo); }},
      {"values", [&](bool undo) { page->Values()->SetValue("test", undo ? "x" : "y"); }},
      {"page origin", [&](bool undo) { page->SetLeftPos(undo ? 0 : 5); }},
      {"new component",
       [&](bool undo) {
         if (undo) {
           page->FindComponent("Made")->Free();
         } else {
           page->Create<TcxWebLabel>("Made");
         }
       }},
  };
  // Each change is undone before the next, so a failure belongs to the one named. The answer is
  // true again after the undo, which shows a comparison with the design's values and not a mark
  // that something was touched.
  for (const auto& [what, change] : changes) {
    change(false);
    EXPECT_FALSE(page->RequestEnded()) << what;
    change(true);
    EXPECT_TRUE(page->RequestEnded()) << what;
  }

  // A construction that took something of its request (here in Loaded) leaves a page that
  // serves no other request, however unchanged it stays; one that took nothing is kept.
  Production().loaded = [](TProdPage& made) {
    TWebContext* context = WebContext();
    if (context != nullptr && !context->Request().Query().empty())
      static_cast<TcxWebLabel*>(made.FindComponent("Label1"))
          ->SetCaption(context->Request().Query());
  };
  TWebModuleFactoryList factories;
  TWebModuleList modules(factories);
  for (const char* query : {"alice-secret", ""}) {
    TTestWebRequest first;
    first.SetQuery(query);
    TTestWebResponse answer(first);
    TWebContext context(modules, nullptr, answer, first);
    // Built while the context lives, so Loaded sees the query. The caption is then already foreign
    // when construction ends, and a comparison with the state at that moment could not find it
    // out.
    TComponentPtr<TProdPage> made = MakeOwnerless<TProdPage>();
    EXPECT_EQ(made->RequestEnded(), *query == '\0') << query;
  }
  Production().loaded = nullptr;

  struct Post {
    const char* body;
    bool servable;
  };
  // Only a non-empty form state addressed to this page, in any letter case, rules the page out. An
  // empty one leaves nothing to restore, and one for ProdEmpty does not concern it.
  for (const Post& post : {Post{"", true}, Post{"__FORMNAME=ProdPage&__FORMSTATE=", true},
                           Post{"__FORMNAME=prodpage&__FORMSTATE=abc.def", false},
                           Post{"__FORMNAME=ProdEmpty&__FORMSTATE=abc.def", true}}) {
    TTestWebRequest next;
    if (*post.body != '\0') {
      next.SetMethod("POST");
      next.SetHeader("Content-Type", "application/x-www-form-urlencoded");
      next.SetBody(post.body);
    }
    EXPECT_EQ(page->CanServeRequest(next), post.servable) << post.body;
  }
}

TEST_F(RedirectTest, EveryComponentOfThePageKeepsItsStateUnlessExcepted) {
  TComponent* label = page->FindComponent("Label1");
  TComponent* button = page->FindComponent("OK1");
  auto other = MakeOwnerless<TProdData>();
  EXPECT_TRUE(page->IsPersistent(page.get()));
  EXPECT_TRUE(page->IsPersistent(label));
  EXPECT_FALSE(page->IsPersistent(other->FindComponent("Edit1")));
  // The excepted list turns the default round. While the default is to keep, the listed label is
  // the one reset; under pmReset it is the one kept and the unlisted button is reset. The page
  // itself stays persistent in both modes.
  page->ComponentPersistent()->ExceptedComponents().AddComponent(label);
  EXPECT_FALSE(page->IsPersistent(label));
  page->ComponentPersistent()->SetDefaultMode(pmReset);
  EXPECT_TRUE(page->IsPersistent(label));
  EXPECT_FALSE(page->IsPersistent(button));
  EXPECT_TRUE(page->IsPersistent(page.get()));
}

}  // namespace
}  // namespace qs::test
