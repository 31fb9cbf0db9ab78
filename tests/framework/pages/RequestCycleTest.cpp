// The request cycle of the application services, driven through the platform's request
// handler with the designed home module and the test pages.
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>

#include "framework/intf/ScriptErrors.h"
#include "framework/services/ErrorPage.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/framework/pages/PagesFixtures.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// Sends whole requests through a Browser and checks what comes back: content, status, the number
// of sends, and the order of the logged events. A test sets its hooks first, because some of them
// run while the home module is being made by the first request, then calls Get and compares the
// answer. Log().Take() hands over the entries and empties the log, so each call sees only what
// happened since the last one. Pages answer "<registered name>:<requested name>" unless a page
// hook replaces that, and failures are compared with the literal error page built here from a
// message and the request's path.
std::string ErrorPage(const std::string& message, const std::string& italic) {
  return "<h1>Internal Application Error</h1>\r\n<p>" + message + "\r\n<p><hr width=\"100%\"><i>" +
         italic + "</i>";
}

// Registration happens in the constructor, before a test body can set a hook or send a request.
// The Browser lasts for one test, so its requests share one session.
class RequestCycleTest : public WebAppTest {
 protected:
  RequestCycleTest() { Register(); }
  Browser browser;
};

TEST_F(RequestCycleTest, TheLastPathSegmentNamesThePageWhateverItsCase) {
  struct Case {
    const char* path;
    const char* content;
  };
  // The part before the colon is the name the page was registered with, the part after it the
  // segment as the browser wrote it. So "/x/y/second" gives "Second:second": the leading segments
  // are ignored and the case is kept. A trailing slash adds no empty segment.
  for (const Case& c : std::initializer_list<Case>{
           {"/It", "It:It"},
           {"/it/", "It:it"},
           {"/foo/It/", "It:It"},
           {"/IT", "It:IT"},
           {"/x/y/second", "Second:second"},
       }) {
    Answer answer = browser.Get(c.path);
    EXPECT_TRUE(answer.handled) << c.path;
    EXPECT_EQ(answer.sentCount, 1) << c.path;
    EXPECT_EQ(answer.status, 200) << c.path;
    EXPECT_EQ(answer.content, c.content) << c.path;
  }
}

TEST_F(RequestCycleTest, AnEmptyPathGoesToTheFirstRegisteredPageOrToDefaultPage) {
  // With no segment to go by, the page is dispatched under its own registered name, hence "It" on
  // both sides of the colon.
  EXPECT_EQ(browser.Get("").content, "It:It");
  EXPECT_EQ(browser.Get("/").content, "It:It");
}

TEST_F(RequestCycleTest, DefaultPageFromTheHomeModuleWins) {
  // This hook runs as the home module is made by the first request, so it must be set before any
  // Get. The default replaces only an empty path; "/It" still reaches its own page.
  Hooks().onCreate = [](THomeTest& home) { home.SetDefaultPage("Second"); };
  EXPECT_EQ(browser.Get("/").content, "Second:Second");
  EXPECT_EQ(browser.Get("/It").content, "It:It");
}

TEST_F(RequestCycleTest, UnpublishedAndUnknownPagesAndModulesWithoutContentGiveTheErrorPage) {
  EXPECT_EQ(browser.Get("/Hidden").content, ErrorPage("Web Page not found: Hidden", "/Hidden"));
  EXPECT_EQ(browser.Get("/NoContent").content,
            ErrorPage("Web Page NoContent does not have content", "/NoContent"));
  // Both the message and the path are escaped: "<" and "&" become entities while ">" stays. The
  // "&amp;" in the request is plain text, so its ampersand is escaped once more and gives
  // "&amp;amp;". The error page goes out once with status 200, although the request counts as not
  // handled.
  Answer escaped = browser.Get("/foo/<b>&amp;");
  EXPECT_EQ(escaped.status, 200);
  EXPECT_EQ(escaped.sentCount, 1);
  EXPECT_FALSE(escaped.handled);
  EXPECT_EQ(escaped.content,
            ErrorPage("Web Page not found: &lt;b>&amp;amp;", "/foo/&lt;b>&amp;amp;"));
}

