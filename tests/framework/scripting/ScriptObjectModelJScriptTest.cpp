// The object model as JScript programs see it: templates run by the script producer in the
// JavaScript engine, with the request's objects as named items.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/intf/ScriptErrors.h"
#include "framework/pages/WebPageModule.h"
#include "framework/scripting/ScriptingUnit.h"
#include "framework/scripting/WebScriptProducer.h"
#include "framework/services/ServicesUnit.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

// Sets up the services, the JavaScript engine, the scripting layer and a web context for one
// request, then runs templates against them.
class ScriptObjectModelJScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeServices();
    InitJScript();
    InitializeScripting();
    // The encoded space shows that scripts get decoded values: b reads as "x y".
    request.SetQuery("a=1&b=x%20y");
    // Registers the one page, It, which is why Context.PageCount is 1 and Context.Pages(5) is out
    // of bounds.
    factories.Add(std::make_unique<TcxWebPageModuleFactory>(
        TcxWebPageModule::StaticClass(),
        std::make_unique<TcxWebPageInfo>("", "It", "", "", true, false, ""), wcaCache));
    context = std::make_unique<TWebContext>(modules, nullptr, response, request);
    context->SetDispatchedPageName("It");
  }
  void TearDown() override {
    // The context goes first, while the services it was created under are still up; the rest is
    // undone in the reverse order of SetUp.
    context.reset();
    FinalizeScripting();
    FinalizeJScript();
    FinalizeServices();
  }

  // Parses the text as a JScript template and returns the output of running it. A failure in one
  // of the objects leaves as EcxScriptError.
  static std::string Run(std::string_view text) {
    TcxWebScriptProducer producer(
        nullptr, nullptr, "JScript",
        [](const std::string&, TStrings&, std::string&) { return false; }, true);
    producer.ParseString(text);
    return producer.Execute();
  }

  TTestWebRequest request;
  // Built from request, as modules is from factories, so the order of these declarations matters.
  TTestWebResponse response{request};
  TWebModuleFactoryList factories;
  TWebModuleList modules{factories};
  std::unique_ptr<TWebContext> context;
};

TEST_F(ScriptObjectModelJScriptTest, ProgramsReadCallAndEnumerateTheObjects) {
  EXPECT_EQ(Run("<%= Request.QueryFields.Values(\"b\") %>"), "x y");
  EXPECT_EQ(Run("<% for (var e = new Enumerator(Request.QueryFields); !e.atEnd(); e.moveNext())"
                " Response.Write(e.item() + ';'); %>"),
            "a=1;b=x y;");
  EXPECT_EQ(Run("<%= Context.Page.Title %>|<%= Context.PageCount %>"), "It|1");
  // Write adds to what Content already holds, so the assigned text comes first.
  EXPECT_EQ(Run("<% Response.Content = 'gone'; Response.Write('!') %>"), "gone!");
  EXPECT_EQ(Run("<%= Sessions.Count %>"), "0");
}

TEST_F(ScriptObjectModelJScriptTest, FailuresOfTheObjectsStopTheProgramWithTheirMessage) {
  struct Case {
    const char* text;
    const char* message;  // a part of the error's description
  };
  const Case cases[] = {
      {"<% Context.Pages(5) %>", "List index out of bounds (5)"},
      {"<% Request.QueryFields.Values() %>", "Invalid number of parameters"},
      {"<% Request.NoSuchMember() %>", "Unknown name"},
  };
  for (const Case& c : cases) {
    // Stays in place if nothing is thrown, so the search below fails and the failure message shows
    // why.
    std::string description = "no error";
    try {
      Run(std::string(c.text) + "<% Response.Write('after') %>");
    } catch (const EcxScriptError& e) {
      description = e.Errors().at(0).GetDescription();
    }
    EXPECT_NE(description.find(c.message), std::string::npos) << c.text << ": " << description;
  }
}

}  // namespace
}  // namespace qs::test
