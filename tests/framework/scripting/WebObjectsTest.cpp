// The wrappers of the web objects scripts see: the request, the context with its pages, the
// session, the session store and the page module.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebButton.h"
#include "framework/pages/WebPageModule.h"
#include "framework/scripting/WebScriptProducer.h"
#include "framework/services/WebModuleFactories.h"
#include "framework/services/WebSession.h"
#include "framework/services/WebSessions.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "tests/framework/scripting/ScriptTestSupport.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

// A session that keeps its values in a map.
class TTestSession : public TAbstractWebSession {
 public:
  Variant GetValue(std::string_view name) override {
    auto value = values.find(std::string(name));
    return value != values.end() ? value->second : Variant();
  }
  void SetValue(std::string_view name, const Variant& value) override {
    values[std::string(name)] = value;
  }
  int GetTimeout() override { return timeout; }
  void SetTimeout(int minutes) override { timeout = minutes; }
  std::string GetSessionID() override { return id; }
  void Terminate() override { terminated = true; }
  void UpdateResponse(TWebResponse&) override {}

  std::map<std::string, Variant> values;
  std::string id = "{S}";
  int timeout = 20;
  bool terminated = false;
};

class WebObjectsTest : public ScriptObjectModelTest {
 protected:
  WebObjectsTest() {
    request.SetQuery("a=1&b=x%20y");
    request.SetHeader("User-Agent", "Tester/1.0");
    request.SetScriptName("/app");
    factories.Add(std::make_unique<TcxWebPageModuleFactory>(
        TcxWebPageModule::StaticClass(),
        std::make_unique<TcxWebPageInfo>("", "It", "", "the upload page", true, false, ""),
        wcaCache));
    factories.Add(std::make_unique<TcxWebPageModuleFactory>(
        TcxWebPageModule::StaticClass(),
        std::make_unique<TcxWebPageInfo>("", "Hidden", "Second page", "", false, false, ""),
        wcaCache));
  }

  // The context of a new request with `session`, dispatched to page `page`, and its wrapper;
  // the wrappers of the request before are released, as at the end of its run.
  DispatchPtr Context(TAbstractWebSession* session, const std::string& page) {
    ReleaseScriptDispThread();
    context.reset();
    context = std::make_unique<TWebContext>(modules, session, response, request);
    context->SetDispatchedPageName(page);
    return ScriptDispFactory().Wrap(context.get());
  }

  TTestWebRequest request;
  TTestWebResponse response{request};
  TWebModuleFactoryList factories;
  TWebModuleList modules{factories};
  std::unique_ptr<TWebContext> context;
};

