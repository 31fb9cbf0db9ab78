/*
 * Drives the ISAPI application in process, from the version query to shutdown, with
 * FakeIsapiServer in the place of the web server. The fixture brings up the web layer, then the
 * application, and takes them down in reverse. Requests go from the fake control block through
 * HttpExtensionProc to an echo module, which a test must register first, and the checks read what
 * the fake server recorded. The module's counter and latches are static because the request
 * handler, not the test, creates the instances.
 */
#include "platform/isapi/IsapiApp.h"
#include "platform/rtl/ExceptionDescription.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/rtl/DataModule.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebAppServices.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestHandler.h"
#include "platform/web/WebResponse.h"
#include "tests/platform/isapi/FakeIsapiServer.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

// An application module that answers "/hello" itself and counts its live instances; "/wait"
// blocks until `release` opens, so that requests overlap.
class TEchoModule : public TComponent, public IWebRequestHandler {
  QS_CLASS(TEchoModule)
 public:
  explicit TEchoModule(TComponent* owner) : TComponent(owner) { ++live; }
  ~TEchoModule() override { --live; }

  // Returning false leaves the request unhandled, which HttpExtensionProc reports as
  // HSE_STATUS_ERROR. "/wait" falls through to the same answer as "/hello" once the latch opens,
  // so a waiting request also ends in success.
  bool HandleRequest(TWebRequest& request, TWebResponse& response) override {
    if (request.PathInfo() == "/wait") {
      // The count goes down before the wait: the test opens `release` only after every request has
      // arrived, so the other order would block both sides for good.
      arrived->count_down();
      release->wait();
    }
    if (request.PathInfo() == "/raise") throw std::runtime_error("escaped");
    if (request.PathInfo() != "/hello" && request.PathInfo() != "/wait") return false;
    response.SetContent("hello " + request.Query());
    return true;
  }

  // Atomic, as modules are created on the request threads.
  static inline std::atomic<int> live = 0;
  // Both latches belong to the test that sends "/wait" and must be set before its first request.
  static inline std::latch* arrived = nullptr;
  static inline std::latch* release = nullptr;
};

const TClassInfo& TEchoModule::StaticClass() {
  static const TClass<TEchoModule> info("TEchoModule", "IsapiAppTest", &TComponent::StaticClass());
  return info;
}

class TEchoFactory : public TAbstractWebModuleFactory {
 public:
  std::string GetModuleName() override { return "EchoModule"; }
  bool GetIsAppModule() override { return true; }
  TWebModuleCreateMode GetCreateMode() override { return crAlways; }
  // A finished request's module goes back to the pool instead of being destroyed, so `live` still
  // counts it after its thread has ended.
  TWebModuleCacheMode GetCacheMode() override { return caCache; }
  const TClassInfo* GetComponentClass() override { return &TEchoModule::StaticClass(); }
  TComponentPtr<TComponent> GetModule() override {
    return TComponentPtr<TComponent>(TEchoModule::StaticClass().CreateComponent(nullptr));
  }
  void PreventDestruction() override {}
};

class IsapiAppTest : public ::testing::Test {
 protected:
  IsapiAppTest() {
    // InitWeb has to come first: InitISAPI raises an assertion error without the web layer.
    InitWeb();
    InitISAPI();
  }
  ~IsapiAppTest() override {
    // Some tests have already called FinalizeISAPI by now, so a second call must be harmless.
    FinalizeISAPI();
    FinalizeWeb();
  }
  static TISAPIApplication& App() { return *ISAPIApplication(); }
  static void RegisterEcho() {
    WebRequestHandler()->AddWebModuleFactory(std::make_unique<TEchoFactory>());
  }
};

TEST_F(IsapiAppTest, TheVersionIsTwoZeroAndTheDescriptionTheTitle) {
  HSE_VERSION_INFO info;
  // Filled with 'x', the structure shows that the version and the terminating zero are written by
  // the call and were not there by chance.
  std::memset(&info, 'x', sizeof info);
  ASSERT_TRUE(App().GetExtensionVersion(&info));
  EXPECT_EQ(info.dwExtensionVersion, 0x00020000u);
  EXPECT_STREQ(info.lpszExtensionDesc, "");

  // Of 300 characters 255 are kept, which leaves the last place of the 256-character field for the
  // terminating zero.
  App().SetTitle(std::string(300, 't'));
  ASSERT_TRUE(App().GetExtensionVersion(&info));
  EXPECT_EQ(std::string(info.lpszExtensionDesc), std::string(255, 't'));

  EXPECT_FALSE(App().GetExtensionVersion(nullptr));
}

TEST_F(IsapiAppTest, ARequestIsServedThroughTheRequestHandler) {
  RegisterEcho();
  FakeIsapiServer server;
  server.SetPathInfo("/hello");
  server.SetQuery("world");
  EXPECT_EQ(App().HttpExtensionProc(server.Block()), HSE_STATUS_SUCCESS);
  EXPECT_EQ(server.Status(), "200 OK");
  EXPECT_EQ(server.Written(), "hello world");
}

TEST_F(IsapiAppTest, ARequestNotHandledReportsAnError) {
  RegisterEcho();
  FakeIsapiServer server;
  server.SetPathInfo("/other");
  EXPECT_EQ(App().HttpExtensionProc(server.Block()), HSE_STATUS_ERROR);
  EXPECT_EQ(server.HeaderCount(), 0);
}

