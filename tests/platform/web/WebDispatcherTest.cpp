/*
 * Runs requests through a web dispatcher and checks which actions are called, in what order, and
 * whether the request counts as handled. Actions and dispatch hooks append to one shared list of
 * names, which the fixture clears before each dispatch and returns with the result. The last test
 * leaves actions aside and drives the dispatcher through its request context interface.
 */
#include "platform/web/WebDispatcher.h"

#include <gtest/gtest.h>

#include "tests/support/TestWeb.h"

namespace qs {
namespace {

class WebDispatcherTest : public ::testing::Test {
 protected:
  // Adds an action that records its name and handles unless told otherwise.
  TWebActionItem* AddAction(std::string name, std::string pathInfo, TMethodType method = mtAny,
                            bool handles = true) {
    TWebActionItem* item = dispatcher->Actions()->Add();
    item->SetName(name);
    item->SetPathInfo(std::move(pathInfo));
    item->SetMethodType(method);
    // The handler writes the flag in both cases, so an action made with handles set to false
    // reports that explicitly. The name is captured by value because the closure outlives this
    // call.
    item->SetOnAction(
        [this, name, handles](TObject* sender, TWebRequest*, TWebResponse*, bool& handled) {
          EXPECT_EQ(static_cast<TWebActionItem*>(sender)->Name(), name);
          calls.push_back(name);
          handled = handles;
        });
    return item;
  }
  // The actions called for the request, and whether it was handled.
  std::pair<std::vector<std::string>, bool> Dispatch(std::string method, std::string pathInfo) {
    // Starts each dispatch with an empty list, so a test can dispatch repeatedly and compare just
    // the latest calls.
    calls.clear();
    TTestWebRequest request;
    request.SetMethod(std::move(method));
    request.SetPathInfo(std::move(pathInfo));
    TTestWebResponse response(request);
    bool handled = dispatcher->HandleRequest(request, response);
    return {calls, handled};
  }

