/*
 * Drives whole requests through the global web request handler and checks the modules it makes,
 * keeps and frees around them. A test registers factories, scripts what the application module
 * does, runs a request, and then reads the script's log, the factories' counts and the response's
 * send count. The handler takes a module list for each request and puts it back afterwards, also
 * when the request fails, which the active and inactive counts show. Further tests cover lookups
 * by name and class, pages, the connection limit, and modules without application services.
 */
#include "platform/web/WebRequestHandler.h"

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <thread>

#include "platform/web/WebContext.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebInit.h"
#include "tests/platform/web/WebFixtures.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

using Log = std::vector<std::string>;

class RequestHandlerTest : public ::testing::Test {
 protected:
  // The handler is made anew for each test, but the script is shared by the whole process.
  // Clearing it matters because scripts often capture a test's local variables by reference, which
  // are gone once that test returns.
  void SetUp() override {
    InitWeb();
    Script().handle = nullptr;
    Script().onException = nullptr;
    Script().log.clear();
  }
  void TearDown() override { FinalizeWeb(); }

  // Asks for the handler on each use instead of storing it, since finalizing and initializing
  // replaces it.
  static TWebRequestHandler& Handler() { return *WebRequestHandler(); }
  // The handler takes ownership of the factory. The returned pointer lets a test read its counts
  // and is valid as long as the handler keeps the factory.
  static TTestFactory* Add(TestFactoryOptions options) {
    auto factory = std::make_unique<TTestFactory>(std::move(options));
    TTestFactory* raw = factory.get();
    Handler().AddWebModuleFactory(std::move(factory));
    return raw;
  }
  // The module is created with each new list rather than on demand, so a handler with this factory
  // can serve requests at once.
  static TTestFactory* AddApp(TWebModuleCacheMode cacheMode = caCache) {
    TestFactoryOptions options = Module(TAppModule::StaticClass(), "AppModule").Always().App();
    options.cacheMode = cacheMode;
    return Add(std::move(options));
  }
  // Page modules keep the default on-demand mode: registering one adds a page that can be found,
  // but no module that starts by itself.
  static TTestFactory* AddPage(std::string name, const TClassInfo& cls, bool published = true,
                               bool loginRequired = false) {
    return Add(
        Module(cls, name).Page(std::make_unique<TTestPageInfo>(name, published, loginRequired)));
  }
  // Runs one request for the path; returns whether it was handled.
  bool Run(const std::string& pathInfo = "/") {
    TTestWebRequest request;
    request.SetPathInfo(pathInfo);
    TTestWebResponse response(request);
    bool handled = Handler().HandleRequest(request, response);
    // Read before the response goes out of scope. A request that throws skips this line and leaves
    // the previous value.
    sent = response.SentCount();
    return handled;
  }

  int sent = 0;
};

TEST_F(RequestHandlerTest, InitAndFinalizeCreateAndFreeTheHandler) {
  TWebRequestHandler* handler = WebRequestHandler();
  ASSERT_NE(handler, nullptr);
  // A second initialization keeps the existing handler, together with what is registered on it.
  InitWeb();
  EXPECT_EQ(WebRequestHandler(), handler);
  FinalizeWeb();
  EXPECT_EQ(WebRequestHandler(), nullptr);
  InitWeb();
  EXPECT_NE(WebRequestHandler(), nullptr);
}

TEST_F(RequestHandlerTest, FactoryRegistrationErrors) {
  TTestFactory* app = AddApp();
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([&] {
              Handler().AddWebModuleFactory(std::unique_ptr<TAbstractWebModuleFactory>(app));
            }),
            "Web Module Factory already registered");
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([&] { AddApp(); }),
            "Web App Module Factory already registered.");
  AddPage("Page", TPlainModule::StaticClass());
  // The refused registrations left nothing behind: the two entries are the first application
  // factory and the page.
  ASSERT_EQ(Handler().Factories().Count(), 2);
  EXPECT_EQ(Handler().Factories().Items(0), app);
  EXPECT_EQ(Handler().Factories().AppModuleFactory(), app);
  // Module names are compared without regard to case.
  EXPECT_EQ(Handler().Factories().FindByModuleName("page")->GetModuleName(), "Page");
  EXPECT_EQ(Handler().Factories().FindByClass(TOtherModule::StaticClass()), nullptr);
}

TEST_F(RequestHandlerTest, PageInfoIsAttachedToItsFactory) {
  TTestFactory* page = AddPage("It", TPlainModule::StaticClass());
  ASSERT_NE(page->GetWebPageInfo(), nullptr);
  // The page info points back to the factory that holds it. A factory made without one, like the
  // application's below, answers null.
  EXPECT_EQ(page->GetWebPageInfo()->Factory(), page);
  EXPECT_EQ(AddApp()->GetWebPageInfo(), nullptr);
}