TEST_F(IsapiAppTest, WhatEscapesTheRequestHandlerIsRaised) {
  FakeIsapiServer server;
  // No factory is registered yet, so this call must stay ahead of RegisterEcho; the path plays no
  // part in the error.
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([&] { App().HttpExtensionProc(server.Block()); }),
            "No data modules registered");
  RegisterEcho();
  server.SetPathInfo("/raise");
  EXPECT_THROW(App().HttpExtensionProc(server.Block()), std::runtime_error);
  EXPECT_EQ(server.HeaderCount(), 0);
}

// The requests must overlap for the count to be exact: a request that ended early would return its
// module to the pool, the next could take it, and fewer than four would be live.
TEST_F(IsapiAppTest, FreeingTheApplicationFreesEveryPooledModule) {
  RegisterEcho();
  constexpr int kRequests = 4;
  std::latch arrived(kRequests), release(1);
  TEchoModule::arrived = &arrived;
  TEchoModule::release = &release;
  std::vector<std::thread> threads;
  std::atomic<int> succeeded = 0;
  for (int i = 0; i < kRequests; ++i)
    threads.emplace_back([&] {
      // Each thread has its own server, as the fake records one exchange without locking.
      FakeIsapiServer server;
      server.SetPathInfo("/wait");
      if (App().HttpExtensionProc(server.Block()) == HSE_STATUS_SUCCESS) ++succeeded;
    });
  // Returns once all four requests are inside their modules; only then may they go on.
  arrived.wait();
  release.count_down();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(succeeded, kRequests);
  EXPECT_EQ(TEchoModule::live, kRequests);
  EXPECT_EQ(WebRequestHandler()->InactiveCount(), kRequests);

  // Only the application is taken down here. The web layer stays up, so the request handler can
  // still be asked for its count.
  FinalizeISAPI();
  EXPECT_EQ(TEchoModule::live, 0);
  EXPECT_EQ(WebRequestHandler()->InactiveCount(), 0);
}

TEST_F(IsapiAppTest, TheApplicationHandlesApplicationExceptionsWhileItExists) {
  ASSERT_TRUE(HasApplicationExceptionHandler());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ApplicationHandleException(nullptr, std::make_exception_ptr(EReadError("lost"))));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Application exception: EReadError \"lost\"\n");
  FinalizeISAPI();
  EXPECT_FALSE(HasApplicationExceptionHandler());
}

// An upload whose save fails still gets its page; the log line is all the operator sees of it,
// and a file name from the request must not start a line of its own.
TEST_F(IsapiAppTest, AnApplicationExceptionOfARequestIsLoggedWithItsPathAndFile) {
  TWebModuleFactoryList factories;
  TWebModuleList modules(factories);
  TTestWebRequest request;
  request.SetScriptName("/quillstead");
  request.SetPathInfo("/It\r\n127.0.0.1 \"GET /forged\"");
  TTestWebResponse response(request);
  // ApplicationHandleException is not given the request: the path in the log line comes from the
  // context open here.
  TWebContext context(modules, nullptr, response, request);
  testing::internal::CaptureStderr();
  ApplicationHandleException(
      nullptr, std::make_exception_ptr(
                   EFCreateError("Cannot create file c:\\a\nb.txt", "/srv/drive_c/a\nb.txt")));
  // The path is the script name followed by the path info. Line breaks come out as \x0D and \x0A,
  // and quotes and backslashes get a backslash in front, so the whole entry stays on one line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Application exception: EFCreateError \"Cannot create file c:\\\\a\\x0Ab.txt\" request "
            "\"/quillstead/It\\x0D\\x0A127.0.0.1 \\\"GET /forged\\\"\" file "
            "\"/srv/drive_c/a\\x0Ab.txt\"\n");
}

TEST_F(IsapiAppTest, InitializingTwiceKeepsTheApplication) {
  TISAPIApplication* application = ISAPIApplication();
  InitISAPI();
  EXPECT_EQ(ISAPIApplication(), application);
  // One call undoes both initializations: they are not counted.
  FinalizeISAPI();
  EXPECT_EQ(ISAPIApplication(), nullptr);
}

// A plain TEST without the fixture, since the fixture's constructor would already have run
// InitWeb.
TEST(IsapiAppUnitTest, TheApplicationNeedsTheWebLayer) {
  EXPECT_EQ(ErrorMessageOf<EAssertionFailed>([] { InitISAPI(); }),
            "The ISAPI application needs the web request layer: InitWeb has not run");
  EXPECT_EQ(ISAPIApplication(), nullptr);
}

// An object that is no exception, such as the int 42, is still named by its type but has an empty
// message. The path is filled only for the file error, which carries one beside its message.
TEST(DescribeExceptionTest, NamesTheClassAndMessageOfAnyExceptionObject) {
  struct Case {
    std::exception_ptr error;
    const char* className;
    const char* message;
    const char* filePath;
  } cases[] = {
      {std::make_exception_ptr(EWebBrokerException("no page")), "EWebBrokerException", "no page",
       ""},
      {std::make_exception_ptr(EFOpenError("Cannot open file c:\\x", "/srv/x")), "EFOpenError",
       "Cannot open file c:\\x", "/srv/x"},
      {std::make_exception_ptr(std::runtime_error("plain")), "std::runtime_error", "plain", ""},
      {std::make_exception_ptr(42), "int", "", ""},
  };
  for (const Case& c : cases) {
    TExceptionDescription description = DescribeException(c.error);
    EXPECT_EQ(description.ClassName, c.className);
    EXPECT_EQ(description.Message, c.message);
    EXPECT_EQ(description.FilePath, c.filePath);
  }
}

}  // namespace
}  // namespace qs::test