  TComponentPtr<TWebDispatcher> dispatcher = MakeOwnerless<TWebDispatcher>();
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(WebDispatcherTest, ActionsMatchPathAndMethod) {
  AddAction("List", "/files", mtGet);
  AddAction("Upload", "/files/*", mtPost);
  AddAction("Any", "/files/*/info");
  AddAction("Fallback", "");
  struct Case {
    const char* method;
    const char* path;
    Calls calls;
  } cases[] = {
      {"GET", "/files", {"List"}},           {"get", "/FILES", {"List"}},
      {"POST", "/files", {"Fallback"}},      {"POST", "/files/a.txt", {"Upload"}},
      {"GET", "/files/a.txt/info", {"Any"}}, {"GET", "/files/a/b/info", {"Any"}},
      {"GET", "/files/a.txt", {"Fallback"}}, {"DELETE", "/anything", {"Fallback"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dispatch(c.method, c.path), std::make_pair(c.calls, true)) << c.method << c.path;
}

TEST_F(WebDispatcherTest, AnActionThatLeavesHandledFalsePassesToTheNext) {
  AddAction("Log", "*", mtAny, false);
  AddAction("Page", "/page");
  EXPECT_EQ(Dispatch("GET", "/page"), std::make_pair(Calls{"Log", "Page"}, true));
  // Log ran, but its false is the final answer because no later action matches.
  EXPECT_EQ(Dispatch("GET", "/other"), std::make_pair(Calls{"Log"}, false));
}

TEST_F(WebDispatcherTest, TheDefaultActionServesWhatNoActionHandled) {
  AddAction("Page", "/page");
  TWebActionItem* first = AddAction("First", "/never");
  TWebActionItem* second = AddAction("Second", "/never");
  // Setting the second default clears the first. Neither item's own path matches /else, so Second
  // runs there purely as the default, while /page is still served by its matching action.
  first->SetDefault(true);
  second->SetDefault(true);  // only one default
  EXPECT_FALSE(first->Default());
  EXPECT_EQ(dispatcher->Actions()->DefaultItem(), second);
  EXPECT_EQ(Dispatch("GET", "/page"), std::make_pair(Calls{"Page"}, true));
  EXPECT_EQ(Dispatch("GET", "/else"), std::make_pair(Calls{"Second"}, true));
  // A disabled default does not step in, and the default role does not fall back to First.
  second->SetEnabled(false);
  EXPECT_EQ(Dispatch("GET", "/else"), std::make_pair(Calls{}, false));
}

TEST_F(WebDispatcherTest, DisabledActionsAndActionsWithoutHandlerAreSkipped) {
  AddAction("Off", "/page")->SetEnabled(false);
  // This item matches the path and comes before On, but has no handler to call. It must not end
  // the search.
  dispatcher->Actions()->Add()->SetPathInfo("/page");
  AddAction("On", "/page");
  EXPECT_EQ(Dispatch("GET", "/page"), std::make_pair(Calls{"On"}, true));
}

TEST_F(WebDispatcherTest, BeforeAndAfterDispatch) {
  AddAction("Page", "/page");
  bool skip = false;
  // With skip false the request goes on to the actions; with skip true the hook itself handles it
  // and Page is not called.
  dispatcher->SetBeforeDispatch([&](TObject*, TWebRequest*, TWebResponse*, bool& handled) {
    calls.push_back("before");
    handled = skip;
  });
  dispatcher->SetAfterDispatch([&](TObject*, TWebRequest*, TWebResponse* r, bool& handled) {
    calls.push_back("after");
    // Nothing here writes content, so this yields true and keeps the handled result.
    handled = r->Content().empty();
  });
  EXPECT_EQ(Dispatch("GET", "/page"), std::make_pair(Calls{"before", "Page", "after"}, true));
  // The after hook does not run when neither the before hook nor an action handled the request.
  EXPECT_EQ(Dispatch("GET", "/none"), std::make_pair(Calls{"before"}, false));
  skip = true;
  EXPECT_EQ(Dispatch("GET", "/page"), std::make_pair(Calls{"before", "after"}, true));
}

TEST_F(WebDispatcherTest, AfterDispatchIsSkippedForASentResponse) {
  TWebActionItem* item = dispatcher->Actions()->Add();
  item->SetOnAction(
      [](TObject*, TWebRequest*, TWebResponse* r, bool&) { r->SendRedirect("/there"); });
  // The redirect has already sent the response. If this hook ran, it would show up both as a
  // recorded call and as a false result.
  dispatcher->SetAfterDispatch([&](TObject*, TWebRequest*, TWebResponse*, bool& handled) {
    calls.push_back("after");
    handled = false;
  });
  EXPECT_EQ(Dispatch("GET", "/x"), std::make_pair(Calls{}, true));
}

TEST_F(WebDispatcherTest, TheRequestContextIsKeptFromStartToFinish) {
  TTestWebRequest request;
  TTestWebResponse response(request);
  auto module = MakeOwnerless<TComponent>();
  // The cycle is driven through the interface, while the checks read the same state back from the
  // dispatcher itself.
  IWebRequestContext& context = *dispatcher;
  context.StartRequest(request, response);
  context.AddModule(module.get());
  EXPECT_EQ(dispatcher->Request(), &request);
  EXPECT_EQ(dispatcher->Response(), &response);
  EXPECT_EQ(dispatcher->Modules(), std::vector<TComponent*>{module.get()});
  // Finishing must drop the request and the module list, so that nothing from this request is seen
  // by the next.
  context.FinishRequest();
  EXPECT_EQ(dispatcher->Request(), nullptr);
  EXPECT_TRUE(dispatcher->Modules().empty());
  EXPECT_NE(dynamic_cast<IWebDispatchActions*>(dispatcher.get()), nullptr);
}

}  // namespace
}  // namespace qs
