/*
 * Supplies a home module and page modules whose events write to a shared log and run test hooks,
 * and a client that sends GET requests through the web request handler. A test builds the fixture,
 * sets hooks, calls Register and then Browser::Get; the handler reaches the modules through the
 * registered factories. Hooks and log are process-wide, so the fixture's constructor resets both
 * before each test body runs.
 */
#include "tests/framework/pages/PagesFixtures.h"

#include <mutex>
#include <utility>

#include "framework/services/ServicesUnit.h"
#include "framework/services/WebModuleFactories.h"
#include "framework/services/WebSession.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::test {

// Access is not locked. Concurrent requests may read the hooks only because nothing writes them
// once the first request has started.
TestHooks& Hooks() {
  static TestHooks hooks;
  return hooks;
}

void EventLog::Add(std::string event) {
  std::lock_guard guard(lock_);
  events_.push_back(std::move(event));
}

std::vector<std::string> EventLog::Take() {
  std::lock_guard guard(lock_);
  // The exchange leaves an empty list behind, so an event is returned once and a second Take gives
  // only what was added in between.
  return std::exchange(events_, {});
}

EventLog& Log() {
  static EventLog log;
  return log;
}

const TClassInfo& THomeTest::StaticClass() {
  // The strings are the names by which a form design binds its events, so a method renamed in C++
  // must keep its string or the design must change with it.
  static const TClass<THomeTest> info(
      "THomeTest", "HomeTest", &TcxWebHomeDataModule::StaticClass(),
      [](TPropertyTable<THomeTest>& p) {
        p.Method("HomeCreate", &THomeTest::HomeCreate);
        p.Method("HomeBeforeDispatch", &THomeTest::HomeBeforeDispatch);
        p.Method("HomeAfterDispatch", &THomeTest::HomeAfterDispatch);
        p.Method("HomeBeforeDispatchPage", &THomeTest::HomeBeforeDispatchPage);
        p.Method("HomeAfterDispatchPage", &THomeTest::HomeAfterDispatchPage);
        p.Method("HomePageNotFound", &THomeTest::HomePageNotFound);
        p.Method("HomeException", &THomeTest::HomeException);
        p.Method("HomeSessionStart", &THomeTest::HomeSessionStart);
        p.Method("HomeSessionEnd", &THomeTest::HomeSessionEnd);
        p.Method("HomeAction", &THomeTest::HomeAction);
      });
  return info;
}

void THomeTest::HomeCreate(TObject*) {
  if (Hooks().onCreate) Hooks().onCreate(*this);
}

void THomeTest::HomeBeforeDispatch(TObject*, TWebRequest* request, TWebResponse* response,
                                   bool& handled) {
  // The hook gets handled by reference and can end the dispatch itself; without a hook the
  // caller's value stays.
  if (Hooks().beforeDispatch) Hooks().beforeDispatch(request, response, handled);
}

void THomeTest::HomeAfterDispatch(TObject* sender, TWebRequest*, TWebResponse*, bool&) {
  // A wrong sender gets its own text, so a test that compares the log exactly fails when another
  // object raises the event.
  Log().Add(sender == this ? "after dispatch" : "after dispatch from elsewhere");
}

void THomeTest::HomeBeforeDispatchPage(TObject*, const std::string& pageName, bool& handled) {
  // Logged before the hook runs, so the entry precedes whatever the hook logs and remains even if
  // the hook throws.
  Log().Add("before page " + pageName);
  if (Hooks().beforeDispatchPage) Hooks().beforeDispatchPage(pageName, handled);
}

void THomeTest::HomeAfterDispatchPage(TObject*, const std::string& pageName) {
  Log().Add("after page " + pageName);
}

void THomeTest::HomePageNotFound(TObject*, const std::string& pageName, bool& handled) {
  if (Hooks().pageNotFound) Hooks().pageNotFound(pageName, handled);
}

void THomeTest::HomeException(TObject*, const Exception& e, bool& handled) {
  // Without a hook, handled is set to false explicitly, whatever value came in, so the exception
  // counts as unhandled.
  if (Hooks().exception)
    Hooks().exception(e, handled);
  else
    handled = false;
}

void THomeTest::HomeSessionStart(TObject* sender, TAbstractWebSession* session) {
  Log().Add(sender == this ? "session start" : "session start from elsewhere");
  if (Hooks().sessionStart) Hooks().sessionStart(*session);
}

void THomeTest::HomeSessionEnd(TObject* sender, TAbstractWebSession* session) {
  Log().Add(sender == this ? "session end" : "session end from elsewhere");
  if (Hooks().sessionEnd) Hooks().sessionEnd(*session);
}

void THomeTest::HomeAction(TObject* sender, TWebRequest*, TWebResponse* response, bool&) {
  auto* item = dynamic_cast<TWebActionItem*>(sender);
  // A sender that is not an action item gives a null cast and is logged as "action ?".
  std::string name = item != nullptr ? item->Name() : "?";
  Log().Add("action " + name);
  response->SetContent("action " + name);
  // The action named Send sends its response here; the others only set the content and leave
  // sending to the caller.
  if (name == "Send") response->SendResponse();
}

