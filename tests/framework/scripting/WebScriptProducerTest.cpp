// The script producer with an engine of the test's own: which engine it makes, what the engine
// is given, and how parse and engine errors reach the exception the error page shows.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/intf/ScriptErrors.h"
#include "framework/scripting/ScriptingUnit.h"
#include "framework/scripting/WebScriptProducer.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Streams.h"
#include "platform/script/OleVariant.h"
#include "platform/script/ScriptEngine.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// What the fake engine does with its program: the test's script.
using FakeRun = std::function<void(IScriptSite& site, const std::vector<std::string>& names,
                                   std::string_view program)>;

// The engine keeps a reference to the fixture's run_, not a copy, so a test can assign its script
// at any time before the run. Run hands that script the site and the names added so far, and it
// dereferences site_, so SetScriptSite has to come before it.
class FakeEngine : public IScriptEngine {
 public:
  explicit FakeEngine(FakeRun& run) : run_(run) {}
  void SetScriptSite(IScriptSite* site) override { site_ = site; }
  void AddNamedItem(std::string_view name) override { names_.emplace_back(name); }
  void Run(std::string_view program) override { run_(*site_, names_, program); }
  void Close() override {}

 private:
  FakeRun& run_;
  IScriptSite* site_ = nullptr;
  std::vector<std::string> names_;
};

// Include files from memory, as the producer's dispatcher would find them.
class TMemoryFiles : public ILocateFileService {
 public:
  // An unknown name gives an empty handle. A known one gives a new owned stream of the text stored
  // at that moment, so a test that changes files between two runs changes what the next run
  // includes.
  THandedStream LocateFileStream(TComponent*, const std::string& fileName) override {
    auto file = files.find(fileName);
    if (file == files.end()) return {};
    return THandedStream::Owned(std::make_unique<TStringStream>(file->second));
  }
  std::map<std::string, std::string> files;
};

class WebScriptProducerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeScripting();
    // The factory captures the fixture, so TearDown has to unregister it before the fixture is
    // gone. engines_ counts the engines made, which lets a test prove that none was needed.
    RegisterScriptEngine("Fake", [this] {
      ++engines_;
      return std::make_unique<FakeEngine>(run_);
    });
  }
  void TearDown() override {
    UnregisterScriptEngine("Fake");
    FinalizeScripting();
  }

  // The template run by a producer for the component with the fake engine; tags "<#name>"
  // become "[name]".
  std::string Run(std::string_view text, TComponent* component = nullptr,
                  std::string engine = "Fake") {
    TcxWebScriptProducer producer(
        component, &files_, std::move(engine),
        [](const std::string& name, TStrings&, std::string& replacement) {
          replacement = "[" + name + "]";
          return true;
        },
        true);
    producer.ParseString(text);
    return producer.Execute();
  }

  // The errors of a run that must fail.
  std::vector<TcxWebScriptError> Errors(std::string_view text) {
    // Only a script error is caught here; another exception leaves the helper and fails the test
    // by itself. A run that does not throw is recorded as a failure and gives an empty list, on
    // which the callers' size checks fail too.
    try {
      Run(text);
    } catch (const EcxScriptError& e) {
      return e.Errors();
    }
    ADD_FAILURE() << "no script error for " << text;
    return {};
  }

  TMemoryFiles files_;
  // Does nothing by default, so tests that only need an engine to exist can leave it alone.
  FakeRun run_ = [](IScriptSite&, const std::vector<std::string>&, std::string_view) {};
  int engines_ = 0;
};

TEST_F(WebScriptProducerTest, EngineNamesThatNameNoEngineFailWithTheInvalidClassStringCode) {
  for (const char* name : {"Perl", ""}) {
    // Handlers are tried in order, so the one for script errors stands before the general one;
    // otherwise the general one could take a script error and hide the difference. With the empty
    // name the message reads "Cannot create script engine: ." and then the code.
    try {
      Run("<% x %>", nullptr, name);
      ADD_FAILURE() << name;
    } catch (const EcxScriptError&) {
      ADD_FAILURE() << name << ": a script error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                std::string("Cannot create script engine: ") + name + ".\r\nError code: 800401F3");
    }
  }
}

TEST_F(WebScriptProducerTest, ATemplateWithoutScriptIsWrittenWithoutAnEngine) {
  // The tag handler returns only the name in brackets, so the attribute x=1 leaves no trace, while
  // the line break after the tag is kept.
  EXPECT_EQ(Run("<p>a</p><#Tag x=1>\r\n<b>"), "<p>a</p>[Tag]\r\n<b>");
  EXPECT_EQ(engines_, 0);
}

