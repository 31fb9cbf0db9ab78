/*
 * Compares the JavaScript and hidden fields that the client script classes write with complete
 * expected texts. A class reference writes straight into an HTML builder, and Written cuts out
 * what was added; HiddenFieldsOf and ScriptOf do this for one class, while the factory tests first
 * register classes and then have ScriptFactory write them all. The expected texts contain the form
 * name Form1, so they fit only a module of that name. The factory belongs to the calling thread
 * and outlives a single test, which is why its fixture clears it on both sides of each test.
 */
#include "framework/render/ClientScripts.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "framework/render/ClientScriptFactory.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/RenderUnit.h"
#include "platform/rtl/ClassRegistry.h"
#include "tests/framework/render/ClientScriptTestModule.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

using test::TClientScriptTestControl;
using test::TClientScriptTestModule;
using test::TClientScriptTestTabMark;

// Every line gets its own CR LF, the last one included, so Lines({"a", "b"}) is "a\r\nb\r\n" and
// two results can be joined with + and no separator. An empty item yields a bare line break, which
// is how a text can end in a blank line.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// What `write` puts into a builder inside `depth` open tags (two spaces of indent each).
std::string Written(const std::function<void(TcxHTMLTextBuilder&)>& write, int depth = 0) {
  // The tags opened here stay unclosed on purpose: they only raise the indent, and a closing tag
  // would end up in the returned text.
  TcxHTMLTextBuilder builder(nullptr);
  for (int i = 0; i < depth; ++i) builder.WriteBeginTag(TcxHTMLTagDiv, false, false);
  // Measured after the tags are open, so that substr drops them and returns only what `write`
  // added.
  const std::size_t start = builder.Text().size();
  write(builder);
  return builder.Text().substr(start);
}

// The class reference does the writing itself; no script object is created.
std::string HiddenFieldsOf(TcxWebScriptClass script, IcxWebPageModule& module) {
  return Written([&](TcxHTMLTextBuilder& b) { script->WriteHiddenFields(b, module); });
}

// Takes a depth because script texts are indented line by line; the hidden field tests all run at
// depth 0.
std::string ScriptOf(TcxWebScriptClass script, IcxWebPageModule& module, int depth = 0) {
  return Written([&](TcxHTMLTextBuilder& b) { script->WriteScript(b, module); }, depth);
}

// Name and id carry the same text. The value goes in unescaped, so pass only text that reads the
// same in an attribute, such as "0".
std::string Field(std::string_view name, std::string_view value) {
  return Lines({"<input type=\"hidden\" name=\"" + std::string(name) + "\" id=\"" +
                std::string(name) + "\" value=\"" + std::string(value) + "\" />"});
}

// The search resumes one character after a hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// AllowPostBack goes false after the first submit, so a second click on the same page posts
// nothing. The scroll position must be stored before submit() to be part of the post. Its two
// fields, __LEFTPOS and __TOPPOS, are not written by this class but by the init script, so the
// function depends on both classes being on the page.
const std::string kPostBackText = Lines({
    "var AllowPostBack = true;",
    "function __doPostBack(eventTarget, eventArgument) {",
    "    if (AllowPostBack == false) return;",
    "    var theForm = document.Form1;",
    "    theForm.__TARGETNAME.value = eventTarget;",
    "    theForm.__ACTIONNAME.value = eventArgument;",
    "    if (navigator.appName.indexOf(\"Netscape\") != -1) {",
    "        theForm.__LEFTPOS.value = window.pageXOffset;",
    "        theForm.__TOPPOS.value = window.pageYOffset;",
    "    } else {",
    "        theForm.__LEFTPOS.value = document.body.scrollLeft;",
    "        theForm.__TOPPOS.value = document.body.scrollTop;",
    "    }",
    "    theForm.submit();",
    "    AllowPostBack = false;",
    "}",
});

