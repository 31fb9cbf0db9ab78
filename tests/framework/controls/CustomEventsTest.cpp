/*
 * Checks how event handlers of a component become markup and script, and how they are streamed.
 * Handlers come from two sources: the CustomEvents collection, filled here by AddDesignerEvent,
 * and internal ones added in code through the events helper. The helper merges both for each event
 * and decides between inline text and a generated procedure. A second kind of helper writes
 * assignments to a script object instead of attributes, and a component chooses its helper through
 * GetEventsHelperClass.
 */
#include "framework/controls/CustomEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/controls/WebComponentEvents.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "tests/framework/controls/TestWebComponents.h"

namespace qs {
namespace {

using test::TestPage;
using test::TTestButton;

// Adds a handler the way stored ones are kept, as an item of the component's collection. The text
// becomes a list of lines, so it reads back with a line break at the end even if none was passed.
TcxCustomEventItem* AddDesignerEvent(TcxWebComponent& component, TcxHTMLEvent type,
                                     TcxWebComponentEventProcType procType, const char* text) {
  TcxCustomEventItem* item = component.CustomEvents()->Add();
  item->SetEventType(type);
  item->SetEventProcType(procType);
  item->HandlerText()->SetText(text);
  return item;
}

// The event attributes written into an element, and the generated procedures.
struct EventOutput {
  std::string attributes;
  std::string procedures;
};

// Uses two builders because the two outputs belong in different places: attributes inside an open
// element, procedures in a script. The attributes have to be written between the begin and end
// tag.
EventOutput WriteEvents(TcxWebEventsHelper& events) {
  TcxHTMLTextBuilder element(nullptr);
  element.WriteBeginTag(TcxHTMLTagSpan, false, false);
  events.WriteEventAttributes(element);
  element.WriteEndTag(TcxHTMLTagSpan, false, false);
  TcxHTMLTextBuilder script(nullptr);
  events.WriteEventProcedures(script);
  return {element.Text(), script.Text()};
}

TEST(CustomEventsTest, HandlersAreWrittenAsAttributeOrGeneratedProcedure) {
  struct Case {
    const char* name;
    std::function<void(TTestButton&)> setup;
    std::string attributes;
    std::string procedures;
  };
  // A lone single-line handler goes straight into the attribute with its line breaks removed; if
  // nothing is left, no attribute is written. A procedure handler, or a second handler for the
  // same event, leads to a function named from the component and the event, such as
  // __Button1onclick, and the attribute only calls it. The blank line after each handler in a
  // function arises because its text already ends in a line break and another one follows.
  const Case cases[] = {
      {"no handlers", [](TTestButton&) {}, "<span></span>", ""},
      {"one single line",
       [](TTestButton& b) { AddDesignerEvent(b, eOnClick, etSingleLine, "alert(1);"); },
       "<span onclick=\"alert(1);\"></span>", ""},
      {"single line over several lines",
       [](TTestButton& b) { AddDesignerEvent(b, eOnClick, etSingleLine, "a();\r\nb();"); },
       "<span onclick=\"a();b();\"></span>", ""},
      {"only line breaks",
       [](TTestButton& b) { AddDesignerEvent(b, eOnClick, etSingleLine, "\r\n\r\n"); },
       "<span></span>", ""},
      {"one procedure",
       [](TTestButton& b) { AddDesignerEvent(b, eOnClick, etProcedure, "alert(1);"); },
       "<span onclick=\"__Button1onclick(event)\"></span>",
       "function __Button1onclick(event)\r\n{\r\nalert(1);\r\n\r\n}\r\n"},
      {"designer and internal handler",
       [](TTestButton& b) {
         // The internal handler is added first on purpose: the output still puts the designer's
         // text before it.
         b.GetEventsHelper().AddEvent(eOnClick, etSingleLine, [] { return "second();"; });
         AddDesignerEvent(b, eOnClick, etSingleLine, "first();");
       },
       "<span onclick=\"__Button1onclick(event)\"></span>",
       "function __Button1onclick(event)\r\n{\r\nfirst();\r\n\r\nsecond();\r\n\r\n}\r\n"},
      {"events in enumeration order",
       [](TTestButton& b) {
         // Added in reverse, so that the output order can only come from the enumeration, where
         // eOnBlur precedes eOnMouseOut. Each event also picks its own form: a procedure for one,
         // inline text for the other.
         AddDesignerEvent(b, eOnMouseOut, etSingleLine, "out();");
         AddDesignerEvent(b, eOnBlur, etProcedure, "blur();");
       },
       "<span onblur=\"__Button1onblur(event)\" onmouseout=\"out();\"></span>",
       "function __Button1onblur(event)\r\n{\r\nblur();\r\n\r\n}\r\n"},
  };
  for (const Case& c : cases) {
    // A new page for each case keeps handlers of earlier cases from merging into this one.
    TestPage page;
    c.setup(*page.button);
    EventOutput out = WriteEvents(page.button->GetEventsHelper());
    EXPECT_EQ(out.attributes, c.attributes) << c.name;
    EXPECT_EQ(out.procedures, c.procedures) << c.name;
  }
}

TEST(CustomEventsTest, ProceduresAreIndentedInTheScriptBlock) {
  TestPage page;
  AddDesignerEvent(*page.button, eOnClick, etProcedure, "a();\r\nb();");
  TcxHTMLTextBuilder script(nullptr);
  // The open script tag sets the indentation that the procedure lines pick up. Every line gets two
  // spaces, even the blank one before the closing brace.
  script.WriteBeginTag(TcxHTMLTagScript, false, true);
  page.button->GetEventsHelper().WriteEventProcedures(script);
  EXPECT_EQ(script.Text(),
            "<script>\r\n  function __Button1onclick(event)\r\n  {\r\n  a();\r\n  b();\r\n  \r\n  "
            "}\r\n");
}

// The events helper of a script object, as popup menus use it.
class TTestScriptEvents : public TcxWebScriptEventsHelper {
  QS_CLASS_META(TTestScriptEvents, TcxWebHelperMeta)
 public:
  using TcxWebScriptEventsHelper::TcxWebScriptEventsHelper;
  // Becomes the left side of the assignments, as in "_Menu.onclick = ...".
  std::string GetScriptObjectName() const override { return "_Menu"; }
};

const TcxWebHelperMeta& TTestScriptEvents::StaticClass() {
  static const TcxWebHelperClassOf<TTestScriptEvents> info(
      "TTestScriptEvents", "Tests", &TcxWebScriptEventsHelper::StaticClass());
  return info;
}

class TScriptObject : public TcxWebComponent {
  QS_CLASS(TScriptObject)
 public:
  using TcxWebComponent::TcxWebComponent;
  // Tells the component which class of events helper to create for itself.
  const TcxWebHelperMeta& GetEventsHelperClass() const override {
    return TTestScriptEvents::StaticClass();
  }
};

const TClassInfo& TScriptObject::StaticClass() {
  static const TClass<TScriptObject> info("TScriptObject", "Tests",
                                          &TcxWebComponent::StaticClass());
  return info;
}

TEST(CustomEventsTest, ScriptEventsHelperAssignsHandlersInScript) {
  auto module = MakeOwnerless<TComponent>();
  auto* menu = module->Create<TScriptObject>("Menu1");
  TcxWebEventsHelper& events = menu->GetEventsHelper();
  // Class infos are single static objects, so comparing addresses is enough to compare classes.
  ASSERT_EQ(&events.ClassType(), &TTestScriptEvents::StaticClass());
  EXPECT_EQ(&menu->GetEventsHelper(), &events);  // made once, then kept
  // The line break at the end must vanish, because the handler is written within one line of
  // script.
  AddDesignerEvent(*menu, eOnClick, etSingleLine, "go();\r\n");
  AddDesignerEvent(*menu, eOnBlur, etProcedure, "x();");
  TcxHTMLTextBuilder script(nullptr);
  // For this helper the same call writes script statements. The procedure handler is assigned by
  // name without parentheses, so that it is not called at once; the single-line one is wrapped in
  // a function on the spot. Blur comes before click although it was added later.
  events.WriteEventAttributes(script);
  EXPECT_EQ(script.Text(),
            "  _Menu.onblur = __Menu1onblur;\r\n"
            "  _Menu.onclick = function __Menu1onclick(event) { go(); } \r\n");
}

TEST(CustomEventsTest, AddEventNeedsTheHTMLEventEnumeration) {
  // A helper with an enumeration of its own, in which HTML event values such as eOnClick have no
  // meaning.
  class TOtherEvents : public TcxWebEventsHelper {
   public:
    using TcxWebEventsHelper::TcxWebEventsHelper;
    const TEnumInfo& GetEventTypeInfo() const override {
      static const TEnumInfo info("TOtherEvent", "oeA, oeB");
      return info;
    }
  };
  TestPage page;
  // Built directly on the button, so it is separate from the helper the button would create
  // itself.
  TOtherEvents events(*page.button);
  bool called = false;
  events.AddEvent(eOnClick, etSingleLine, [&] {
    called = true;
    return "x";
  });
  // The event is dropped without an error: nothing is stored, and the callback that supplies the
  // text is not run.
  EXPECT_EQ(events.InternalEvents()->Count(), 0);
  EXPECT_FALSE(called);
}

TEST(CustomEventsTest, CustomEventsStreamEvenWhenEmpty) {
  RegisterClass(TTestButton::StaticClass());
  TestPage page;
  // Button1 gets styles but no events, Button2 one event, so the stream holds both an empty and a
  // filled collection.
  page.button->Styles()->SetDefault(page.blue);
  page.button->Styles()->SetHover(page.hot);
  auto* other = page.module->Create<TTestButton>("Button2");
  AddDesignerEvent(*other, eOnClick, etSingleLine, "alert(1);");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(page.module.get());
  std::string text = ObjectBinaryToText(stream.View());
  // The empty collection is written out as <>, and the styles appear as names of other components
  // on the module.
  EXPECT_NE(text.find("object Button1: TTestButton\n    CustomEvents = <>\n"
                      "    Styles.Default = Blue\n    Styles.Hover = Hot\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("StyleItem_"), std::string::npos) << text;

  // The style components are in the stream too, so their classes must be known before the reader
  // meets them.
  RegisterClass(TcxWebStyleController::StaticClass());
  RegisterClass(TcxWebStyleItem::StaticClass());
  auto copy = MakeOwnerless<TComponent>();
  // Writing leaves the position at the end of the data, so it has to go back to the start before
  // reading.
  stream.SetPosition(0);
  TReader(stream).ReadRootComponent(copy.get());
  auto* button = As<TTestButton>(copy->FindComponent("Button1"));
  auto* button2 = As<TTestButton>(copy->FindComponent("Button2"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button2, nullptr);
  // The reference has to lead to the copy's own Hot component, not to the one on the source
  // module.
  EXPECT_EQ(button->Styles()->Hover(), copy->FindComponent("Hot"));
  ASSERT_EQ(button2->CustomEvents()->Count(), 1);
  TcxCustomEventItem* item = button2->CustomEvents()->Items(0);
  EXPECT_EQ(item->EventProcType(), etSingleLine);
  EXPECT_EQ(item->DisplayName(), "eOnClick");
  EXPECT_EQ(item->HandlerText()->Text(), "alert(1);\r\n");
  // Registrations outlast the objects of this test, so they are taken back here, in reverse order.
  UnregisterClass(TcxWebStyleItem::StaticClass());
  UnregisterClass(TcxWebStyleController::StaticClass());
  UnregisterClass(TTestButton::StaticClass());
}

}  // namespace
}  // namespace qs
