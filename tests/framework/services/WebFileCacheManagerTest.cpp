/*
 * Exercises the cache that answers requests for the module's image and script resources, found by
 * the name after the marker "loomfilecache_id_" in the query. Serve sends a query either to a
 * manager the test made or to HandleFileCacheRequest, which uses the shared one, and copies the
 * answer into plain values that outlive the request and response. The shared manager needs the
 * services, so the fixture initializes them before each test and finalizes them after it. One test
 * does without the fixture on purpose, to show which requests reach the manager.
 */
#include "framework/services/WebFileCacheManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/ServicesUnit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModuleFile.h"
#include "platform/rtl/Resources.h"
#include "platform/web/HTTPDates.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

// The bytes include zeros, so the length has to come from sizeof less the terminator, 11 - 1 = 10;
// a string function would stop at the first zero.
constexpr char kGif[] = "GIF89a\x01\x00\x01\x00";
constexpr char kScript[] = "function f() {}";
constexpr char kOther[] = "not a client file";

// The module's resources of this test program: an image, a script, and one of neither kind.
void RegisterClientFiles() {
  // The fixture is built anew for each test in one process, but the resources stay registered, so
  // they are registered only once.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterResource("LoomImages_1x1.gif", kGif, sizeof kGif - 1);
    RegisterResource("LOOMJS_COMMON.JS", kScript, sizeof kScript - 1);
    RegisterResource("TLoomPage", kOther, sizeof kOther - 1);
  });
}

struct Served {
  bool handled = false;
  int status = 0;
  std::string contentType;
  int64_t contentLength = -1;
  std::string body;
};

Served Serve(TcxWebFileCacheManager* manager, const std::string& query,
             const std::string& ifModifiedSince = {}) {
  TTestWebRequest request;
  request.SetQuery(query);
  // The header is set only for a non-empty value, so the default stands for a request without it.
  if (!ifModifiedSince.empty()) request.SetHeader("If-Modified-Since", ifModifiedSince);
  TTestWebResponse response(request);
  Served served;
  served.handled = manager != nullptr ? manager->HandleRequest(request, response)
                                      : HandleFileCacheRequest(request, response);
  served.status = response.StatusCode();
  served.contentType = response.ContentType();
  served.contentLength = response.ContentLength();
  // An answer without a content stream leaves the body empty. The read starts at the current
  // position, which is why that position is checked first.
  if (TStream* stream = response.ContentStream()) {
    EXPECT_EQ(stream->Position(), 0) << "the body is sent from its start";
    served.body.resize(static_cast<size_t>(stream->Size()));
    stream->ReadBuffer(served.body.data(), served.body.size());
  }
  return served;
}

class WebFileCacheManagerTest : public ::testing::Test {
 protected:
  WebFileCacheManagerTest() {
    RegisterClientFiles();
    InitializeServices();
  }
  ~WebFileCacheManagerTest() override { FinalizeServices(); }
};

TEST_F(WebFileCacheManagerTest, FillsFromTheImageAndScriptResourcesOnly) {
  Served image = Serve(nullptr, "loomfilecache_id_LoomImages_1x1.gif");
  EXPECT_TRUE(image.handled);
  EXPECT_EQ(image.status, 200);
  EXPECT_EQ(image.contentType, "image/gif");
  EXPECT_EQ(image.body, std::string(kGif, sizeof kGif - 1));
  EXPECT_EQ(image.contentLength, static_cast<int64_t>(sizeof kGif - 1));

  Served script = Serve(nullptr, "loomfilecache_id_LOOMJS_COMMON.JS");
  EXPECT_EQ(script.contentType, "text/plain");
  EXPECT_EQ(script.body, kScript);

  EXPECT_EQ(WebFileCacheManager().Count(), 2u) << "TLoomPage is no client file";
}