TEST_F(WebScriptProducerTest, TheProgramWritesItemsAndTextThroughTheResponse) {
  std::string program;
  // This script ignores the program it is given and makes its own calls, so the output shows the
  // order of the calls and not that of the template. The ASSERT macros return from the lambda
  // alone, which works because it returns void.
  run_ = [&](IScriptSite& site, const std::vector<std::string>&, std::string_view text) {
    program = text;
    DispatchPtr response;
    // The lower-case name must find the item too: lookups on the site ignore letter case.
    ASSERT_EQ(site.GetItemInfo("response", response), S_OK);
    DISPID writeItem = DISPID_UNKNOWN;
    DISPID write = DISPID_UNKNOWN;
    ASSERT_EQ(response->GetIDsOfNames("WriteItem", writeItem), S_OK);
    ASSERT_EQ(response->GetIDsOfNames("Write", write), S_OK);
    std::vector<OleVariant> args{OleVariant(int32_t{1})};
    EXPECT_EQ(response->Invoke(writeItem, DISPATCH_METHOD, args, nullptr, nullptr), S_OK);
    args = {OleVariant("-")};
    EXPECT_EQ(response->Invoke(write, DISPATCH_METHOD, args, nullptr, nullptr), S_OK);
    args = {OleVariant(int32_t{0})};
    EXPECT_EQ(response->Invoke(writeItem, DISPATCH_METHOD, args, nullptr, nullptr), S_OK);
  };
  // Item 0 is the text "A" and item 1 is the replaced tag "[B]". The script writes item 1, then
  // "-", then item 0, which gives "[B]-A"; the generated program would have written them the other
  // way round.
  EXPECT_EQ(Run("A<%=x%><#B>"), "[B]-A");
  EXPECT_EQ(program, "Response.WriteItem(0)\r\nResponse.Write(x)\r\nResponse.WriteItem(1)\r\n");
  EXPECT_EQ(engines_, 1);
}

TEST_F(WebScriptProducerTest, TheEngineSeesResponseTheFormAndItsNamedComponentsFirstNameWinning) {
  auto form = MakeOwnerless<TComponent>();
  form->SetName("Page1");
  form->Create<TComponent>("Label1");
  form->Create<TComponent>();  // no name: not an item
  form->Create<TComponent>("Response");
  std::vector<std::string> seen;
  // Starts as success, so the error code expected below can only come from the lookup.
  HResult missing = S_OK;
  bool responseIsTheProducer = false;
  run_ = [&](IScriptSite& site, const std::vector<std::string>& names, std::string_view) {
    seen = names;
    DispatchPtr item;
    missing = site.GetItemInfo("Label2", item);
    ASSERT_EQ(site.GetItemInfo("Response", item), S_OK);
    DISPID id = DISPID_UNKNOWN;
    // Two items are called Response. Knowing WriteItem tells the producer's own object from the
    // form's component of that name.
    responseIsTheProducer = item->GetIDsOfNames("WriteItem", id) == S_OK;
  };
  Run("<% x %>", form.get());
  // The fixed names come first, then the form's own name, then its named components in creation
  // order. The second Response is still listed; the first one wins only when the name is looked
  // up.
  EXPECT_EQ(seen, (std::vector<std::string>{"Response", "Form", "Page1", "Label1", "Response"}));
  EXPECT_EQ(missing, TYPE_E_ELEMENTNOTFOUND);
  EXPECT_TRUE(responseIsTheProducer);
}

TEST_F(WebScriptProducerTest, AnEngineErrorBecomesAnErrorOfTheTemplateWithTheOutputSoFar) {
  run_ = [](IScriptSite& site, const std::vector<std::string>&, std::string_view) {
    site.OnScriptError({0x800A1391, "JScript runtime error", "'foo' is undefined", 1, 2, "foo();"});
  };
  const std::vector<TcxWebScriptError> errors = Errors("A\r\n<% x;\r\nfoo(); %>");
  ASSERT_EQ(errors.size(), 1u);
  const TcxWebScriptError& error = errors[0];
  EXPECT_EQ(error.GetTitle(), "JScript runtime error");
  EXPECT_EQ(error.GetCode(), 0x1391);
  EXPECT_EQ(error.GetDescription(), "'foo' is undefined");
  EXPECT_EQ(error.GetSourceName(), "");
  // The top-level template keeps the program's line and position, counted from 1.
  EXPECT_EQ(error.GetLine(), 2);
  EXPECT_EQ(error.GetPosition(), 3);
  EXPECT_EQ(error.GetLineText(), "foo();");
}

TEST_F(WebScriptProducerTest, ParseErrorsHideTheEnginesErrors) {
  bool ran = false;
  run_ = [&](IScriptSite& site, const std::vector<std::string>&, std::string_view) {
    ran = true;
    site.OnScriptError({0x800A1391, "JScript runtime error", "'x' is undefined", 0, 0, ""});
  };
  // The first block is complete and the second is never closed. The program still runs, as ran
  // shows, but the list holds the parse error alone and the engine's error is dropped.
  const std::vector<TcxWebScriptError> errors = Errors("<% x %> then <% never closed");
  EXPECT_TRUE(ran);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].GetTitle(), "Server-side script parser error");
  EXPECT_EQ(errors[0].GetCode(), 6);
  EXPECT_EQ(errors[0].GetDescription(), "Expected '%>'");
  EXPECT_EQ(errors[0].GetLine(), 0);
}

TEST_F(WebScriptProducerTest, ATemplateParsedBeforeRunsAgainWithItsIncludesReadAnewAndItsErrors) {
  files_.files["part.inc"] = "first";
  const std::string withInclude = "<p><!--#include file=\"part.inc\" --></p>";
  EXPECT_EQ(Run(withInclude), "<p>first</p>");
  files_.files["part.inc"] = "second";
  // Each Run makes its own producer, so whatever is remembered of the same template text lives
  // outside it. The include must not be part of that, or the second run would still write "first".
  EXPECT_EQ(Run(withInclude), "<p>second</p>");
  // A template that failed to parse has to report its error on each run, not only when it is first
  // seen.
  for (int run = 0; run < 2; ++run)
    EXPECT_EQ(Errors("<p><% never closed").size(), 1u) << "run " << run;
  // Tags are replaced anew in both runs, whether the text was parsed before or not.
  for (int run = 0; run < 2; ++run) EXPECT_EQ(Run("<p><#Tag></p>"), "<p>[Tag]</p>");
}

}  // namespace
}  // namespace qs