const TClassInfo& TTestPage::StaticClass() {
  static const TClass<TTestPage> info("TTestPage", "TestPages", &TcxWebDataModule::StaticClass(),
                                      [](TPropertyTable<TTestPage>& p) {
                                        p.Method("PageActivate", &TTestPage::PageActivate);
                                        p.Method("PageDeactivate", &TTestPage::PageDeactivate);
                                      });
  return info;
}

bool TTestPage::DispatchPage(const std::string& pageName, TWebResponse& response) {
  // The hook replaces the default answer entirely. Without it, a module named Second asked for
  // page Second writes "Second:Second". The result is true either way, even if the hook writes
  // nothing.
  if (Hooks().page)
    Hooks().page(*this, pageName, response);
  else
    response.SetContent(Name() + ":" + pageName);
  return true;
}

THandedStream TTestPage::GetContentStream(const std::string&) {
  return {};
}

bool TTestPage::RedirectToPage(const std::string& pageName, const std::string& params,
                               TWebResponse& response) {
  // Script "/app", page "Second" and params "a=1" give "/app/Second?a=1". Empty params still leave
  // the question mark, and params are inserted as they come, so the caller must encode them.
  response.SendRedirect(
      Format("%s/%s?%s", {response.HTTPRequest().ScriptName(), pageName, params}));
  return true;
}

void TTestPage::PageActivate(TObject*) {
  Log().Add("activate " + Name());
  if (Hooks().activate) Hooks().activate(*this);
}

void TTestPage::PageDeactivate(TObject*) {
  Log().Add("deactivate " + Name());
  if (Hooks().deactivate) Hooks().deactivate(*this);
}

// The stringized class identifier becomes the registered name, so the two cannot differ. The
// classes add no published methods of their own and name TTestPage as parent.
#define QS_TEST_PAGE_CLASS(Name, Unit)                                      \
  const TClassInfo& Name::StaticClass() {                                   \
    static const TClass<Name> info(#Name, Unit, &TTestPage::StaticClass()); \
    return info;                                                            \
  }
QS_TEST_PAGE_CLASS(TIt, "UploadPage")
QS_TEST_PAGE_CLASS(TSecond, "TestPages")
QS_TEST_PAGE_CLASS(THidden, "TestPages")
#undef QS_TEST_PAGE_CLASS

const TClassInfo& TNoContent::StaticClass() {
  // The parent is the plain data module, not TTestPage, so this class lacks the page content
  // interface although Register adds it as a page.
  static const TClass<TNoContent> info("TNoContent", "TestPages", &TcxWebDataModule::StaticClass());
  return info;
}

Answer Browser::Get(const std::string& pathInfo, const std::string& query) {
  TTestWebRequest request;
  request.SetScriptName("/app");
  request.SetPathInfo(pathInfo);
  request.SetQuery(query);
  // No cookie goes out until a response has set one. The value is held decoded, so it is encoded
  // again here.
  if (hasCookie_) request.SetCookie(kSessionCookieName, HTTPEncode(sessionID_));
  TTestWebResponse response(request);
  Answer answer;
  answer.handled = WebRequestHandler()->HandleRequest(request, response);
  answer.sentCount = response.SentCount();
  answer.status = response.SentStatus();
  answer.content = response.SentContent();
  answer.contentType = response.SentHeader("Content-Type");
  answer.setCookie = response.SentHeader("Set-Cookie");
  answer.location = response.SentHeader("Location");
  if (!answer.setCookie.empty()) {
    // "VellSessionID=<encoded value>; path=..."
    std::string pair = answer.setCookie.substr(0, answer.setCookie.find(';'));
    // "VellSessionID=a%20b; path=/" is cut at the semicolon, then after the equals sign, and
    // decoded to "a b". A response without the header skips this block and keeps the cookie
    // already held.
    sessionID_ = HTTPDecode(pair.substr(pair.find('=') + 1));
    hasCookie_ = true;
  }
  return answer;
}

WebAppTest::WebAppTest() {
  static std::once_flag forms;
  // The designs are registered once per process, while the web layer and services below start anew
  // for each test.
  std::call_once(forms, RegisterPagesTestForms);
  // Hooks of the previous test may capture its local variables, so they must be gone before
  // anything can raise an event.
  Hooks() = {};
  Log().Take();
  InitWeb();
  InitializeServices();
}

WebAppTest::~WebAppTest() {
  FinalizeWeb();
  FinalizeServices();
}

void WebAppTest::Register(bool hiddenFirst) {
  TWebRequestHandler& handler = *WebRequestHandler();
  // The pages differ only in class and published flag.
  auto page = [&](const TClassInfo& cls, bool published) {
    handler.AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        cls, std::make_unique<TcxWebPageInfo>("*.html", "", "", "", published, false, ""),
        wcaCache));
  };
  handler.AddWebModuleFactory(
      std::make_unique<TcxWebHomeDataModuleFactory>(THomeTest::StaticClass(), wcaCache));
  // Just one of the two conditions holds, so THidden is registered once, either ahead of the
  // published pages or after TSecond.
  if (hiddenFirst) page(THidden::StaticClass(), false);
  page(TIt::StaticClass(), true);
  page(TSecond::StaticClass(), true);
  if (!hiddenFirst) page(THidden::StaticClass(), false);
  page(TNoContent::StaticClass(), true);
}

}  // namespace qs::test
