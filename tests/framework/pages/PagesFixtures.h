// The designed home module, small page modules and the request helpers of the request cycle
// tests. The modules' events call the hooks a test sets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/intf/WebPageContent.h"
#include "framework/pages/WebDataModule.h"
#include "framework/pages/WebHomeDataModule.h"
#include "tests/support/TestWeb.h"

namespace qs::test {

// Registers the designs of tests/framework/pages/forms (generated).
void RegisterPagesTestForms();

class TTestPage;

// What the test modules do in their events; empty hooks do nothing. Set before the first
// request of a test, then only read (also by several threads).
struct TestHooks {
  std::function<void(class THomeTest&)> onCreate;
  std::function<void(TWebRequest*, TWebResponse*, bool&)> beforeDispatch;
  std::function<void(const std::string&, bool&)> beforeDispatchPage;
  std::function<void(const std::string&, bool&)> pageNotFound;
  std::function<void(const Exception&, bool&)> exception;
  std::function<void(TAbstractWebSession&)> sessionStart;
  std::function<void(TAbstractWebSession&)> sessionEnd;
  // The page's answer; without it the page writes "<module name>:<page name>".
  std::function<void(TTestPage&, const std::string&, TWebResponse&)> page;
  std::function<void(TTestPage&)> activate;
  std::function<void(TTestPage&)> deactivate;
};
TestHooks& Hooks();

// Event names as they were raised, for tests that check the order.
class EventLog {
 public:
  void Add(std::string event);
  std::vector<std::string> Take();

 private:
  std::mutex lock_;
  std::vector<std::string> events_;
};
EventLog& Log();

class THomeTest : public TcxWebHomeDataModule {
  QS_CLASS(THomeTest)
 public:
  using TcxWebHomeDataModule::TcxWebHomeDataModule;

  void HomeCreate(TObject* sender);
  void HomeBeforeDispatch(TObject* sender, TWebRequest* request, TWebResponse* response,
                          bool& handled);
  void HomeAfterDispatch(TObject* sender, TWebRequest* request, TWebResponse* response,
                         bool& handled);
  void HomeBeforeDispatchPage(TObject* sender, const std::string& pageName, bool& handled);
  void HomeAfterDispatchPage(TObject* sender, const std::string& pageName);
  void HomePageNotFound(TObject* sender, const std::string& pageName, bool& handled);
  void HomeException(TObject* sender, const Exception& e, bool& handled);
  void HomeSessionStart(TObject* sender, TAbstractWebSession* session);
  void HomeSessionEnd(TObject* sender, TAbstractWebSession* session);
  // The dispatcher's actions: "/send" sends the response itself, "/answer" only sets it.
  void HomeAction(TObject* sender, TWebRequest* request, TWebResponse* response, bool& handled);
};

// A page: answers through the page hook.
class TTestPage : public TcxWebDataModule, public IcxWebPageContent {
  QS_CLASS(TTestPage)
 public:
  using TcxWebDataModule::TcxWebDataModule;

  bool DispatchPage(const std::string& pageName, TWebResponse& response) override;
  THandedStream GetContentStream(const std::string& pageName) override;
  bool RedirectToPage(const std::string& pageName, const std::string& params,
                      TWebResponse& response) override;

  void PageActivate(TObject* sender);
  void PageDeactivate(TObject* sender);
  using TcxCustomWebDataModule::GetHelper;
};

// The application's page class, declared in unit UploadPage.
class TIt : public TTestPage {
  QS_CLASS(TIt)
 public:
  using TTestPage::TTestPage;
};

class TSecond : public TTestPage {
  QS_CLASS(TSecond)
 public:
  using TTestPage::TTestPage;
};

// Registered unpublished.
class THidden : public TTestPage {
  QS_CLASS(THidden)
 public:
  using TTestPage::TTestPage;
};

// Registered as a page, but no page content.
class TNoContent : public TcxWebDataModule {
  QS_CLASS(TNoContent)
 public:
  using TcxWebDataModule::TcxWebDataModule;
};

// What one request gave.
struct Answer {
  bool handled = false;
  int sentCount = 0;
  int status = 0;
  std::string content;
  std::string contentType;
  std::string setCookie;
  std::string location;
};

// A browser: keeps the session cookie the responses set.
class Browser {
 public:
  // Runs a GET of the path info (and query) under the script name "/app".
  Answer Get(const std::string& pathInfo, const std::string& query = {});
  // The decoded session cookie value the browser holds.
  const std::string& SessionID() const { return sessionID_; }

 private:
  std::string sessionID_;
  bool hasCookie_ = false;
};

// Starts the web layer and the services for each test and registers the modules.
class WebAppTest : public ::testing::Test {
 protected:
  WebAppTest();
  ~WebAppTest() override;

  // The factories: the home module, then It, Second, Hidden (unpublished), NoContent; with
  // hiddenFirst, Hidden before It.
  void Register(bool hiddenFirst = false);
};

}  // namespace qs::test