TEST_F(WebObjectsTest, ResponseWritesTextAndItemsIntoTheProducersContent) {
  TcxWebScriptProducer producer(
      nullptr, nullptr, "JScript",
      [](const std::string& name, TStrings&, std::string& replacement) {
        replacement = "[" + name + "]";
        return true;
      },
      true);
  producer.ParseString("A<%=x%><#tag>");
  DispatchPtr writer = ScriptDispFactory().Wrap(&producer);
  Get(*writer, "Write", {"x="});
  ASSERT_EQ(InvokeId(*writer, DISPID_VALUE, DISPATCH_METHOD, {12}).Code, S_OK);
  Get(*writer, "WriteItem", {0});
  Get(*writer, "WriteItem", {1});
  EXPECT_EQ(producer.GetContent(), "x=12A[tag]");
  EXPECT_EQ(Get(*writer, "Content").Text(), "x=12A[tag]");
  Put(*writer, "Content", "new");
  EXPECT_EQ(producer.GetContent(), "new");
  EXPECT_EQ(InvokeName(*writer, "WriteItem", DISPATCH_METHOD, {2}).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(InvokeName(*writer, "Write", DISPATCH_METHOD).Code, DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(producer.GetContent(), "new");
}

TEST_F(WebObjectsTest, RequestFieldsAreStringListsScriptsReadAndEnumerate) {
  DispatchPtr query = GetObject(*ScriptDispFactory().Wrap(&request), "QueryFields");
  EXPECT_EQ(Get(*query, "Values", {"b"}).Text(), "x y");
  EXPECT_EQ(Get(*query, "Values", {"A"}).Text(), "1");
  DispatchPtr lines = InvokeId(*query, DISPID_NEWENUM, DISPATCH_METHOD).Value.Object();
  ASSERT_TRUE(lines);
  EXPECT_EQ(Get(*lines, "Next").Text(), "a=1");
  EXPECT_EQ(Get(*lines, "Next").Text(), "b=x y");
  EXPECT_TRUE(Get(*lines, "Next").IsEmpty());
}

TEST_F(WebObjectsTest, RequestValuesHaveTheirTypesAndMissingOnesReadMinusOne) {
  request.SetVariable(rvDate, "Sun, 06 Nov 1994 08:49:37 GMT");
  DispatchPtr wrapped = ScriptDispFactory().Wrap(&request);
  struct Case {
    const char* name;
    TOleVarType type;
    std::string text;  // for texts
    double number;     // for the rest
  };
  const Case cases[] = {
      {"Method", vtString, "GET", 0},
      {"UserAgent", vtString, "Tester/1.0", 0},
      {"Query", vtString, "a=1&b=x%20y", 0},
      {"ScriptName", vtString, "/app", 0},
      {"InternalScriptName", vtString, "/app", 0},
      {"ServerPort", vtInteger, "", 80},
      {"ContentLength", vtInteger, "", -1},
      {"IfModifiedSince", vtDate, "", -1},
      {"Expires", vtDate, "", -1},
      {"Date", vtDate, "", 34644.36778935185},
  };
  for (const Case& c : cases) {
    OleVariant value = Get(*wrapped, c.name);
    EXPECT_EQ(value.Type(), c.type) << c.name;
    if (c.type == vtString) {
      EXPECT_EQ(value.Text(), c.text) << c.name;
    } else if (c.type == vtInteger) {
      EXPECT_EQ(value.IntegerPart(), c.number) << c.name;
    } else {
      EXPECT_NEAR(value.FloatPart(), c.number, 1e-6) << c.name;
    }
  }
}

TEST_F(WebObjectsTest, ContextPagesAreKeptAndAPageWithoutTitleIsTitledByName) {
  DispatchPtr wrapped = Context(nullptr, "it");
  DispatchPtr page = GetObject(*wrapped, "Page");
  EXPECT_EQ(GetObject(*wrapped, "Page"), page);
  EXPECT_EQ(GetObject(*wrapped, "Pages", {0}), page);
  EXPECT_EQ(Get(*page, "Name").Text(), "It");
  EXPECT_EQ(Get(*page, "Title").Text(), "It");
  EXPECT_EQ(Get(*page, "Description").Text(), "the upload page");
  EXPECT_EQ(Get(*page, "HREF").Text(), "/app/It");
  EXPECT_TRUE(Get(*page, "IsPublished").IntegerPart() != 0);
  EXPECT_EQ(Get(*page, "LoginRequired").Type(), vtBoolean);
  EXPECT_FALSE(Get(*page, "LoginRequired").IntegerPart() != 0);
  EXPECT_TRUE(Get(*page, "HasViewAccess").IntegerPart() != 0);

  EXPECT_EQ(Get(*wrapped, "PageCount").IntegerPart(), 2);
  DispatchPtr hidden = GetObject(*wrapped, "Pages", {1});
  EXPECT_EQ(Get(*hidden, "Title").Text(), "Second page");
  EXPECT_FALSE(Get(*hidden, "IsPublished").IntegerPart() != 0);
  EXPECT_EQ(InvokeName(*wrapped, "Pages", DISPATCH_METHOD, {2}).Code, DISP_E_EXCEPTION);

  // A page the factories do not know is known by its dispatched name.
  DispatchPtr unknown = GetObject(*Context(nullptr, "Elsewhere"), "Page");
  EXPECT_EQ(Get(*unknown, "Title").Text(), "Elsewhere");
  EXPECT_EQ(Get(*unknown, "HREF").Text(), "");
}

TEST_F(WebObjectsTest, ContextGivesTheRequestItsSessionAndModules) {
  DispatchPtr wrapped = Context(nullptr, "It");
  EXPECT_EQ(Get(*GetObject(*wrapped, "Request"), "UserAgent").Text(), "Tester/1.0");
  OleVariant session = Get(*wrapped, "Session");
  EXPECT_TRUE(session.IsObject());
  EXPECT_FALSE(session.Object());
  EXPECT_EQ(Get(*wrapped, "WebModuleCount").IntegerPart(), 0);
  modules.FindModuleName("cxWebPageModule");
  EXPECT_EQ(Get(*wrapped, "WebModuleCount").IntegerPart(), 1);
  EXPECT_TRUE(Get(*GetObject(*wrapped, "WebModules", {0}), "IsFirstRequest").IntegerPart() != 0);
}

TEST_F(WebObjectsTest, TheSessionWrapperActsOnTheRequestsSession) {
  TTestSession session;
  DispatchPtr wrapped = GetObject(*Context(&session, "It"), "Session");
  EXPECT_EQ(Get(*wrapped, "ID").Text(), "{S}");
  Get(*wrapped, "SetValue", {"User", "ann"});
  EXPECT_EQ(Get(*wrapped, "GetValue", {"user"}).Type(), vtEmpty);  // the map is exact
  EXPECT_EQ(Get(*wrapped, "GetValue", {"User"}).Text(), "ann");
  Put(*wrapped, "Timeout", 5);
  EXPECT_EQ(session.timeout, 5);
  Get(*wrapped, "Terminate");
  EXPECT_TRUE(session.terminated);
  // An object cannot be stored: it would outlive the run that made it.
  TInvokeResult r = InvokeName(*wrapped, "SetValue", DISPATCH_METHOD, {"Me", OleVariant(wrapped)});
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  EXPECT_FALSE(session.values.contains("Me"));

  TcxWebErrorSession failed("Sessions limit is exceeded");
  DispatchPtr failing = GetObject(*Context(&failed, "It"), "Session");
  for (const char* member : {"ID", "Timeout", "Terminate"}) {
    r = InvokeName(*failing, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(r.Code, DISP_E_EXCEPTION) << member;
    EXPECT_EQ(r.Error.Description, "Sessions limit is exceeded") << member;
  }
}

class TNoEvents : public IcxWebSessionEvents {
 public:
  void SessionStart(const std::string&) override {}
  void SessionEnd(const std::string&) override {}
};

TEST_F(WebObjectsTest, SessionItemsAreCopiesThatOutliveTheirSessions) {
  TcxWebSessions store(2);
  TNoEvents events;
  std::string id;
  store.StartSession(id, 20, events);
  DispatchPtr sessions = ScriptDispFactory().Wrap(&store);
  EXPECT_EQ(Get(*sessions, "Count").IntegerPart(), 1);
  DispatchPtr item = GetObject(*sessions, "Items", {0});

  store.Terminate(id);
  store.UpdateSessions(events);  // ends and removes the session
  EXPECT_EQ(Get(*sessions, "Count").IntegerPart(), 0);
  EXPECT_EQ(InvokeName(*sessions, "Items", DISPATCH_METHOD, {0}).Code, DISP_E_EXCEPTION);

  // Outside a request the id of no session is the request's own.
  EXPECT_EQ(Get(*item, "ID").Text(), "{********-****-****-****-********" + id.substr(33));
  EXPECT_TRUE(Get(*item, "IsActive").IntegerPart() != 0);
  EXPECT_FALSE(Get(*item, "Terminated").IntegerPart() != 0);
  EXPECT_EQ(Get(*item, "TimeoutMinutes").IntegerPart(), 20);
  EXPECT_EQ(Get(*item, "Status").IntegerPart(), wssStarting);
  EXPECT_EQ(Get(*item, "StartTime").Type(), vtDate);
  EXPECT_NEAR(Get(*item, "ExpTime").FloatPart() - Get(*item, "LastTouchTime").FloatPart(),
              20.0 / 1440, 1e-9);
  EXPECT_EQ(InvokeName(*item, "ID", DISPATCH_PROPERTYPUT, {"other"}).Code, DISP_E_UNKNOWNINTERFACE);
}

TEST_F(WebObjectsTest, OnlyTheRequestsOwnSessionIdReadsInFullFromTheStore) {
  TcxWebSessions store(4);
  TNoEvents events;
  std::string mine;
  std::string other;
  store.StartSession(mine, 20, events);
  store.StartSession(other, 20, events);
  TTestSession session;
  session.id = mine;
  Context(&session, "It");
  DispatchPtr sessions = ScriptDispFactory().Wrap(&store);
  std::set<std::string> ids;
  for (int i = 0; i < 2; ++i) ids.insert(Get(*GetObject(*sessions, "Items", {i}), "ID").Text());
  EXPECT_EQ(ids,
            (std::set<std::string>{mine, "{********-****-****-****-********" + other.substr(33)}));
}

TEST_F(WebObjectsTest, CreateComponentMakesARegisteredClassOnThePage) {
  InitializeControls();
  TComponentPtr<TcxWebPageModule> page = MakeOwnerless<TcxWebPageModule>();
  DispatchPtr wrapped = ScriptDispFactory().Wrap(page.get());
  const int helpers = page->ComponentCount();

  TInvokeResult r = InvokeName(*wrapped, "CreateComponent", DISPATCH_METHOD, {"TcxNoSuchControl"});
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  EXPECT_EQ(r.Error.Description, "Class TcxNoSuchControl not found");
  EXPECT_EQ(page->ComponentCount(), helpers);

  DispatchPtr button = GetObject(*wrapped, "CreateComponent", {"tcxwebbutton"});
  ASSERT_EQ(page->ComponentCount(), helpers + 1);
  auto* made = dynamic_cast<TcxWebButton*>(page->Components(helpers));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), static_cast<IcxWebContainerControl*>(page.get()));
  Put(*button, "Caption", "Made");
  EXPECT_EQ(made->Caption(), "Made");

  OleVariant none = Get(*wrapped, "FindGlobalComponent", {"NoSuchModule"});
  EXPECT_TRUE(none.IsObject());
  EXPECT_FALSE(none.Object());
  EXPECT_TRUE(Get(*wrapped, "IsFirstRequest").IntegerPart() != 0);
  FinalizeControls();
}

}  // namespace
}  // namespace qs::test
