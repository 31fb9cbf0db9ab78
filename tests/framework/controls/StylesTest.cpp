/*
 * Drives web styles from property setters through to the CSS they write, the change events they
 * raise and the text form they are streamed in. The base fixture builds a module that owns a
 * controller and one item, and a derived fixture wraps each test in class registration so that a
 * reader can create those objects by name. CSS checks write into an open style element and compare
 * the text, while the remaining checks look at flags, indexes and references. Values carry an
 * assigned flag besides the value itself, and much of what is expected here follows from that
 * flag.
 */
#include "framework/controls/Styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleController.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleNumbering.h"
#include "framework/controls/StyleShading.h"
#include "framework/intf/WebStyles.h"
#include "framework/render/Fonts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs {
namespace {

constexpr const char* kDefaultFont =
    "color:windowtext; font-family:MS Sans Serif; font-size:10pt; ";

// Writes into a page's style element, as the page does; returns what was written inside it.
template <class F>
std::string InStyleElement(F write) {
  // No browser class is given, so the text does not depend on a browser.
  TcxHTMLTextBuilder builder(nullptr);
  builder.WriteBeginTag(TcxHTMLTagStyle, false, false);
  write(builder);
  // Cuts the seven characters of the opening tag. The end tag is never written, so what remains is
  // just what the callback produced.
  return builder.Text().substr(std::string_view("<style>").size());
}

// A component that records the style changes it hears of.
class TStyleListener : public TComponent, public IcxWebStyleChanged {
  QS_CLASS(TStyleListener)
 public:
  using TComponent::TComponent;
  void StyleChanged(TcxWebStyleItem* item) override { changes.push_back(item); }
  // The style set is a plain member and not a component, so it hears of destroyed items only
  // through this forwarding. Without it Default and Hover would go on pointing at freed items.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    styles.Notification(component, operation);
  }
  TcxWebStyles styles{this};
  std::vector<TcxWebStyleItem*> changes;
};

const TClassInfo& TStyleListener::StaticClass() {
  static const TClass<TStyleListener> info("TStyleListener", "Tests", &TComponent::StaticClass());
  return info;
}

// A page module "It" with the controller Styles1 holding the item Blue.
class StylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module name is the prefix of the CSS class names: It and Blue give ItBlue.
    module->SetName("It");
    controller = module->Create<TcxWebStyleController>("Styles1");
    blue = NewItem("Blue");
  }

  // The module owns the item; the controller only lists it. Both links matter, because an item
  // goes away with its module and also when its controller is freed.
  TcxWebStyleItem* NewItem(const char* name) {
    auto* item = module->Create<TcxWebStyleItem>(name);
    item->SetStyleController(controller);
    return item;
  }

  // The content of Blue's rule.
  std::string Rule() {
    // The rule gets the fixed class name X, so results start with ".X{ " whatever the item is
    // called.
    return InStyleElement([this](TcxHTMLTextBuilder& builder) {
      builder.WriteStyleClass("X", false, false);
      blue->WriteStyle(builder);
    });
  }

  // Owns the components behind the two raw pointers below. A test that frees one of them must not
  // use that pointer afterwards.
  TComponentPtr<TComponent> module = MakeOwnerless<TComponent>();
  TcxWebStyleController* controller = nullptr;
  TcxWebStyleItem* blue = nullptr;
};

// Plain has nothing set and still writes the default font, so a rule is never empty here. Class
// names are put together on request: renaming the module to Page2 turns ItBlue into Page2Blue
// without touching the item.
TEST_F(StylesTest, ControllerWritesTheRuleOfEachItemWithItsClassName) {
  blue->Style()->Shading()->SetColor(clWebBlue);
  blue->Style()->Borders()->SetStyle(wbsSolid);
  NewItem("Plain");
  EXPECT_EQ(InStyleElement([this](TcxHTMLTextBuilder& b) { controller->WriteStyles(b); }),
            std::string("  .ItBlue{ background-color:#0000ff; border-style:solid; ") +
                kDefaultFont + "}\r\n  .ItPlain{ " + kDefaultFont + "}\r\n");
  module->SetName("Page2");
  EXPECT_EQ(blue->GetStyleClassName(), "Page2Blue");
}