TEST_F(RequestCycleTest, OnPageNotFoundMaySuppressTheError) {
  // Only "Known" is marked as handled, which leaves an empty answer. For "Other" the flag stays
  // false and the error page follows as usual.
  Hooks().pageNotFound = [](const std::string& name, bool& handled) { handled = name == "Known"; };
  Answer known = browser.Get("/Known");
  EXPECT_TRUE(known.handled);
  EXPECT_EQ(known.content, "");
  EXPECT_EQ(browser.Get("/Other").content, ErrorPage("Web Page not found: Other", "/Other"));
}

class HiddenFirstTest : public WebAppTest {
 protected:
  // The argument puts the unpublished page Hidden first in the registration order.
  HiddenFirstTest() { Register(true); }
};

TEST_F(HiddenFirstTest, AnUnpublishedFirstPageStillCountsForTheDefaultPage) {
  Browser browser;
  // The default is picked before publication is checked, so the message names Hidden while the
  // italic line keeps the path "/" that was asked for.
  EXPECT_EQ(browser.Get("/").content, ErrorPage("Web Page not found: Hidden", "/"));
  EXPECT_EQ(browser.Get("/It").content, "It:It");
}

TEST_F(RequestCycleTest, APageExceptionBecomesTheErrorPageUnlessOnExceptionHandlesIt) {
  // One page throws a framework exception and the other a standard one, to show that both kinds
  // end in the error page with their own message.
  Hooks().page = [](TTestPage&, const std::string& name, TWebResponse&) {
    if (name == "It") throw EInvalidOperation("boom <1> & more");
    throw std::runtime_error("not ours");
  };
  EXPECT_EQ(browser.Get("/It").content, ErrorPage("boom &lt;1> &amp; more", "/It"));
  EXPECT_EQ(browser.Get("/Second").content, ErrorPage("not ours", "/Second"));

  // The handler covers two outcomes. For "boom" it sets the flag, so the response goes out once
  // with the empty content it had; for "not ours" it throws itself, and the page must still show
  // the first error, not the handler's.
  Hooks().exception = [](const Exception& e, bool& handled) {
    if (e.Message() == "not ours") throw EInvalidOperation("the handler fails");
    handled = true;  // left as it was
  };
  Answer handled = browser.Get("/It");
  EXPECT_EQ(handled.content, "");
  EXPECT_EQ(handled.sentCount, 1);
  EXPECT_EQ(browser.Get("/Second").content, ErrorPage("not ours", "/Second"))
      << "the failing handler's exception is dropped";
}

TEST_F(RequestCycleTest, AScriptErrorWithTwoErrorsShowsTwoTables) {
  // The two errors differ in description, include file and source line, so that each table can be
  // told from the other. The first source line holds a "<" to show that it is escaped too.
  std::vector<TcxWebScriptError> errors;
  errors.emplace_back(0, 3, 0x1391, "'foo' is undefined", "", 2, "JScript runtime error",
                      "a<foo();");
  errors.emplace_back(0, 1, 5, "Syntax error", "inc.inc", 7, "JScript compilation error", "}");
  EcxScriptError error(errors, "");
  Hooks().page = [&](TTestPage&, const std::string&, TWebResponse&) { throw error; };
  std::string content = browser.Get("/It").content;
  // This comparison takes its message from ErrorPageMessage itself, so it proves only that the
  // page carries that text. The literal searches after it pin down the text: headings numbered
  // from 0 and the marker under the escaped source line.
  EXPECT_EQ(content, ErrorPage(ErrorPageMessage(error), "/It"));
  EXPECT_NE(content.find("Error[0]: <font size=+2>JScript runtime error"), std::string::npos);
  EXPECT_NE(content.find("Error[1]: <font size=+2>JScript compilation error"), std::string::npos);
  EXPECT_NE(content.find("<pre>a&lt;foo();<br><font color=\"#FF0000\">---^"), std::string::npos);
  size_t tables = 0;
  // Each search starts one character past the last hit, so the same table is not counted twice and
  // the loop ends when none is left.
  for (size_t at = content.find("<table"); at != std::string::npos;
       at = content.find("<table", at + 1))
    ++tables;
  EXPECT_EQ(tables, 2u);
}

