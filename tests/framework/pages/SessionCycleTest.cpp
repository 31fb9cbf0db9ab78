// Sessions through the whole request cycle: cookies, cookieless URLs, events, time-out, limit.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/services/SessionID.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebSession.h"
#include "tests/framework/pages/PagesFixtures.h"

namespace qs::test {
namespace {

// The session cookie header as a response must carry it.
std::string CookieHeader(const std::string& id) {
  // An id is a GUID in braces, 38 characters, and the cookie carries the braces percent-encoded:
  // {6E39...9A} becomes %7b6E39...9A%7d. An empty id stands for the header that clears the cookie;
  // it has to skip substr, which throws when the start lies past the end of the string.
  std::string value = id.empty() ? "" : "%7b" + id.substr(1, 36) + "%7d";
  return "VellSessionID=" + value + "; path=/app; HttpOnly; SameSite=Lax";
}

// The page counts its visits in the session and answers "<visits>/<time-out>".
void CountVisits(TTestPage& page, const std::string&, TWebResponse& response) {
  TAbstractWebSession& session = *page.GetHelper().Session();
  int visits = session.GetValue("Visits").AsInteger() + 1;
  session.SetValue("Visits", visits);
  response.SetContent(Format("%d/%d", {visits, session.GetTimeout()}));
}

class SessionCycleTest : public WebAppTest {
 protected:
  SessionCycleTest() {
    Register();
    // The store reads the fixture's now on each call of its clock, so time moves for it exactly
    // when a test calls AdvanceMinutes. The lambda holds a pointer to this fixture and must not be
    // called after the fixture is gone.
    WebSessions().SetClock([this] { return now; });
  }
  void AdvanceMinutes(int minutes) { now = IncMinute(now, minutes); }

  TDateTime now = EncodeDateTime(2024, 5, 1, 9, 0, 0, 0);
  Browser browser;
};

TEST_F(SessionCycleTest, ANewBrowserGetsASessionCookieAndItsStartEventInTheSameRequest) {
  Hooks().page = CountVisits;
  Answer first = browser.Get("/It");
  std::string id = browser.SessionID();
  ASSERT_TRUE(IsSessionIDString(id)) << id;
  EXPECT_EQ(first.setCookie, CookieHeader(id));
  EXPECT_EQ(first.content, "1/30") << "the design's DefaultTimeout";
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "session start"), 1);

  // 29 minutes stay below the 30 of the time-out, and the request renews the session: its last
  // touch moves to the advanced clock.
  AdvanceMinutes(29);
  Answer second = browser.Get("/It");
  EXPECT_EQ(second.content, "2/30");
  EXPECT_EQ(second.setCookie, CookieHeader(id));
  EXPECT_EQ(browser.SessionID(), id);
  EXPECT_DOUBLE_EQ(WebSessions().Items(0).LastTouchTime(), now);
  EXPECT_EQ(WebSessions().Count(), 1);
}

// A response sent before the request ends (by a dispatch action, OnBeforeDispatch or a redirect)
// carries the session's cookie as the end of the request would: never the empty value that
// would clear a live session in the browser.
TEST_F(SessionCycleTest, AResponseSentBeforeTheEndCarriesTheSessionCookie) {
  Hooks().beforeDispatch = [](TWebRequest* request, TWebResponse* response, bool& handled) {
    if (request->PathInfo() == "/early") {
      response->SendResponse();
      handled = true;
    } else if (request->PathInfo() == "/moved") {
      response->SendRedirect("/app/It");
      handled = true;
    }
  };
  for (const char* path : {"/send", "/early", "/moved"}) {
    // A browser without a cookie gets its session in this very request, so the early response has
    // to carry the new id.
    Browser fresh;
    Answer first = fresh.Get(path);
    EXPECT_EQ(first.sentCount, 1) << path;
    ASSERT_TRUE(IsSessionIDString(fresh.SessionID())) << path << ": " << first.setCookie;
    EXPECT_EQ(first.setCookie, CookieHeader(fresh.SessionID())) << path;

    // This browser outlives the loop, so it comes with a live session; the answer that is checked
    // is the second one, from the path under test.
    Answer again = browser.Get("/It");
    const std::string id = browser.SessionID();
    again = browser.Get(path);
    EXPECT_EQ(again.setCookie, CookieHeader(id)) << path;
    EXPECT_EQ(browser.SessionID(), id) << path;
  }
}