// The limit counts the line break that the string list adds. 1021 characters plus 2 make 1023 and
// are written as they are; 1022 plus 2 make 1024, and the rule falls back to the colour and font,
// ignoring the custom text.
TEST_F(StylesTest, CustomHTMLUpTo1023CharactersReplacesTheStructuredStyle) {
  blue->Style()->Shading()->SetColor(clWebRed);
  blue->CustomHTML()->Add(std::string(1021, 'x'));  // 1023 with the line break
  EXPECT_TRUE(Rule() == ".X{ " + std::string(1021, 'x') + "\r\n }");
  blue->CustomHTML()->Put(0, std::string(1022, 'x'));
  EXPECT_EQ(Rule(), std::string(".X{ background-color:#ff0000; ") + kDefaultFont + "}");
}

// In the first case the four colours are equal by default, but only the left one is flagged.
// Bottom is unassigned, so no shorthand is written and the left side stands alone.
TEST_F(StylesTest, BordersUseTheShorthandOnlyWhenAllSidesAgreeAndBottomIsAssigned) {
  struct Case {
    const char* name;
    void (*setup)(TcxWebBorders&);
    std::string css;
  };
  const Case cases[] = {
      {"equal colours, flag only left",
       [](TcxWebBorders& b) { b.Left()->SetColor(clWebWindowText); },
       "border-left-color:windowtext; "},
      {"width 2 everywhere", [](TcxWebBorders& b) { b.SetWidth(2); }, "border-width:2; "},
      {"sides differ",
       [](TcxWebBorders& b) {
         b.SetStyle(wbsSolid);
         // Top now differs, so the styles are written side by side in the order bottom, left,
         // right, top. Width is flagged on the right side only, which gives a single width entry
         // after the styles.
         b.Top()->SetStyle(wbsDotted);
         b.Right()->SetWidth(3);
       },
       "border-bottom-style:solid; border-left-style:solid; border-right-style:solid; "
       "border-top-style:dotted; border-right-width:3; "},
      {"all three shorthands",
       [](TcxWebBorders& b) {
         b.SetColor(clWebRed);
         b.SetStyle(wbsInset);
         b.SetWidth(6);
       },
       "border-color:#ff0000; border-style:inset; border-width:6; "},
  };
  for (const Case& c : cases) {
    // A fresh style for each case keeps assigned flags from one setup out of the next.
    TBasecxWebStyle style;
    c.setup(*style.Borders());
    std::string css = InStyleElement([&](TcxHTMLTextBuilder& builder) {
      builder.WriteStyleClass("X", false, false);
      style.Borders()->WriteBorders(builder);
    });
    EXPECT_EQ(css, ".X{ " + c.css + "}") << c.name;
  }
}

// The right side holds width 2 without the flag, so it adds nothing to the 3 of the left side. In
// the same way the untouched bottom side adds nothing to the 4 of the top.
TEST_F(StylesTest, BorderWidthsCountOnlyWhereAssigned) {
  TcxWebBorders& borders = *blue->Style()->Borders();
  borders.Left()->SetWidth(3);
  borders.Top()->SetWidth(4);
  borders.Right()->SetAssignedValues({});  // default width 2, not assigned
  EXPECT_EQ(borders.GetHorizontalWidth(), 3);
  EXPECT_EQ(borders.GetVerticalWidth(), 4);
}

TEST_F(StylesTest, NumberingWritesPictureOrMarkerThenPosition) {
  TcxWebNumbering& numbering = *blue->Style()->Numbering();
  numbering.SetStyle(wnsPicture);
  // A picture style with no picture set still writes its property, with nothing between the
  // parentheses.
  EXPECT_NE(Rule().find("list-style-image:url(); "), std::string::npos);
  numbering.SetStyle(wnsUpperAlpha);
  numbering.SetPosition(wnpInside);
  // The search text starts inside the font and ends with the closing brace, which pins numbering
  // as the last part of the rule and the marker type before the position.
  EXPECT_NE(
      Rule().find("font-size:10pt; list-style-type:upper-alpha; list-style-position:inside; }"),
      std::string::npos);
}