// A call with a style name saves the current class and sets the new one; a call without a name
// puts the saved one back. With class "a", passing "b" saves "a" and shows "b", and the next call
// without a name shows "a" again. There is one savedStyle for the whole page, so the calls have to
// come in such pairs.
const std::string kChangeStyleText = Lines({
    "var savedStyle;",
    "function __ChangeStyle(e, srcElement, StyleName) {",
    "    if (srcElement) {",
    "        if (StyleName) {",
    "            savedStyle = srcElement.className;",
    "            srcElement.className = StyleName;",
    "        } else {",
    "            srcElement.className = savedStyle;",
    "        }",
    "    }",
    "}",
});

// The keys add up as bits: Ctrl with Shift gives 2 + 4 = 6. __Modifiers has to run first, because
// __doPostBack submits the form and a later value would not be posted. __doPostBack itself comes
// from the post-back script, not from this text.
const std::string kAdvancedPostBackText = Lines({
    "function __Modifiers(e) {",
    "    var shiftState = document.Form1.__SHIFTSTATE;",
    "    if (typeof(e.modifiers) != \"undefined\") {",
    "        shiftState.value = e.modifiers;",
    "    } else {",
    "        var keys = 0;",
    "        if (e.altKey) keys += 1;",
    "        if (e.ctrlKey) keys += 2;",
    "        if (e.shiftKey) keys += 4;",
    "        shiftState.value = keys;",
    "    }",
    "}",
    "function __doAdvancedPostBack(e, eventTarget, eventArgument) {",
    "    __Modifiers(e);",
    "    __doPostBack(eventTarget, eventArgument);",
    "}",
});

// Kept apart from the focus functions because the rows for the module's tab controls are written
// between the two. Those rows call TabItem and append to TabArray, so both must be defined before
// them.
const std::string kTabItemText = Lines({
    "function TabItem(AName, ATabIndex, ATabStop) {",
    "  this.Name = AName;",
    "  this.TabIndex = ATabIndex;",
    "  this.TabStop = ATabStop;",
    "}",
    "var TabArray = new Array();",
});

// The focus functions end with a line break of their own, hence the empty last line.
const std::string kFocusFunctionsText = Lines({
    "function getTabStop(name) {",
    "    for (var i = 0; i < TabArray.length; i++) {",
    "        if (TabArray[i].Name == name) return TabArray[i].TabStop;",
    "    }",
    "    return false;",
    "}",
    "function getTabIndex(name) {",
    "    for (var i = 0; i < TabArray.length; i++) {",
    "        if (TabArray[i].Name == name) return TabArray[i].TabIndex;",
    "    }",
    "    return 0;",
    "}",
    "function isReverseFocusing(e) {",
    "    if (typeof(e.modifiers) != \"undefined\") return;",
    "    return e.shiftKey;",
    "}",
    "function __onElementBlur(e) {",
    "    return false;",
    "}",
    "function __onElementFocus(e) {",
    "    var hasTabStop = false;",
    "    for (var i = 0; i < TabArray.length; i++) {",
    "        if (TabArray[i].TabStop) hasTabStop = true;",
    "    }",
    "    if (!hasTabStop) return true;",
    "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
    "    var srcElement = event.srcElement;",
    "    document.Form1.__ACTIVECONTROLNAME.value = srcElement.name;",
    "    if (getTabStop(srcElement.name) != true) {",
    "        if (isReverseFocusing(e)) {",
    "            focusPrevElement(e);",
    "        } else {",
    "            focusNextElement(e);",
    "        }",
    "    }",
    "}",
    "function focusNextElement(e) {",
    "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
    "    var n = e.srcElement.tabIndex;",
    "    var elements = document.Form1.elements;",
    "    var first = null;",
    "    for (var i = 0; i < elements.length; i++) {",
    "        if (elements[i].tabIndex == n + 1) {",
    "            elements[i].focus();",
    "            return;",
    "        }",
    "        if (elements[i].tabIndex == 1) first = elements[i];",
    "    }",
    "    if (first != null) first.focus();",
    "}",
    "function focusPrevElement(e) {",
    "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
    "    var n = e.srcElement.tabIndex;",
    "    var elements = document.Form1.elements;",
    "    var last = elements[n];",
    "    for (var i = 0; i < elements.length; i++) {",
    "        if (n - 1 > 0 && elements[i].tabIndex == n - 1) {",
    "            elements[i].focus();",
    "            return;",
    "        }",
    "        if (last == null || elements[i].tabIndex > last.tabIndex) last = elements[i];",
    "    }",
    "    if (last != null) last.focus();",
    "}",
    "",
});

