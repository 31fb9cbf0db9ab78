// The client file cache in the request cycle: a request whose query carries the cache's marker
// is answered from the cache, never by the page it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Resources.h"
#include "tests/framework/pages/PagesFixtures.h"

namespace qs::test {
namespace {

constexpr char kScript[] = "var cached = 1;";

class FileCacheCycleTest : public WebAppTest {
 protected:
  FileCacheCycleTest() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterResource("LOOMJS_CYCLE.JS", kScript, sizeof kScript - 1); });
    Register();
    Hooks().page = [this](TTestPage& page, const std::string& name, TWebResponse& response) {
      ++pageAnswers;
      response.SetContent(page.Name() + ":" + name);
    };
  }
  Browser browser;
  int pageAnswers = 0;
};

TEST_F(FileCacheCycleTest, AMarkerRequestIsAnsweredByTheCacheAndNotByThePage) {
  Answer cached = browser.Get("/It", "v=2&loomfilecache_id_loomjs_cycle.js");
  EXPECT_TRUE(cached.handled);
  EXPECT_EQ(cached.sentCount, 1);
  EXPECT_EQ(cached.status, 200);
  EXPECT_EQ(cached.contentType, "text/plain");
  EXPECT_EQ(cached.content, kScript);
  EXPECT_EQ(pageAnswers, 0);
  // The rest of the cycle runs as for a page: the session bookkeeping and OnAfterDispatch.
  EXPECT_FALSE(cached.setCookie.empty());
  const std::vector<std::string> events = Log().Take();
  EXPECT_NE(std::find(events.begin(), events.end(), "after dispatch"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "before page It"), events.end());

  Answer unknown = browser.Get("/It", "loomfilecache_id_nothing.js");
  EXPECT_TRUE(unknown.handled);
  EXPECT_EQ(unknown.content, "");
  EXPECT_EQ(unknown.contentType, "");
  EXPECT_EQ(pageAnswers, 0);

  Answer page = browser.Get("/It", "v=2");
  EXPECT_EQ(page.content, "It:It");
  EXPECT_EQ(page.contentType, "text/html");
  EXPECT_EQ(pageAnswers, 1);
}

}  // namespace
}  // namespace qs::test