// The listener uses the same item as Default and as Hover, yet a change of the item is recorded
// once. Between BeginUpdate and EndUpdate the colour and the bold setter stay silent, and the
// closing call reports both together.
TEST_F(StylesTest, ListenersHearOneChangePerOutermostUpdate) {
  auto* listener = module->Create<TStyleListener>("Listener");
  listener->styles.SetDefault(blue);
  listener->styles.SetHover(blue);
  ASSERT_EQ(listener->changes.size(), 2u);  // each assignment reports the new item
  listener->changes.clear();
  blue->Style()->BeginUpdate();
  blue->Style()->Shading()->SetColor(clWebRed);
  blue->Style()->Font()->SetBold(true);
  blue->Style()->EndUpdate();
  EXPECT_EQ(listener->changes, std::vector<TcxWebStyleItem*>{blue});
  // Replacing Default keeps listening while Hover still uses the item.
  listener->styles.SetDefault(nullptr);
  // Clearing Default may itself have been recorded, so the list is emptied before the change that
  // matters.
  listener->changes.clear();
  blue->Style()->Numbering()->SetStyle(wnsDisc);
  EXPECT_EQ(listener->changes, std::vector<TcxWebStyleItem*>{blue});
}

// Freeing Blue clears only the reference that pointed to it and closes the gap in the controller,
// so Red moves from index 1 to 0. From the freeing of the controller on, red is a dangling pointer
// and may only be compared by name or through the listener.
TEST_F(StylesTest, DestroyedItemsLeaveControllerAndReferences) {
  auto* red = NewItem("Red");
  auto* listener = module->Create<TStyleListener>("Listener");
  listener->styles.SetDefault(blue);
  listener->styles.SetHover(red);
  blue->Free();
  EXPECT_EQ(listener->styles.Default(), nullptr);
  EXPECT_EQ(listener->styles.Hover(), red);
  EXPECT_EQ(controller->Count(), 1);
  EXPECT_EQ(red->Index(), 0);
  controller->Free();  // frees its items
  EXPECT_EQ(module->FindComponent("Red"), nullptr);
  EXPECT_EQ(listener->styles.Hover(), nullptr);
  EXPECT_EQ(listener->styles.Items(2), nullptr);
}

// The order runs from Blue, Second, Third to Third, Blue, Second after -5, and to Third, Second,
// Blue after 99. An item taken out of the controller reports -1 but still exists, since the module
// owns it.
TEST_F(StylesTest, IndexMovesWithinTheControllerClamped) {
  auto* second = NewItem("Second");
  auto* third = NewItem("Third");
  third->SetIndex(-5);
  EXPECT_EQ(controller->Items(0), third);
  blue->SetIndex(99);
  EXPECT_EQ(controller->Items(2), blue);
  EXPECT_EQ(second->Index(), 1);
  blue->SetStyleController(nullptr);
  EXPECT_EQ(blue->Index(), -1);
  EXPECT_EQ(controller->Count(), 2);
}

// Streaming through the platform's reader and writer, with the classes registered by name.
class StyleStreamingTest : public StylesTest {
 protected:
  void SetUp() override {
    StylesTest::SetUp();
    RegisterClass(TcxWebStyleController::StaticClass());
    RegisterClass(TcxWebStyleItem::StaticClass());
  }
  // Undoes the registration in reverse order, so that later tests do not find these classes
  // registered.
  void TearDown() override {
    UnregisterClass(TcxWebStyleItem::StaticClass());
    UnregisterClass(TcxWebStyleController::StaticClass());
  }