// The init script for a posted scroll position and active control name.
std::string InitText(std::string_view x, std::string_view y, std::string_view active) {
  // Copied into strings because a string_view cannot be joined to a literal with +.
  const std::string sx(x), sy(y), sa(active);
  // A handler already set on window.onload is saved and called last, after scrolling and focusing;
  // if there was none, an empty function takes its place so that the closing call still works. The
  // focus loop stops at the first element with the active name.
  return Lines({
      "var WebModuleName = \"Form1\";",
      "var __WindowOnLoad = (window.onload != null) ? window.onload : function() {};",
      "window.onload = __moduleLoad;",
      "function __moduleLoad() {",
      "    if (!window.event) {",
      "        window.scrollTo(" + sx + ", " + sy + ");",
      "    } else {",
      "        document.body.scrollLeft = " + sx + ";",
      "        document.body.scrollTop = " + sy + ";",
      "    }",
      "    var theForm = document.Form1;",
      "    for (var i = 0; i < theForm.elements.length; i++) {",
      "        if (theForm.elements[i].name == \"" + sa + "\") {",
      "            theForm.elements[i].focus();",
      "            break;",
      "        }",
      "    }",
      "    __WindowOnLoad();",
      "}",
  });
}

// GoogleTest builds a new fixture for each test, so controls added to the module in one test are
// gone in the next.
class ClientScriptsTest : public ::testing::Test {
 protected:
  // The name has to be Form1, since the expected texts spell out document.Form1.
  TComponentPtr<TClientScriptTestModule> module_ = TClientScriptTestModule::Make("Form1");
};

// The base class and two of the others add no fields. __SHIFTSTATE is the one field that starts
// with a value; the scroll fields start empty, although the init script for the same module
// scrolls to 0, 0, and are filled in by the post-back function.
TEST_F(ClientScriptsTest, EachScriptBringsItsHiddenFields) {
  const struct {
    TcxWebScriptClass script;
    std::string fields;
  } cases[] = {
      {&TcxWebScript::StaticClass(), ""},
      {&TcxWebPostBackScript::StaticClass(), Field("__TARGETNAME", "") + Field("__ACTIONNAME", "")},
      {&TcxWebChangeStyleScript::StaticClass(), ""},
      {&TcxWebAdvancedPostBackScript::StaticClass(), Field("__SHIFTSTATE", "0")},
      {&TcxWebFocusedScript::StaticClass(), ""},
      {&TcxWebInitScript::StaticClass(),
       Field("__ACTIVECONTROLNAME", "") + Field("__LEFTPOS", "") + Field("__TOPPOS", "")},
  };
  // The class name goes into the failure message because the loop would otherwise not tell which
  // case broke.
  for (const auto& c : cases) {
    EXPECT_EQ(HiddenFieldsOf(c.script, *module_), c.fields) << c.script->ClassName();
  }
}

// The module has no controls here, so the two focus texts follow each other with no TabItem rows
// between them.
TEST_F(ClientScriptsTest, ScriptTextsOnAFirstRequest) {
  const struct {
    TcxWebScriptClass script;
    std::string text;
  } cases[] = {
      {&TcxWebScript::StaticClass(), ""},
      {&TcxWebPostBackScript::StaticClass(), kPostBackText},
      {&TcxWebChangeStyleScript::StaticClass(), kChangeStyleText},
      {&TcxWebAdvancedPostBackScript::StaticClass(), kAdvancedPostBackText},
      {&TcxWebFocusedScript::StaticClass(), kTabItemText + kFocusFunctionsText},
      // Nothing posted: scroll to the origin and look for an element with an empty name.
      {&TcxWebInitScript::StaticClass(), InitText("0", "0", "")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptOf(c.script, *module_), c.text) << c.script->ClassName();
  }
}