TEST_F(WebFileCacheManagerTest, FindsTheNameAfterTheFirstMarkerInAnyLetterCase) {
  // A null body marks a query that must not be handled at all; an empty one marks a query that is
  // handled with nothing to send.
  struct Case {
    const char* query;
    const char* body;
  };
  const Case cases[] = {
      {"loomfilecache_id_loomjs_common.js", kScript},
      {"a=1&b=loomfilecache_id_LOOMJS_COMMON.JS", kScript},
      // Everything after the first marker is the name, a second marker included.
      {"loomfilecache_id_LOOMJS_COMMON.JSloomfilecache_id_LOOMJS_COMMON.JS", ""},
      // The marker itself is case-sensitive: this is no cache request at all.
      {"LOOMFILECACHE_ID_LOOMJS_COMMON.JS", nullptr},
      {"page=It", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    Served served = Serve(nullptr, c.query);
    // A marker is enough for a request to count as handled. The query with two markers looks for
    // the name "LOOMJS_COMMON.JSloomfilecache_id_LOOMJS_COMMON.JS", finds no such item and is
    // still handled.
    EXPECT_EQ(served.handled, c.body != nullptr) << c.query;
    if (c.body != nullptr) {
      EXPECT_EQ(served.body, c.body) << c.query;
    }
  }
}

TEST_F(WebFileCacheManagerTest, AnUnknownNameIsAnEmptyAnswerWithoutContentType) {
  Served served = Serve(nullptr, "loomfilecache_id_menu.js");
  EXPECT_TRUE(served.handled);
  EXPECT_EQ(served.status, 200);
  // The response starts out as text/html, so the cache has to clear the type for a name it does
  // not know. The status stays 200, not 404.
  EXPECT_EQ(served.contentType, "");
  EXPECT_EQ(served.contentLength, 0);
  EXPECT_EQ(served.body, "");
}

// Without the services there is no lock, so whatever touched the manager would fail.
TEST(WebFileCacheRequestTest, ARequestWithoutTheMarkerLeavesTheCacheAlone) {
  TTestWebRequest request;
  // Contains the marker's first word without "_id_", which is not enough to match.
  request.SetQuery("x=loomfilecache&page=It");
  TTestWebResponse response(request);
  EXPECT_FALSE(HandleFileCacheRequest(request, response));
  EXPECT_EQ(response.ContentStream(), nullptr);
  EXPECT_EQ(response.ContentType(), "text/html");
  request.SetQuery("loomfilecache_id_LOOMJS_COMMON.JS");
  // The counterpart: with the full marker the same call goes on to the shared manager and fails,
  // so the call above cannot have got that far.
  EXPECT_THROW(HandleFileCacheRequest(request, response), EAssertionFailed);
}

TEST_F(WebFileCacheManagerTest, AnswersNotModifiedFromTheModuleDateOn) {
  const TDateTime moduleDate = FileCacheModuleDate();
  ASSERT_EQ(moduleDate, ModuleFileTime().value()) << "the test program's file is readable";
  struct Case {
    TDateTime ifModifiedSince;
    int status;
  };
  // A TDateTime counts days, so a second is 1/86400. HTTP dates carry whole seconds, which makes
  // this the smallest step the header can express.
  const double second = 1.0 / 86400;
  // The same instant already counts as not modified; one second earlier gets the full answer. A
  // 304 keeps the content type but has no body and a length of 0.
  for (Case c :
       {Case{moduleDate + 1, 304}, Case{moduleDate, 304}, Case{moduleDate - second, 200}}) {
    Served served =
        Serve(nullptr, "loomfilecache_id_LoomImages_1x1.gif", HTTPDateText(c.ifModifiedSince));
    EXPECT_TRUE(served.handled);
    EXPECT_EQ(served.status, c.status) << HTTPDateText(c.ifModifiedSince);
    EXPECT_EQ(served.contentType, "image/gif");
    if (c.status == 304) {
      EXPECT_EQ(served.body, "");
      EXPECT_EQ(served.contentLength, 0);
    } else {
      EXPECT_EQ(served.body, std::string(kGif, sizeof kGif - 1));
    }
  }
  // A date that does not parse counts as absent.
  EXPECT_EQ(Serve(nullptr, "loomfilecache_id_LoomImages_1x1.gif", "yesterday").status, 200);
}

TEST_F(WebFileCacheManagerTest, AddItemReplacesTheBytesOfAnItemOfTheSameName) {
  TcxWebFileCacheManager manager;
  TStringStream first("one"), second("two");
  TcxWebFileCacheManagerItem& item =
      manager.AddItem("Menu.js", first, TcxWebFileCacheManager::kScriptKind);
  second.SetPosition(3);  // read from its start whatever its position
  // Names match in any letter case, so this finds the item made above. Only its bytes are
  // replaced: it keeps its first spelling and its script kind, and the image kind passed here has
  // no effect.
  EXPECT_EQ(&manager.AddItem("MENU.JS", second, TcxWebFileCacheManager::kImageKind), &item);
  EXPECT_EQ(manager.Count(), 1u);
  EXPECT_EQ(item.Name(), "Menu.js");
  EXPECT_EQ(item.Kind(), TcxWebFileCacheManager::kScriptKind);
  Served served = Serve(&manager, "loomfilecache_id_menu.js");
  EXPECT_EQ(served.body, "two");
  EXPECT_EQ(served.contentType, "text/plain");

  // The item reference is not used past this point, since Clear empties the manager that handed it
  // out.
  manager.Clear();
  EXPECT_EQ(manager.Count(), 0u);
  // A cache without items answers every marker request with an empty body.
  served = Serve(&manager, "loomfilecache_id_menu.js");
  EXPECT_TRUE(served.handled);
  EXPECT_EQ(served.body, "");
  EXPECT_EQ(served.contentLength, 0);
}

TEST_F(WebFileCacheManagerTest, ConcurrentFirstRequestsMakeOneManager) {
  constexpr int kThreads = 8;
  // Sized before the threads start, and each thread writes only its own element, so the results
  // need no lock. The joins below come before the first read.
  std::vector<TcxWebFileCacheManager*> seen(kThreads);
  std::vector<std::string> bodies(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop variable moves on while the thread runs.
    threads.emplace_back([&, i] {
      bodies[i] = Serve(nullptr, "loomfilecache_id_LOOMJS_COMMON.JS").body;
      seen[i] = &WebFileCacheManager();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // A set drops equal addresses, so a size of 1 means that all the threads got the same manager.
  EXPECT_EQ(std::set<TcxWebFileCacheManager*>(seen.begin(), seen.end()).size(), 1u);
  for (const std::string& body : bodies) EXPECT_EQ(body, kScript);
  EXPECT_EQ(WebFileCacheManager().Count(), 2u) << "filled once";
}

}  // namespace
}  // namespace qs::test