TEST_F(RequestCycleTest, OnBeforeDispatchPageWithHandledSkipsThePageButNotTheAfterEvent) {
  // The flag set in the before event leaves the page unrun and the content empty, yet the request
  // counts as handled. Both events get the name as requested, here "it" in lower case.
  Hooks().beforeDispatchPage = [](const std::string&, bool& handled) { handled = true; };
  Answer answer = browser.Get("/it");
  EXPECT_TRUE(answer.handled);
  EXPECT_EQ(answer.content, "");
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "before page it"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "after page it"), 1);
}

TEST_F(RequestCycleTest, TheCycleRunsItsStepsInOrder) {
  Hooks().sessionStart = [](TAbstractWebSession&) {};
  // No page module exists yet, so It is made during the dispatch and its activation is logged
  // after "before page It".
  browser.Get("/It");
  EXPECT_EQ(Log().Take(),
            (std::vector<std::string>{"session start", "before page It", "activate It",
                                      "after page It", "after dispatch", "deactivate It"}))
      << "a page module made on demand is activated as it is made";
  // It is now in the module list and is activated ahead of the dispatch, so the first two page
  // entries change places. The browser comes back with its session, so no start event is logged.
  browser.Get("/It");
  EXPECT_EQ(Log().Take(),
            (std::vector<std::string>{"activate It", "before page It", "after page It",
                                      "after dispatch", "deactivate It"}))
      << "the cached page module is activated before the dispatch";
}

TEST_F(RequestCycleTest, OnBeforeDispatchWithHandledSkipsTheDispatchButNotOnAfterDispatch) {
  // The handler only fills the response and leaves the sending to the end of the cycle, which
  // happens once. The page and its before event are skipped.
  Hooks().beforeDispatch = [](TWebRequest*, TWebResponse* response, bool& handled) {
    response->SetContent("early");
    handled = true;
  };
  Answer answer = browser.Get("/It");
  EXPECT_EQ(answer.content, "early");
  EXPECT_EQ(answer.sentCount, 1);
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "after dispatch"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "before page It"), 0);
}

TEST_F(RequestCycleTest, TheDesignedDispatchActionsGoBeforeThePages) {
  // This action sends the response itself, so the cycle must neither send again nor raise the
  // after-dispatch event.
  Answer sent = browser.Get("/send");
  EXPECT_EQ(sent.content, "action Send");
  EXPECT_EQ(sent.sentCount, 1) << "a response already sent is not sent again";
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "after dispatch"), 0);

  // This action only sets the content. The cycle goes on to the after-dispatch event and sends the
  // response, but no page is dispatched.
  Answer answered = browser.Get("/answer");
  EXPECT_EQ(answered.content, "action Answer");
  EXPECT_EQ(answered.sentCount, 1);
  log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "after dispatch"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "before page answer"), 0);
}

TEST_F(RequestCycleTest, ThePageModuleSeesTheRequestOnlyWhileActive) {
  TTestPage* seen = nullptr;
  // The hook keeps the page's address for use after the request. That works because the module
  // stays in the list between requests; only its links to request, response and session are
  // cleared.
  Hooks().activate = [&](TTestPage& page) {
    seen = &page;
    EXPECT_EQ(page.GetHelper().Request()->PathInfo(), "/It");
    EXPECT_NE(page.GetHelper().Session(), nullptr);
    EXPECT_EQ(page.GetHelper().Response(), &WebContext()->Response());
  };
  browser.Get("/It");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->GetHelper().Request(), nullptr);
  EXPECT_EQ(seen->GetHelper().Response(), nullptr);
  EXPECT_EQ(seen->GetHelper().Session(), nullptr);
}