  std::string WriteText(TComponent* root) {
    TMemoryStream stream;
    // The writer is a temporary that ends with this statement, so it is finished before the stream
    // is viewed.
    TWriter(stream).WriteRootComponent(root);
    return ObjectBinaryToText(stream.View());
  }

  // The reader fills a root made here, while nested objects are created from the class names in
  // the text and therefore need the registration done in SetUp. The caller owns the returned tree.
  TComponentPtr<TComponent> Read(const std::string& text) {
    auto root = MakeOwnerless<TComponent>();
    std::string binary = ObjectTextToBinary(text);
    TStringStream stream(binary);
    TReader(stream).ReadRootComponent(root.get());
    return root;
  }
};

// The four styles agree and are stored as one line. The widths are 4 on the left and 6 elsewhere,
// so each side is stored alone, under the names medium for 4 and thick for 6, which read back as
// the same numbers.
TEST_F(StyleStreamingTest, BordersStoreShorthandsWhenSidesAgreeAndSidesOtherwise) {
  TcxWebBorders& borders = *blue->Style()->Borders();
  borders.SetStyle(wbsSolid);
  borders.SetWidth(6);
  borders.Left()->SetWidth(4);
  std::string text = WriteText(module.get());
  EXPECT_NE(text.find("Style.Borders.Style = wbsSolid"), std::string::npos) << text;
  EXPECT_EQ(text.find("Borders.Left.Style"), std::string::npos) << text;
  EXPECT_NE(text.find("Style.Borders.Bottom.Width = thick"), std::string::npos) << text;
  EXPECT_NE(text.find("Style.Borders.Left.Width = medium"), std::string::npos) << text;
  EXPECT_EQ(text.find("Style.Borders.Width"), std::string::npos) << text;
  EXPECT_NE(text.find("object Blue: TcxWebStyleItem"), std::string::npos) << text;
  // A missing Styles1 would give npos, the largest position, so this check fails in that case too.
  EXPECT_LT(text.find("object Styles1"), text.find("object Blue"));

  auto copy = Read(text);
  auto* item = As<TcxWebStyleItem>(copy->FindComponent("Blue"));
  ASSERT_NE(item, nullptr);
  // The reference must resolve to the controller inside the copy, not to the one that was written.
  EXPECT_EQ(item->StyleController(), copy->FindComponent("Styles1"));
  EXPECT_EQ(item->Style()->Borders()->Left()->Width(), 4);
  EXPECT_EQ(item->Style()->Borders()->Top()->Width(), 6);
  EXPECT_EQ(item->Style()->Borders()->Top()->AssignedValues(),
            (TcxWebBorderAssignedValues{wbavStyle, wbavWidth}));
}

// While loading, a setter stores the value without marking it. Borders come with no flag list, so
// Bottom is solid but unassigned; Shading names wsavColor and gets exactly that flag.
TEST_F(StyleStreamingTest, ValuesReadFromAStreamAreAssignedOnlyAsTheStreamSays) {
  auto copy = Read(
      "object It: TComponent\n"
      "  object Styles1: TcxWebStyleController\n"
      "    object Blue: TcxWebStyleItem\n"
      "      Style.Borders.Style = wbsSolid\n"
      "      Style.Shading.Color = clWebBlue\n"
      "      Style.Shading.AssignedValues = [wsavColor]\n"
      "    end\n"
      "  end\n"
      "end\n");
  auto* item = As<TcxWebStyleItem>(copy->FindComponent("Blue"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Style()->Borders()->Bottom()->Style(), wbsSolid);
  EXPECT_TRUE(item->Style()->Borders()->Bottom()->AssignedValues().Empty());
  EXPECT_EQ(item->Style()->Shading()->AssignedValues(), TcxWebShadingAssignedValues{wsavColor});
  // After loading, setting marks again.
  item->Style()->Borders()->Top()->SetColor(clWebRed);
  EXPECT_TRUE(item->Style()->Borders()->Top()->AssignedValues().Contains(wbavColor));
}

}  // namespace
}  // namespace qs