TEST_F(SessionCycleTest, StartAndEndHandlersReadAndWriteTheirSessionsValues) {
  std::vector<std::string> seen;
  Hooks().sessionStart = [&](TAbstractWebSession& session) {
    session.SetValue("Greeting", "hello " + session.GetSessionID().substr(1, 4));
    // Stored as Greeting and read as greeting: value names ignore case.
    seen.push_back(session.GetValue("greeting").AsString());
  };
  Hooks().sessionEnd = [&](TAbstractWebSession& session) {
    seen.push_back("ended after " + session.GetValue("Visits").AsString());
  };
  Hooks().page = [](TTestPage& page, const std::string& name, TWebResponse& response) {
    TAbstractWebSession& session = *page.GetHelper().Session();
    // Terminate comes before the visit is counted, yet the session must still take the new value:
    // Visits goes from 1 to 2 and the end handler reads 2.
    if (name == "Second") session.Terminate();
    CountVisits(page, name, response);
  };
  browser.Get("/It");
  std::string id = browser.SessionID();
  EXPECT_EQ(seen, std::vector<std::string>{"hello " + id.substr(1, 4)});
  EXPECT_EQ(WebSessions().GetValue(id, "Greeting").AsString(), "hello " + id.substr(1, 4));

  Log().Take();
  Answer ended = browser.Get("/Second");
  EXPECT_EQ(ended.setCookie, CookieHeader("")) << "the terminated session's cookie is cleared";
  EXPECT_EQ(seen.back(), "ended after 2");
  std::vector<std::string> log = Log().Take();
  auto end = std::find(log.begin(), log.end(), "session end");
  ASSERT_NE(end, log.end());
  // If the page entry were absent, find would give log.end(), which does not lie before end, so
  // the check fails in that case too.
  EXPECT_LT(std::find(log.begin(), log.end(), "after page Second"), end)
      << "the end event follows at the after-dispatch update";
  EXPECT_EQ(WebSessions().Count(), 0);

  browser.Get("/It");
  EXPECT_NE(browser.SessionID(), "") << "the cleared cookie leads to a new session";
}

TEST_F(SessionCycleTest, ASessionTimesOutAndTheBrowsersIdStartsAFreshOne) {
  std::vector<std::string> ended;
  Hooks().sessionEnd = [&](TAbstractWebSession& session) {
    ended.push_back(session.GetSessionID() + " " + session.GetValue("Visits").AsString());
  };
  Hooks().page = CountVisits;
  browser.Get("/It");
  browser.Get("/It");
  std::string id = browser.SessionID();
  // 31 minutes pass the 30 of the time-out, so the next request finds the old session expired,
  // with its 2 visits still readable in the end event.
  AdvanceMinutes(31);
  Answer later = browser.Get("/It");
  EXPECT_EQ(ended, std::vector<std::string>{id + " 2"});
  EXPECT_NE(browser.SessionID(), id) << "the new session gets an id of its own";
  EXPECT_EQ(later.content, "1/30") << "values gone, the time-out is the new session's";
  // This is 51 minutes after the old session's last touch but 20 after the new one's, so a time
  // still counted from the old session would show here.
  AdvanceMinutes(20);
  EXPECT_EQ(browser.Get("/It").content, "2/30") << "the new session did not time out";
  EXPECT_EQ(WebSessions().Count(), 1);
}

TEST_F(SessionCycleTest, OverTheSessionLimitARequestIsServedUntilItTouchesItsSession) {
  Hooks().onCreate = [](THomeTest& home) { home.SetMaxSessions(1); };
  // The page It leaves the session alone and Second counts in it, which separates a request that
  // needs its session from one that does not.
  Hooks().page = [](TTestPage& page, const std::string& name, TWebResponse& response) {
    if (name == "Second") CountVisits(page, name, response);
  };
  Browser first;
  first.Get("/It");
  EXPECT_EQ(WebSessions().MaxSessions(), 1);
  // The one place is taken by the first browser, so this request has no session; it is served all
  // the same, with an empty cookie value.
  Answer plain = browser.Get("/It");
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.setCookie, CookieHeader(""));
  Answer touching = browser.Get("/Second");
  EXPECT_EQ(touching.content,
            "<h1>Internal Application Error</h1>\r\n<p>Sessions limit is exceeded\r\n"
            "<p><hr width=\"100%\"><i>/Second</i>");
  EXPECT_EQ(WebSessions().ActiveCount(), 1);
}

// Past the store's limit, new sessions that no request came back to and that hold nothing make
// way for newer ones; a browser that returned its cookie, or whose page stored a value, keeps
// its session.
TEST_F(SessionCycleTest, BrowsersThatCameBackOrStoredAValueKeepTheirSessionsThroughAFlood) {
  WebSessions().SetMaxProbationSessions(2);
  std::vector<std::string> ended;
  Hooks().sessionEnd = [&](TAbstractWebSession& session) {
    ended.push_back(session.GetSessionID());
  };
  Hooks().page = [](TTestPage& page, const std::string& name, TWebResponse& response) {
    if (name == "Second") CountVisits(page, name, response);
  };
  Browser storing, passing;
  browser.Get("/It");
  browser.Get("/It");
  const std::string returning = browser.SessionID();
  storing.Get("/Second");
  passing.Get("/It");
  const std::string passed = passing.SessionID();
  // With a limit of 2, passing and flood[0] fill the places. flood[1] makes it three and ends
  // passing; flood[2] ends flood[0]. The browsers that returned or stored a value take no place in
  // this count.
  std::vector<Browser> flood(3);
  for (Browser& other : flood) other.Get("/It");
  ASSERT_EQ(ended, (std::vector<std::string>{passed, flood[0].SessionID()}))
      << "the oldest first, each with its end event";

  EXPECT_EQ(browser.Get("/It").setCookie, CookieHeader(returning));
  EXPECT_EQ(storing.Get("/Second").content, "2/30");
  passing.Get("/It");
  EXPECT_NE(passing.SessionID(), passed) << "its session ended";
  EXPECT_TRUE(IsSessionIDString(passing.SessionID()));
}