TEST_F(RequestCycleTest, ActivationAndCreationExceptionsGoToTheApplicationHandler) {
  std::vector<std::string> handled;
  // The handler gets an exception_ptr, so it has to rethrow to reach the message. It holds a
  // reference to the local vector and must therefore be removed before the test ends.
  SetApplicationExceptionHandler([&](TObject*, const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      handled.push_back(e.Message());
    }
  });
  Hooks().onCreate = [](THomeTest&) { throw EInvalidOperation("create failed"); };
  Hooks().activate = [](TTestPage&) { throw EInvalidOperation("activate failed"); };
  // Neither failure stops the request: the page still answers. The messages arrive in the order of
  // the cycle, the home module's creation before the page's activation.
  EXPECT_EQ(browser.Get("/It").content, "It:It");
  SetApplicationExceptionHandler({});
  EXPECT_EQ(handled, (std::vector<std::string>{"create failed", "activate failed"}));
}

TEST_F(RequestCycleTest, AFailingDeactivationStillEndsTheRequestsContext) {
  Hooks().deactivate = [](TTestPage&) { throw EInvalidOperation("deactivate failed"); };
  // The exception leaves through Get, but the context must be gone by then. Were it still set, the
  // next request would fail its assertion that no context exists.
  EXPECT_EQ(ErrorMessageOf<EInvalidOperation>([&] { browser.Get("/It"); }), "deactivate failed");
  EXPECT_EQ(WebContext(), nullptr);
  Hooks().deactivate = nullptr;
  EXPECT_EQ(browser.Get("/It").content, "It:It");
}

// A failing deactivation still lets every other module of the request go, so that none keeps
// the request it served; the first failure reaches the caller.
TEST_F(RequestCycleTest, AFailingDeactivationStillDeactivatesTheOtherModules) {
  // Both pages must be in the list first, since the modules held there take part in later requests
  // as well. The Take that follows drops the entries of this preparation.
  browser.Get("/It");
  browser.Get("/Second");  // the list now holds It and Second
  Log().Take();
  Hooks().deactivate = [](TTestPage& page) {
    // Second fails although It is the page requested. The order of deactivation is not fixed by
    // the test; it asks only that both entries are there.
    if (page.Name() == "Second") throw EInvalidOperation("deactivate failed");
  };
  EXPECT_EQ(ErrorMessageOf<EInvalidOperation>([&] { browser.Get("/It"); }), "deactivate failed");
  Hooks().deactivate = nullptr;
  std::vector<std::string> log = Log().Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "deactivate It"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "deactivate Second"), log.end());
}

TEST_F(RequestCycleTest, ARequestInsideAnotherRequestsContextFailsItsAssertion) {
  // The objects are declared in the order they depend on each other. The context comes last, so it
  // is destroyed first, while the response and request it refers to still exist.
  TWebModuleList modules(WebRequestHandler()->Factories());
  TTestWebRequest request;
  TTestWebResponse response(request);
  TWebContext context(modules, nullptr, response, request);
  EXPECT_EQ(ErrorMessageOf<EAssertionFailed>([&] { browser.Get("/It"); }),
            "WebContext must not be initialized yet");
}

TEST_F(RequestCycleTest, PageLinksCarryTheScriptName) {
  Hooks().page = [](TTestPage& page, const std::string&, TWebResponse& response) {
    // The link is built from the page's name and not from the path of the request, so "/foo/It"
    // yields "/app/It" without the "foo".
    TAbstractWebPageInfo* info = WebContext()->FindPageInfo(page.Name(), true, false);
    response.SetContent(info->GetPageHREF());
  };
  EXPECT_EQ(browser.Get("/foo/It").content, "/app/It");
}

}  // namespace
}  // namespace qs::test
