/*
 * Checks that a web context makes itself the calling thread's current one while it lives, and that
 * nested contexts unwind like a stack. Each test builds contexts from a set of request parts and
 * compares the free function's result with the object just made. One test does so on several
 * threads at once, to show that the current context belongs to a thread and not to the process.
 */
#include "platform/web/WebContext.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

// One request's pieces, enough for a context.
struct RequestParts {
  // The order of these fields matters: members are built in declaration order, and the list takes
  // the factories and the response takes the request.
  TWebModuleFactoryList factories;
  TWebModuleList modules{factories};
  TTestWebRequest request;
  TTestWebResponse response{request};
};

TEST(WebContext, IsCurrentWhileItLivesAndRestoresTheOneBefore) {
  EXPECT_EQ(WebContext(), nullptr);
  RequestParts outer, inner;
  {
    TWebContext first(outer.modules, nullptr, outer.response, outer.request);
    EXPECT_EQ(WebContext(), &first);
    EXPECT_EQ(&WebContext()->Request(), &outer.request);
    EXPECT_EQ(&WebContext()->Response(), &outer.response);
    EXPECT_EQ(&WebContext()->ModuleList(), &outer.modules);
    EXPECT_EQ(WebContext()->Session(), nullptr);
    {
      TWebContext second(inner.modules, nullptr, inner.response, inner.request);
      EXPECT_EQ(WebContext(), &second);
    }
    EXPECT_EQ(WebContext(), &first);
  }
  EXPECT_EQ(WebContext(), nullptr);
}

TEST(WebContext, EachThreadHasItsOwn) {
  constexpr int kThreads = 4;
  // Holds the threads until four contexts exist together. Without it they could run one after
  // another, and a single process-wide pointer would pass too.
  std::latch allCurrent(kThreads);
  std::atomic<int> ownSeen = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      RequestParts parts;
      parts.request.SetPathInfo("/" + std::to_string(i));
      TWebContext context(parts.modules, nullptr, parts.response, parts.request);
      allCurrent.arrive_and_wait();  // every thread's context exists at once
      if (WebContext() == &context && WebContext()->Request().PathInfo() == "/" + std::to_string(i))
        ++ownSeen;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(ownSeen, kThreads);
  // The contexts lived on other threads, so this one still has none.
  EXPECT_EQ(WebContext(), nullptr);
}

TEST(WebContext, RecordsThePageNames) {
  RequestParts parts;
  TWebContext context(parts.modules, nullptr, parts.response, parts.request);
  EXPECT_EQ(context.RequestedPageName(), "");
  context.SetRequestedPageName("it");
  context.SetDispatchedPageName("It");
  EXPECT_EQ(context.RequestedPageName(), "it");
  EXPECT_EQ(context.DispatchedPageName(), "It");
  // No factory is registered, so recording the names above creates no page to find.
  EXPECT_EQ(context.PageCount(), 0);
  EXPECT_EQ(context.FindPage("It", true, false), nullptr);
}

}  // namespace
}  // namespace qs