class CookielessTest : public SessionCycleTest {
 protected:
  CookielessTest() {
    // The hook is set before the test's first request. A test that assigns onCreate itself
    // replaces this one and gets cookies back.
    Hooks().onCreate = [](THomeTest& home) { home.SetUseCookie(false); };
  }
};

TEST_F(CookielessTest, ARequestWithoutTheIdIsRedirectedWithoutItsQuery) {
  Answer answer = browser.Get("/foo/It", "a=1&b=2");
  ASSERT_EQ(WebSessions().Count(), 1);
  std::string id = WebSessions().Items(0).ID();
  EXPECT_EQ(answer.status, 302);
  EXPECT_EQ(answer.sentCount, 1);
  // The id goes between the application's path and the rest: /foo/It becomes /app/{id}/foo/It, and
  // a=1&b=2 is lost.
  EXPECT_EQ(answer.location, "/app/" + id + "/foo/It");
  EXPECT_EQ(answer.setCookie, "");
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "before page It"), 0);
}

TEST_F(CookielessTest, ARequestCarryingTheIdIsServedAndLinksCarryIt) {
  Hooks().page = [](TTestPage& page, const std::string& name, TWebResponse& response) {
    TAbstractWebPageInfo* info = WebContext()->FindPageInfo(page.Name(), true, false);
    response.SetContent(name + " " + info->GetPageHREF());
  };
  browser.Get("/It");
  std::string id = WebSessions().Items(0).ID();
  Answer served = browser.Get("/" + id + "/foo/It");
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.content, "It /app/" + id + "/It");
  EXPECT_EQ(WebSessions().Count(), 1);
  std::vector<std::string> log = Log().Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "session start"), 1)
      << "the start event waits for the request that carries the id";

  // In lower case the id is still a GUID by form, so its segment is cut from the URL, but it
  // matches no session and a second one is made.
  Answer lower = browser.Get("/" + LowerCase(id) + "/It");
  ASSERT_EQ(WebSessions().Count(), 2) << "the store tells the ids apart";
  std::string fresh = WebSessions().Items(1).ID();
  EXPECT_NE(LowerCase(fresh), LowerCase(id)) << "an id the store does not hold is never adopted";
  EXPECT_EQ(lower.location, "/app/" + fresh + "/It") << "the stale id leaves the URL";
}

// A session leaves probation when the id comes back in the URL as it does with the cookie.
TEST_F(CookielessTest, AnIdThatCameBackInTheURLKeepsItsSessionThroughAFlood) {
  WebSessions().SetMaxProbationSessions(2);
  // A location reads /app/{id}/It: the 5 characters of /app/ are skipped and the 38 of the braced
  // id taken.
  auto idOf = [](const Answer& redirect) { return redirect.location.substr(5, 38); };
  const std::string kept = idOf(browser.Get("/It"));
  EXPECT_EQ(browser.Get("/" + kept + "/It").status, 200);
  const std::string passed = idOf(browser.Get("/It"));
  // Each round is a new visitor. With a limit of 2 the second round ends the session of passed,
  // which did not come back.
  for (int i = 0; i < 3; ++i) Browser().Get("/It");

  EXPECT_EQ(browser.Get("/" + kept + "/It").status, 200);
  Answer stale = browser.Get("/" + passed + "/It");
  EXPECT_EQ(stale.status, 302) << "its session ended";
  EXPECT_NE(idOf(stale), passed);
}

TEST_F(CookielessTest, AnIdChosenByTheClientIsNeverAdopted) {
  // A well-formed GUID that the store did not issue: its segment is dropped and a new id stands in
  // its place.
  std::string planted = "{6E39CB2C-D67E-47D4-8829-BBC45982CB9A}";
  Answer answer = browser.Get("/" + planted + "/It");
  ASSERT_EQ(WebSessions().Count(), 1);
  std::string id = WebSessions().Items(0).ID();
  EXPECT_NE(id, planted);
  EXPECT_EQ(answer.location, "/app/" + id + "/It");
}

TEST_F(CookielessTest, ASegmentThatIsNoGuidIsNoSessionId) {
  // G is no hexadecimal digit, so the segment is an ordinary part of the path and stays in the
  // redirect, behind the new id.
  std::string bogus = "{6E39CB2C-D67E-47D4-8829-BBC45982CB9G}";
  Answer answer = browser.Get("/" + bogus + "/It");
  ASSERT_EQ(WebSessions().Count(), 1);
  std::string id = WebSessions().Items(0).ID();
  EXPECT_NE(id, bogus);
  EXPECT_EQ(answer.location, "/app/" + id + "/" + bogus + "/It");
}

}  // namespace
}  // namespace qs::test