TEST_F(RequestHandlerTest, RequestsFailWithoutFactories) {
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([&] { Run(); }), "No data modules registered");
}

TEST_F(RequestHandlerTest, RequestsFailWithoutAutomaticallyCreatedModules) {
  // A factory exists, so the failure differs from the one for no factories, but its module is made
  // on demand and nothing would start the request.
  AddPage("Page", TPlainModule::StaticClass());
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([&] { Run(); }),
            "No automatically activated data modules");
  // The list taken for the failed request went back to the inactive ones instead of staying
  // counted as in use.
  EXPECT_EQ(Handler().ActiveCount(), 0);
  EXPECT_EQ(Handler().InactiveCount(), 1);
}

// A reusable module is kept only while it can serve the next request as a new one would; the
// list asks before and after each request and its factory makes a new one in its place.
TEST_F(RequestHandlerTest, AReusableModuleIsMadeAnewWhenItCannotServeARequestAsNew) {
  TTestFactory* factory = Add(Module(TReusableModule::StaticClass(), "Reusable").Always());
  struct Step {
    const char* query;
    int made;  // by the factory so far, after the request
    int live;  // after the request
  };
  // The second step reuses the first module. "new" replaces it before the request, so two are made
  // and one lives. "dirty" is served by that second module, which is then freed, leaving none
  // alive until the next step makes the third. "throw" frees that one as well, and the last step
  // makes the fourth.
  for (const Step& step : {Step{"", 1, 1}, Step{"", 1, 1}, Step{"new", 2, 1}, Step{"dirty", 2, 0},
                           Step{"", 3, 1}, Step{"throw", 3, 0}, Step{"", 4, 1}}) {
    TTestWebRequest request;
    request.SetQuery(step.query);
    TTestWebResponse response(request);
    // Captured for each step, so that the message is tied to the "throw" step and the other steps
    // are shown to log nothing.
    testing::internal::CaptureStderr();
    Handler().HandleRequest(request, response);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, std::string(step.query) == "throw"
                          ? "Module not kept: Exception \"cannot tell\"\n"
                          : "")
        << step.query;
    EXPECT_EQ(factory->Made(), step.made) << step.query;
    EXPECT_EQ(TReusableModule::live, step.live) << step.query;
  }
}

TEST_F(RequestHandlerTest, TheCycleAndTheSendingOfAHandledResponse) {
  AddApp();
  // The script fills in the content but does not send it. The single send counted below is the
  // handler's, made because the script returned true.
  Script().handle = [](TAppModule& app) {
    app.response->SetContent("page of " + app.request->PathInfo());
    return true;
  };
  TTestWebRequest request;
  request.SetPathInfo("/It");
  TTestWebResponse response(request);
  EXPECT_TRUE(Handler().HandleRequest(request, response));
  EXPECT_EQ(Script().log, (Log{"begin /It", "handle", "end"}));
  EXPECT_EQ(response.SentCount(), 1);
  EXPECT_EQ(response.SentContent(), "page of /It");
  EXPECT_EQ(Handler().ActiveCount(), 0);
}