// The post-back text names the form once, which makes it a short way to show that the name comes
// from the module passed in.
TEST_F(ClientScriptsTest, TextsTakeTheFormNameOfTheModule) {
  auto other = TClientScriptTestModule::Make("It");
  const std::string text = ScriptOf(&TcxWebPostBackScript::StaticClass(), *other);
  EXPECT_NE(text.find("var theForm = document.It;"), std::string::npos);
  // The fixture's module is itself called Form1, so a name fixed in the script would still pass
  // the exact comparisons above; only a module with another name can reveal it.
  EXPECT_EQ(text.find("Form1"), std::string::npos);
}

TEST_F(ClientScriptsTest, EveryLineIsIndentedAtTheScriptElementsDepth) {
  // Every line, down to the empty one after the focus functions' closing line break.
  const std::string text = kTabItemText + kFocusFunctionsText;
  // Builds the expectation line by line: two open tags at two spaces each put four spaces before
  // every line. The blank last line gets them as well and becomes four spaces and a line break.
  std::string expected;
  for (std::string_view rest = text; !rest.empty();) {
    // The 2 keeps the CR LF with its line. Without a break find would return npos and the sum
    // would wrap round to 1; Lines prevents that by ending every line with one.
    const std::size_t end = rest.find("\r\n") + 2;
    expected.append("    ").append(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  EXPECT_EQ(ScriptOf(&TcxWebFocusedScript::StaticClass(), *module_, 2), expected);
}

// A row needs a component that is both a control and marked for tab order, so Label1 and Mark1,
// which each have one half, are left out. Edit1 is created first and stays first although its tab
// order is higher than that of Button1.
TEST_F(ClientScriptsTest, TabArrayListsTheModulesTabControlsInComponentOrder) {
  module_->AddTabControl("Edit1", 1, false);
  module_->Create<TClientScriptTestControl>("Label1");  // a control, but not in tab order
  module_->Create<TClientScriptTestTabMark>("Mark1");   // in tab order, but no control
  module_->AddTabControl("Button1", 0, true);
  module_->AddTabControl("Orphan1", -1, false);  // no parent: no place in a tab list

  // The client index is TabOrder + 1: 1 becomes 2, 0 becomes 1 and -1 becomes 0. The shift matters
  // to the focus functions, where focusNextElement wraps round to the element with index 1.
  const std::string expected =
      kTabItemText +
      Lines({
          "TabArray[TabArray.length] = new TabItem(\"Edit1\", 2, false);",
          "TabArray[TabArray.length] = new TabItem(\"Button1\", 1, true);",
          "TabArray[TabArray.length] = new TabItem(\"Orphan1\", 0, false);",
      }) +
      kFocusFunctionsText;
  EXPECT_EQ(ScriptOf(&TcxWebFocusedScript::StaticClass(), *module_), expected);
}

// Left and top differ, so swapped coordinates would show. The test module returns the posted
// numbers from GetClientLeftPos and GetClientTopPos but 0 from GetLeftPos and GetTopPos, so 120
// and 30 also prove which pair the script reads.
TEST_F(ClientScriptsTest, InitScriptRestoresThePostedPositionAndActiveControl) {
  auto* edit = module_->AddTabControl("Edit1", 0, true);
  module_->Post(edit, 120, 30);
  EXPECT_EQ(ScriptOf(&TcxWebInitScript::StaticClass(), *module_), InitText("120", "30", "Edit1"));
}

// A page module that is no component has no form name to write.
class TDetachedPageModule : public IcxWebPageModule {
 public:
  // The methods give inert answers so that the class can be created; what counts is that it
  // implements the module interface without deriving from TComponent.
  std::string GetFormState() override { return {}; }
  std::string GetEncodingTypeText() const override { return {}; }
  TcxWebPositioningType GetPositioningType() const override { return cxptFlow; }
  TcxServerScript GetServerScript() const override { return JScript; }
  void LoadState(const std::string&) override {}
  void SetPositioningType(TcxWebPositioningType) override {}
  std::string ProduceContent(const std::string&) override { return {}; }
  void ProcessRequest() override {}
};

// The form name is the component's name, which the interface alone cannot supply. The script
// raises an assertion error with a fixed message rather than writing a text with an empty form
// name.
TEST_F(ClientScriptsTest, AModuleThatIsNoComponentIsAProgrammingError) {
  TDetachedPageModule detached;
  EXPECT_EQ(test::ErrorMessageOf<EAssertionFailed>(
                [&] { ScriptOf(&TcxWebPostBackScript::StaticClass(), detached); }),
            "Script module is no component");
}

// Lookup by name works between InitializeRender and FinalizeRender. The loop uses EXPECT and not
// ASSERT, so a failed check still reaches FinalizeRender and the classes do not stay registered
// for later tests.
TEST(ClientScriptClassesTest, StartUpRegistersTheFiveClassesByName) {
  InitializeRender();
  for (TcxWebScriptClass script :
       {&TcxWebPostBackScript::StaticClass(), &TcxWebChangeStyleScript::StaticClass(),
        &TcxWebAdvancedPostBackScript::StaticClass(), &TcxWebFocusedScript::StaticClass(),
        &TcxWebInitScript::StaticClass()}) {
    // Compares addresses: the registry must return the very class object that StaticClass returns,
    // not an equal one.
    EXPECT_EQ(GetClass(script->ClassName()), script);
    EXPECT_EQ(script->ClassParent(), &TcxWebScript::StaticClass());
  }
  FinalizeRender();
  EXPECT_EQ(GetClass("TcxWebPostBackScript"), nullptr);
}

// Each test starts and leaves the calling thread's factory empty.
class ClientScriptFactoryTest : public ClientScriptsTest {
 protected:
  // The tests run one after another on one thread and so share a factory; scripts left by one
  // would appear in the output of the next.
  void SetUp() override { ScriptFactory().ClearScripts(); }
  void TearDown() override { ScriptFactory().ClearScripts(); }

  // What a button with an OnClick handler registers: its inherited classes, then its own.
  static void RegisterButtonScripts() {
    // This order is what the expected lists and texts below rely on: init, focus, post-back.
    ScriptFactory().RegisterScript(TcxWebInitScript::StaticClass());
    ScriptFactory().RegisterScript(TcxWebFocusedScript::StaticClass());
    ScriptFactory().RegisterScript(TcxWebPostBackScript::StaticClass());
  }

  // Writing does not empty the factory, so a test can ask for the fields and then for the scripts
  // of the same registrations.
  std::string AllHiddenFields() {
    return Written(
        [&](TcxHTMLTextBuilder& b) { ScriptFactory().WriteAllHiddenFields(b, *module_); });
  }
  std::string AllScripts() {
    return Written([&](TcxHTMLTextBuilder& b) { ScriptFactory().WriteAllScripts(b, *module_); });
  }
};

// Seven registrations leave four entries. The second round finds its three classes already listed
// and neither adds them again nor moves them behind the change-style script.
TEST_F(ClientScriptFactoryTest, KeepsEachClassOnceInFirstAddedOrder) {
  RegisterButtonScripts();
  ScriptFactory().RegisterScript(TcxWebChangeStyleScript::StaticClass());
  RegisterButtonScripts();
  EXPECT_EQ(ScriptFactory().Scripts(),
            (std::vector<TcxWebScriptClass>{
                &TcxWebInitScript::StaticClass(), &TcxWebFocusedScript::StaticClass(),
                &TcxWebPostBackScript::StaticClass(), &TcxWebChangeStyleScript::StaticClass()}));
}

TEST_F(ClientScriptFactoryTest, TwoButtonsGetOnePostBackFunctionAndOnePairOfFields) {
  module_->AddTabControl("Button1", 0, true);
  module_->AddTabControl("Button2", 1, true);
  RegisterButtonScripts();
  RegisterButtonScripts();

  // The init script's three fields come first and the post-back script's two after them, in
  // registration order; the focus script between them has none.
  EXPECT_EQ(AllHiddenFields(), Field("__ACTIVECONTROLNAME", "") + Field("__LEFTPOS", "") +
                                   Field("__TOPPOS", "") + Field("__TARGETNAME", "") +
                                   Field("__ACTIONNAME", ""));
  const std::string scripts = AllScripts();
  EXPECT_EQ(Occurrences(scripts, "function __doPostBack("), 1);
  EXPECT_EQ(Occurrences(scripts, "function __moduleLoad("), 1);
  // One row for each button, although the focus script is written once. The pattern starts with
  // "new", so the definition of TabItem is not counted.
  EXPECT_EQ(Occurrences(scripts, "new TabItem(\"Button"), 2);
  // The texts follow the registration order: init, focus, post-back.
  EXPECT_LT(scripts.find("__moduleLoad"), scripts.find("function TabItem"));
  // A text that is missing gives npos, the largest position. Without TabItem the comparison above
  // would still hold, but this one would fail; the other two functions are already counted above.
  EXPECT_LT(scripts.find("function TabItem"), scripts.find("function __doPostBack"));
}

// Registers first, so that the empty output is the work of ClearScripts and not just the state of
// an unused factory.
TEST_F(ClientScriptFactoryTest, APageWithoutScriptsGetsNothing) {
  RegisterButtonScripts();
  ScriptFactory().ClearScripts();
  EXPECT_TRUE(ScriptFactory().Scripts().empty());
  EXPECT_EQ(AllHiddenFields(), "");
  EXPECT_EQ(AllScripts(), "");
}

TEST_F(ClientScriptFactoryTest, ConcurrentProductionsKeepTheirOwnScripts) {
  // One thread's input and results. Each thread writes to its own Production, so the results need
  // no lock.
  struct Production {
    const TcxWebScriptMeta* script;
    std::string fields, texts;
    // Kept for its address alone; the thread that used the factory has ended by the time it is
    // compared, so it must not be dereferenced.
    const TcxWebScriptFactory* factory = nullptr;
    bool sameFactoryLater = false;
  };
  Production productions[] = {{&TcxWebPostBackScript::StaticClass(), {}, {}},
                              {&TcxWebChangeStyleScript::StaticClass(), {}, {}}};
  // Holds both threads until each has registered its script. If they shared one factory, it would
  // contain both scripts by then and each output would show the other's text. Both threads have to
  // arrive, or the one waiting never goes on.
  std::latch bothRegistered(2);
  auto produce = [&](Production& p) {
    TcxWebScriptFactory& factory = ScriptFactory();
    factory.ClearScripts();
    factory.RegisterScript(*p.script);
    bothRegistered.arrive_and_wait();  // the other thread has registered too
    p.fields = Written([&](TcxHTMLTextBuilder& b) { factory.WriteAllHiddenFields(b, *module_); });
    p.texts = Written([&](TcxHTMLTextBuilder& b) { factory.WriteAllScripts(b, *module_); });
    factory.ClearScripts();
    p.factory = &factory;
    // Asked again after ClearScripts, to show that clearing empties the thread's factory and does
    // not replace it.
    p.sameFactoryLater = &ScriptFactory() == &factory;
  };
  std::thread first(produce, std::ref(productions[0]));
  std::thread second(produce, std::ref(productions[1]));
  // The joins must come before the checks: they guarantee that the results written by the threads
  // are complete and visible here.
  first.join();
  second.join();

  EXPECT_EQ(productions[0].fields, Field("__TARGETNAME", "") + Field("__ACTIONNAME", ""));
  EXPECT_EQ(productions[0].texts, kPostBackText);
  EXPECT_EQ(productions[1].fields, "");
  EXPECT_EQ(productions[1].texts, kChangeStyleText);
  // Both factories existed at the same time while the threads met at the latch, so different
  // addresses do mean different objects and not one address used twice.
  EXPECT_NE(productions[0].factory, productions[1].factory);
  EXPECT_NE(productions[0].factory, &ScriptFactory());
  EXPECT_TRUE(productions[0].sameFactoryLater);
  EXPECT_TRUE(productions[1].sameFactoryLater);
}

// After the factories are freed, the next ScriptFactory call must still supply a working one, and
// it starts empty. TearDown relies on this too. A reference obtained before FreeScriptFactories
// must not be used afterwards.
TEST_F(ClientScriptFactoryTest, UnloadFreesTheFactories) {
  RegisterButtonScripts();
  FreeScriptFactories();
  EXPECT_TRUE(ScriptFactory().Scripts().empty());
}

}  // namespace
}  // namespace qs