TEST_F(RequestHandlerTest, AResponseIsSentOnlyWhenHandledAndUnsent) {
  AddApp();
  Script().handle = [](TAppModule&) { return false; };
  EXPECT_FALSE(Run());
  EXPECT_EQ(sent, 0);
  Script().handle = [](TAppModule& app) {
    // The redirect sends the response itself, so the handler must not send it again although the
    // request is handled. The count therefore stays at 1.
    app.response->SendRedirect("/elsewhere");
    return true;
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(sent, 1);
}

TEST_F(RequestHandlerTest, AnExceptionTheServicesHandleEndsTheRequestAsNotHandled) {
  AddApp();
  Script().handle = [](TAppModule&) -> bool { throw EInvalidOperation("page failed"); };
  // Marking the exception as handled stops it from reaching the caller, but the request still
  // returns false and nothing is sent. EndRequest runs in either case, as the log's last entry
  // shows.
  Script().onException = [](const Exception& e, bool& handled) {
    handled = std::string(e.ClassName()) == "EInvalidOperation";
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(Script().log, (Log{"begin /", "handle", "exception page failed", "end"}));
  EXPECT_EQ(sent, 0);
}

TEST_F(RequestHandlerTest, AnUnhandledExceptionReachesTheCallerAfterEndRequest) {
  AddApp();
  // No exception script is set here, so nobody claims the exception. It is offered to the services
  // first, then the request is ended, and after that it goes on to the caller.
  Script().handle = [](TAppModule&) -> bool { throw EInvalidOperation("no response"); };
  EXPECT_EQ(ErrorMessageOf<EInvalidOperation>([&] { Run(); }), "no response");
  EXPECT_EQ(Script().log, (Log{"begin /", "handle", "exception no response", "end"}));
  // The module list is released even though the request ended with an exception.
  EXPECT_EQ(Handler().ActiveCount(), 0);
}

TEST_F(RequestHandlerTest, AForeignExceptionIsOfferedByItsMessageAndRethrownAsItself) {
  AddApp();
  // The services' exception handler takes the library's own Exception type, so a standard
  // exception has to be offered as one carrying its message. The caller must still get the
  // original type, not that substitute.
  Script().handle = [](TAppModule&) -> bool { throw std::runtime_error("std failure"); };
  EXPECT_THROW(Run(), std::runtime_error);
  EXPECT_EQ(Script().log, (Log{"begin /", "handle", "exception std failure", "end"}));
}

TEST_F(RequestHandlerTest, The33rdConcurrentRequestFailsWhile32AreInUse) {
  AddApp();
  ASSERT_EQ(Handler().MaxConnections(), 32);
  // Two latches make the overlap certain. Each request counts down the first from inside its
  // handler and then blocks on the second, so once the wait on the first returns, 32 requests are
  // in progress and stay so until the release.
  std::latch arrived(32);
  std::latch release(1);
  Script().handle = [&](TAppModule&) {
    arrived.count_down();
    release.wait();
    return true;
  };
  std::vector<std::thread> requests;
  std::atomic<int> handled = 0;
  for (int i = 0; i < 32; ++i) requests.emplace_back([&] { handled += Run() ? 1 : 0; });
  arrived.wait();
  EXPECT_EQ(Handler().ActiveCount(), 32);
  EXPECT_EQ(ErrorMessageOf<EWebBrokerException>([] {
              TTestWebRequest request;
              TTestWebResponse response(request);
              Handler().HandleRequest(request, response);
            }),
            "Maximum number of concurrent connections exceeded.  Please try again later");
  // Must come before the joins, because the request threads wait for it inside their handlers.
  release.count_down();
  for (std::thread& t : requests) t.join();
  EXPECT_EQ(handled, 32);
  EXPECT_EQ(Handler().ActiveCount(), 0);
  // Each of the 32 overlapping requests needed its own list, and those lists are now kept for
  // reuse.
  EXPECT_EQ(Handler().InactiveCount(), 32);
  // The lists are reused: the next request makes no new application module.
  int made = static_cast<const TTestFactory*>(Handler().Factories().Items(0))->Made();
  EXPECT_TRUE(Run());
  EXPECT_EQ(static_cast<const TTestFactory*>(Handler().Factories().Items(0))->Made(), made);
}

TEST_F(RequestHandlerTest, TheConnectionLimitIsSettable) {
  AddApp();
  // With a limit of 0 even a lone request is one too many; with 1 it fits.
  Handler().SetMaxConnections(0);
  EXPECT_THROW(Run(), EWebBrokerException);
  Handler().SetMaxConnections(1);
  EXPECT_NO_THROW(Run());
}

TEST_F(RequestHandlerTest, CachedModulesServeLaterRequests) {
  TTestFactory* app = AddApp();
  std::vector<TComponent*> seen;
  Script().handle = [&](TAppModule& self) {
    seen.push_back(&self);
    return true;
  };
  Run();
  Run();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);
  // Equal addresses alone would not prove reuse, because a freed module's memory can be handed out
  // again. The count shows that one module served both requests.
  EXPECT_EQ(app->Made(), 1);
}

TEST_F(RequestHandlerTest, DestroyModeModulesAreFreedAfterEachRequest) {
  AddApp(caDestroy);
  Add(Module(TPlainModule::StaticClass(), "PlainModule").Destroy());
  Add(Module(TOtherModule::StaticClass(), "OtherModule"));
  // The counter is static and shared by the tests in this process, so it is set to a known value
  // first.
  TPlainModule::live = 0;
  int items = 0;
  Script().handle = [&](TAppModule& app) {
    // The two lookups make their modules, since both are on demand. With the application module
    // that gives the 3 items checked after the run.
    EXPECT_NE(app.modules->FindModuleName("PlainModule"), nullptr);
    EXPECT_NE(app.modules->FindModuleName("OtherModule"), nullptr);
    EXPECT_EQ(TPlainModule::live, 1);
    items = app.modules->ItemCount();
    return true;
  };
  Run();
  EXPECT_EQ(items, 3);
  EXPECT_EQ(TPlainModule::live, 0);
  Script().handle = [&](TAppModule& app) {
    items = app.modules->ItemCount();  // the cached module stays, the others are new
    return true;
  };
  Run();
  // The list kept OtherModule, and the application module was made anew, which gives 2.
  // PlainModule was freed and not looked up again. Item 0 is the application factory, now at its
  // second module.
  EXPECT_EQ(items, 2);
  EXPECT_EQ(static_cast<const TTestFactory*>(Handler().Factories().Items(0))->Made(), 2);
}

TEST_F(RequestHandlerTest, WithoutCachingListsAndModulesAreFreed) {
  AddApp();
  Add(Module(TPlainModule::StaticClass(), "PlainModule").Always());
  TPlainModule::live = 0;
  Run();
  // The module outlives its request because its list is cached.
  EXPECT_EQ(TPlainModule::live, 1);
  // Turning caching off frees the lists already waiting, not just those of later requests. The
  // next run then frees its own list as soon as it ends.
  Handler().SetCacheConnections(false);
  EXPECT_EQ(TPlainModule::live, 0);
  EXPECT_EQ(Handler().InactiveCount(), 0);
  Run();
  EXPECT_EQ(TPlainModule::live, 0);
}

TEST_F(RequestHandlerTest, ModulesAreFoundByNameAndMadeOnDemand) {
  AddApp();
  TTestFactory* plain = Add(Module(TPlainModule::StaticClass(), "PlainModule"));
  TTestFactory* unnamed = Add(Module(TOtherModule::StaticClass(), "OtherModule").Unnamed());
  Script().handle = [&](TAppModule& app) {
    std::vector<std::string> added;
    // Records each module added from here on. The application module is already in the list, so
    // finding it adds no entry, and neither do repeated lookups that return an existing module.
    app.modules->SetOnModuleAdded([&](TComponent* m) { added.push_back(m->ClassName()); });
    EXPECT_EQ(app.modules->FindModuleName("appmodule"), &app);
    TComponent* module = app.modules->FindModuleName("plainmodule");
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(app.modules->FindModuleName("PLAINMODULE"), module);
    EXPECT_EQ(app.modules->FindModuleClass(TPlainModule::StaticClass()), module);
    EXPECT_EQ(app.modules->FindModuleName("Nothing"), nullptr);
    // A module whose component name is not its module name is made anew on every lookup.
    TComponent* first = app.modules->FindModuleName("OtherModule");
    EXPECT_NE(app.modules->FindModuleName("OtherModule"), first);
    // Two modules of this class are now in the list, and the lookup by class returns the earlier
    // one. Unlike the lookup by name, it makes no new one here.
    EXPECT_EQ(app.modules->FindModuleClass(TOtherModule::StaticClass()), first);
    EXPECT_EQ(added, (std::vector<std::string>{"TPlainModule", "TOtherModule", "TOtherModule"}));
    EXPECT_EQ(app.modules->AppModule(), &app);
    EXPECT_EQ(app.modules->Items(0), &app);
    EXPECT_THROW(app.modules->Items(app.modules->ItemCount()), EListError);
    return true;
  };
  Run();
  EXPECT_EQ(plain->Made(), 1);
  EXPECT_EQ(unnamed->Made(), 2);
}

TEST_F(RequestHandlerTest, TheModuleAddedCallbackEndsWithTheRequest) {
  AddApp();
  Add(Module(TPlainModule::StaticClass(), "PlainModule").Destroy());
  int added = 0;
  Script().handle = [&](TAppModule& app) {
    // The list is cached and used again, so the callback has to be dropped when the request ends.
    // The first request adds nothing after setting it. The second makes PlainModule, and a
    // callback left over would raise the count to 1.
    app.modules->SetOnModuleAdded([&](TComponent*) { ++added; });
    return true;
  };
  Run();
  Script().handle = [&](TAppModule& app) {
    app.modules->FindModuleName("PlainModule");
    return true;
  };
  Run();
  EXPECT_EQ(added, 0);
}

// Makes a web context for the request, as application services do.
bool WithContext(TAppModule& app, const std::function<void(TWebContext&)>& body) {
  // The context is current just while the body runs. The body returns nothing, as the fatal test
  // assertions in it require, so the true that marks the request as handled is returned here.
  TWebContext context(*app.modules, nullptr, *app.response, *app.request);
  body(context);
  return true;
}

TEST_F(RequestHandlerTest, TheGlobalLookupFindsTheRequestsModulesByName) {
  // The designs must be registered before a designed module such as TCatalog is made.
  EnsureWebTestForms();
  AddApp();
  Add(Module(TPlainModule::StaticClass(), "PlainModule"));
  Add(Module(TCatalog::StaticClass(), "Catalog"));
  EXPECT_EQ(FindGlobalComponent("AppModule"), nullptr);
  Script().handle = [](TAppModule& app) {
    EXPECT_EQ(FindGlobalComponent("AppModule"), nullptr);  // no context yet
    return WithContext(app, [&](TWebContext&) {
      // The global lookup goes through the current context to the request's module list. It
      // ignores case, and it makes on-demand modules such as the two below.
      EXPECT_EQ(FindGlobalComponent("appmodule"), &app);
      TComponent* plain = FindGlobalComponent("PlainModule");
      ASSERT_NE(plain, nullptr);
      EXPECT_EQ(plain->ClassName(), "TPlainModule");
      // A designed module looks its own name up while it reads its design; it keeps it.
      TComponent* catalog = FindGlobalComponent("Catalog");
      ASSERT_NE(catalog, nullptr);
      EXPECT_EQ(catalog->Name(), "Catalog");
      EXPECT_EQ(static_cast<TCatalog*>(catalog)->DesignWidth(), 300);
      // The application module, PlainModule and one Catalog. Had the catalog's lookup of its own
      // name during loading made another, there would be more.
      EXPECT_EQ(app.modules->ItemCount(), 3);
      EXPECT_EQ(FindGlobalComponent("Unknown"), nullptr);
    });
  };
  Run();
  EXPECT_EQ(FindGlobalComponent("AppModule"), nullptr);
}

TEST_F(RequestHandlerTest, TheContextFindsPagesByName) {
  AddApp();
  AddPage("It", TPlainModule::StaticClass());
  AddPage("Hidden", TOtherModule::StaticClass(), false, true);
  AddPage("Login", TCatalog::StaticClass(), true, true);
  EnsureWebTestForms();
  Script().handle = [](TAppModule& app) {
    return WithContext(app, [&](TWebContext& context) {
      // The application factory is registered too but has no page info, so it is not counted.
      // Pages keep the order of registration.
      EXPECT_EQ(context.PageCount(), 3);
      EXPECT_EQ(context.Pages(0)->GetPageName(), "It");
      EXPECT_EQ(context.Pages(2)->GetPageName(), "Login");
      EXPECT_THROW(context.Pages(3), EListError);
      // The first flag leaves out unpublished pages, the second leaves out pages that need no
      // login. Hidden is therefore found once the first is false, and It is missed once the second
      // is true. A page that needs a login is still found with the second flag false.
      EXPECT_EQ(context.FindPageInfo("IT", true, false), context.Pages(0));
      EXPECT_EQ(context.FindPageInfo("hidden", true, false), nullptr);
      EXPECT_EQ(context.FindPageInfo("hidden", false, false), context.Pages(1));
      EXPECT_EQ(context.FindPageInfo("It", false, true), nullptr);
      EXPECT_EQ(context.FindPageInfo("login", true, true), context.Pages(2));
      EXPECT_EQ(app.modules->ItemCount(), 1);  // no module made for infos
      TComponent* page = context.FindPage("it", true, false);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->ClassName(), "TPlainModule");
      EXPECT_EQ(context.FindPage("It", true, false), page);
      EXPECT_EQ(context.FindPage("Hidden", true, false), nullptr);
      EXPECT_EQ(context.FindModuleClass(TAppModule::StaticClass()), &app);
      // The application module and It. Looking for Hidden failed without making its module.
      EXPECT_EQ(app.modules->ItemCount(), 2);
    });
  };
  Run();
}

TEST_F(RequestHandlerTest, WithoutApplicationServicesTheModulesDispatchersServe) {
  // This module offers no application services, so the request goes to the dispatcher inside it.
  // The module is created automatically, because no lookup by name would bring it in.
  Add(Module(TDispatchModule::StaticClass(), "DispatchModule").Always());
  TTestWebRequest request;
  request.SetPathInfo("/hello");
  TTestWebResponse response(request);
  EXPECT_TRUE(Handler().HandleRequest(request, response));
  EXPECT_EQ(response.SentCount(), 1);
  EXPECT_EQ(response.SentContent(), "hello from the dispatcher");
  // The dispatcher has no answer for this path, so the request stays unhandled and the handler
  // sends nothing.
  EXPECT_FALSE(Run("/other"));
  EXPECT_EQ(sent, 0);
}

}  // namespace
}  // namespace qs::test
