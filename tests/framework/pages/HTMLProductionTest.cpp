// The HTML production: the "loom" tag language with its errors, the item tree, and the page it
// renders around the page module's components.
#include "framework/pages/HTMLProduction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ControlRenderer.h"
#include "framework/controls/WebButton.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebContainerControl.h"
#include "framework/controls/WebLabel.h"
#include "framework/intf/WebComponentProducer.h"
#include "framework/pages/WebComponentProducer.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "tests/framework/pages/ProductionFixtures.h"
#include "tests/support/Bounded.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// Records what the tags ask for, then hands them to the component producer.
class TRecordingProd : public TcxWebHTMLProd {
 public:
  using TcxWebHTMLProd::TcxWebHTMLProd;
  // Holds copies of the tag's parts, so a test can inspect them after Parse has returned.
  struct Asked {
    std::string classText, name, parentName, properties;
    bool create, assign;
  };
  std::vector<Asked> asked;

 protected:
  // Replaces the production's own producer with one that records and then delegates. The records
  // go to the production's list, so they do not depend on how long the producer lives.
  std::unique_ptr<IcxWebComponentProducer> CreateComponentProducer() override {
    class Recorder : public IcxWebComponentProducer {
     public:
      Recorder(TRecordingProd& prod) : prod_(prod), producer_(prod.Module()) {}
      // cls is passed on by reference, so a class the real producer stores in it reaches the
      // caller unchanged.
      TComponent* Produce(const TcxWebHTMLComponent& tag, bool create, const TClassInfo*& cls,
                          bool assign) override {
        // Recording comes before producing, so a tag whose production throws is still on the list.
        // CommaText turns the properties into one string that keeps their order.
        prod_.asked.push_back(
            {tag.ClassText, tag.Name, tag.ParentName, tag.Properties.CommaText(), create, assign});
        return producer_.Produce(tag, create, cls, assign);
      }

     private:
      TRecordingProd& prod_;
      TcxWebComponentProducer producer_;
    };
    return std::make_unique<Recorder>(*this);
  }
};

// A control whose renderer can leave a tag open before the form or fail while it writes.
class TFaultyControl : public TcxWebControl {
  QS_CLASS(TFaultyControl)
 public:
  using TcxWebControl::TcxWebControl;
  void RegisterRenderers() override;
  bool leaveOpen = false;
  bool fail = false;
};

class TFaultyRenderer : public TcxWebControlRenderer {
  QS_CLASS_META(TFaultyRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebControlRenderer::TcxWebControlRenderer;
  // The cast holds because this renderer is added by TFaultyControl::RegisterRenderers.
  TFaultyControl& Faulty() { return static_cast<TFaultyControl&>(Component()); }
  void WriteBeforeForm() override {
    // No end tag follows this begin tag, which leaves the text builder with an open element when
    // the page is finished.
    if (Faulty().leaveOpen) HTMLTextBuilder().WriteBeginTag(TcxHTMLTagDiv, true, true);
  }
  void WriteHTML() override {
    // Throws from the middle of writing the page, so a test can check what is restored on the way
    // out. With the flag off the control writes nothing here.
    if (Faulty().fail) throw Exception("render failed");
  }
};

const TcxWebComponentRendererMeta& TFaultyRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TFaultyRenderer, TcxWebComponentRendererMeta> info(
      "TFaultyRenderer", "Tests", &TcxWebControlRenderer::StaticClass());
  return info;
}

const TClassInfo& TFaultyControl::StaticClass() {
  static const TClass<TFaultyControl> info("TFaultyControl", "Tests",
                                           &TcxWebControl::StaticClass());
  return info;
}

void TFaultyControl::RegisterRenderers() {
  // The inherited renderers are registered first and the faulty one is added to them.
  TcxWebControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TFaultyRenderer::StaticClass());
}

class HTMLProductionTest : public ProductionTest {
 protected:
  // A fresh page for each test with no request behind it, so a production on it behaves as on a
  // first request and the form's action stays empty.
  TComponentPtr<TProdPage> page = MakeOwnerless<TProdPage>();
};

TEST_F(HTMLProductionTest, EveryMalformedTagNamesItsFault) {
  struct Case {
    const char* text;
    const char* message;
    // True where the error quotes the text read since the last complete tag, false where it quotes
    // the one tag the module rejected.
    bool isReadText;
  };
  // The cases break the tag at successive steps: colon, class name, property name, equals sign,
  // value, quote and end. What follows a name matters: "id>" is an invalid property name, while a
  // text that ends after "id" lacks its '='. An unclosed form is reported by the class of its
  // item, other closing faults by the tag's class in lower case.
  for (const Case& c : std::initializer_list<Case>{
           {"a <loom button>", "Expected ':'", true},
           {"<loom:>", "Expected classname", true},
           {"<loom:2button>", "Expected classname", true},
           {"<loom:button id=\"OK1\" 5>", "Expected '>'", true},
           {"<loom:button id=\"OK1\"", "Expected '>'", true},
           {"<loom:button id>", "Invalid property name", true},
           {"<loom:button Font-Size=1>", "Invalid property name", true},
           {"<loom:button id", "Expected '='", true},
           {"<loom:button id=>", "Expected property value", true},
           {"<loom:button id=\"OK1>", "Expected '\"'", true},
           {"<loom:button id='OK1>", "Expected '''", true},
           {"x</loom:Button>", "Unexpected closing tag for button", true},
           {"<loom:form id=\"ProdPage\"></loom:button>", "Expected closing tag for form", true},
           {"<loom:form id=\"ProdPage\">", "Expected closing tag for TcxWebModuleHTMLItem", true},
           {"<loom:form id=\"ProdPage\"></loom:form", "Expected '>'", true},
           {"<loom:form id=\"ProdPage\"></loom:form <b>", "Expected '>'", true},
           {"<loom:form id=\"ProdPage\"></loom:form><loom:form id=\"ProdPage\">", "Too many forms",
            false},
           {"<loom:nothing id=\"x\">", "The web classname in the tag: loom:nothing is invalid",
            false},
       }) {
    try {
      // A new production for each case keeps a form tag of one case from counting as the second
      // form of the next.
      TcxWebHTMLProd(*page).Parse(c.text);
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EcxWebHTMLParserException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
      EXPECT_EQ(e.IsReadText(), c.isReadText) << c.text;
    }
  }
}

TEST_F(HTMLProductionTest, TheErrorCarriesTheTextReadOrTheTag) {
  try {
    TcxWebHTMLProd(*page).Parse("ab <loom:button id>");
    FAIL();
  } catch (const EcxWebHTMLParserException& e) {
    // The fault appears at the '>', and the quoted text runs from the start of the template up to
    // and including it.
    EXPECT_EQ(e.SourceText(), "ab <loom:button id>");
  }
  try {
    TcxWebHTMLProd(*page).Parse(
        "<loom:form id=\"ProdPage\"></loom:form> <loom:form  id=ProdPage >");
    FAIL();
  } catch (const EcxWebHTMLParserException& e) {
    // The second form tag is quoted exactly as written, with its double blank and the blank before
    // '>'.
    EXPECT_EQ(e.SourceText(), "<loom:form  id=ProdPage >");
  }
}

// A text is read whole before its tags meet the module: a fault the module finds still wins
// over a malformed tag after it, and the module test over the tag's own fault.
TEST_F(HTMLProductionTest, TheFirstFaultOnTheWayThroughTheTextIsTheOneRaised) {
  struct Case {
    const char* text;
    const char* message;
    const char* sourceText;
  };
  // In the first case the unknown class is reported although the tag after it is unfinished. In
  // the second and third the closing tag lacks its '>' but the mismatch with the container is
  // found first. In the last the name fits, so the missing '>' is what remains, and the quoted
  // text ends at the '<' found in its place.
  for (const Case& c : std::initializer_list<Case>{
           {"<loom:nothing id=x> <loom:button id",
            "The web classname in the tag: loom:nothing is invalid", "<loom:nothing id=x>"},
           {"ab</loom:button", "Unexpected closing tag for button", "ab</loom:button"},
           {"<loom:form id=\"ProdPage\">x</loom:Button", "Expected closing tag for form",
            "x</loom:Button"},
           {"<loom:form id=\"ProdPage\"></loom:form><loom:form id=ProdPage> <loom:button id",
            "Too many forms", "<loom:form id=ProdPage>"},
           {"<loom:form id=\"ProdPage\">x</loom:form <b>", "Expected '>'", "x</loom:form <"},
       }) {
    try {
      TcxWebHTMLProd(*page).Parse(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EcxWebHTMLParserException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
      EXPECT_EQ(e.SourceText(), c.sourceText) << c.text;
    }
  }
  auto data = MakeOwnerless<TProdData>();
  try {
    // On a page module the same missing colon gives "Expected ':'". Here the module test comes
    // first, as soon as "<loom" is read, and so the quoted text ends there.
    TcxWebHTMLProd(*data).Parse("ab<loom button>");
    ADD_FAILURE() << "no error on a data module";
  } catch (const EcxWebHTMLParserException& e) {
    EXPECT_EQ(e.Message(), "The Loom tag cannot be placed on this module.");
    EXPECT_EQ(e.SourceText(), "ab<loom");
  }
}

TEST_F(HTMLProductionTest, RenderTakesTheBooleanTextsOfThePlatform) {
  // The text of render is converted while parsing, and the failure leaves Parse as an
  // EConvertError, not as a parser exception.
  EXPECT_EQ(ErrorMessageOf<EConvertError>(
                [&] { TcxWebHTMLProd(*page).Parse("<loom:button id=OK1 render=maybe>"); }),
            "'maybe' is not a valid boolean value");
}

TEST_F(HTMLProductionTest, TagsStandOnlyOnPageModules) {
  auto data = MakeOwnerless<TProdData>();
  EXPECT_EQ(ErrorMessageOf<EcxWebHTMLParserException>(
                [&] { TcxWebHTMLProd(*data).Parse("<loom:recorder id=\"Edit1\">"); }),
            "The Loom tag cannot be placed on this module.");
  std::string result;
  TcxWebHTMLProd plain(*data);
  // None of these is a tag of the language: loomx merely begins with the same letters. They pass
  // through unchanged, which is why a data module accepts a template without tags.
  plain.Parse("no tags <b>here</b> <% x %> <loomx:button>");
  plain.Render(result);
  EXPECT_EQ(result, "no tags <b>here</b> <% x %> <loomx:button>");
}

// Parses and renders outside the request cycle. Each call uses its own production, but changes a
// tag makes to the module's components remain on the module.
std::string Rendered(TComponent& module, const std::string& text) {
  TcxWebHTMLProd prod(module);
  prod.Parse(text);
  std::string result;
  prod.Render(result);
  return result;
}

// Control characters, NUL among them, are text outside tags and blanks between the parts of a
// tag; none of them ends or stalls the reading of the template.
TEST_F(HTMLProductionTest, ControlCharactersAreTextWhereverTheyStand) {
  using namespace std::chrono_literals;
  std::string everyByte;
  for (int code = 0; code < 256; ++code) everyByte += static_cast<char>(code);
  auto data = MakeOwnerless<TProdData>();
  // A tokenizer that stops advancing would loop forever, so the time limit turns that into a
  // failure.
  RunBounded(
      [&] {
        // The texts with an embedded NUL need an explicit length, since the constructor from a
        // plain literal would stop at the NUL. Writing the 256 bytes twice also puts byte 255
        // directly before NUL.
        for (const std::string& text :
             {std::string("\6"), std::string("a\6b"), std::string("\6<b>\6</b>\6"),
              std::string("a\0b", 3), std::string("<\0>\0</b\0>", 9),
              std::string("x\1\3\6\0y<\6>", 9), everyByte + everyByte}) {
          EXPECT_EQ(Rendered(*data, text), text) << testing::PrintToString(text);
        }
        // Each character stands in turn as text, as a separator between the parts of a tag and
        // inside a quoted value. In the last place it has to be kept: with code 6 the caption is
        // x, the character and y.
        for (char kindCode : {'\0', '\1', '\3', '\6'}) {
          const std::string c(1, kindCode);
          TRecordingProd prod(*page);
          prod.Parse("a" + c + "<loom:button" + c + "id=OK1" + c + "Caption=\"x" + c + "y\"" + c +
                     ">" + c + "z");
          ASSERT_EQ(prod.asked.size(), 1u) << int(kindCode);
          EXPECT_EQ(prod.asked[0].name, "OK1") << int(kindCode);
          // Building the expectation with the same list class gives it the same CommaText quoting
          // as the recorded properties.
          TStringList caption;
          caption.Add("Caption=x" + c + "y");
          EXPECT_EQ(prod.asked[0].properties, caption.CommaText()) << int(kindCode);
          std::string result;
          prod.Render(result);
          auto* button = static_cast<TcxWebButton*>(page->FindComponent("OK1"));
          EXPECT_EQ(button->Caption(), "x" + c + "y") << int(kindCode);
          // The comparison tag sets no Caption. The button on the shared page keeps the one just
          // assigned, so both renderings contain it and differ only in the text around them.
          EXPECT_EQ(result, "a" + c + Rendered(*page, "<loom:button id=OK1>") + c + "z")
              << int(kindCode);
        }
      },
      20s, "the template tokenizer is stuck");
}

TEST_F(HTMLProductionTest, TagsBecomeItemsInTheirContainers) {
  TRecordingProd prod(*page);
  // Mixes upper and lower case in the prefix, the class names and a repeated attribute: the prefix
  // and closing tag match in either case, while classText keeps the spelling of the template.
  prod.Parse(
      "a<LOOM:Form id=ProdPage>b<loom:button id=\"OK1\" Font.Size=10 Caption=\"a, b\" "
      "caption='c' style=\"color:red;width:10\">c</loom:FORM>d");
  ASSERT_EQ(prod.asked.size(), 2u);
  EXPECT_EQ(prod.asked[0].classText, "Form");
  EXPECT_EQ(prod.asked[0].parentName, "");
  EXPECT_EQ(prod.asked[1].classText, "button");
  EXPECT_EQ(prod.asked[1].name, "OK1");
  EXPECT_EQ(prod.asked[1].parentName, "ProdPage");
  // id became the tag's name and is not listed. Of Caption="a, b" and caption='c' the first stays,
  // so names are compared without case.
  TStringList expected;
  for (const char* line : {"Font.Size=10", "Caption=a, b", "style=color:red;width:10"})
    expected.Add(line);
  EXPECT_EQ(prod.asked[1].properties, expected.CommaText()) << "the first occurrence wins";
  EXPECT_TRUE(prod.asked[1].create) << "a request-less page is a first request";
  EXPECT_TRUE(prod.asked[1].assign);

  const auto& top = prod.Root().Children();
  // The form encloses everything between its tags, which leaves three items at the top: the text
  // a, the form and the text d.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(static_cast<TcxTextHTMLItem&>(*top[0]).Text(), "a");
  auto* form = dynamic_cast<TcxWebModuleHTMLItem*>(top[1].get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(prod.FormItem(), form);
  EXPECT_EQ(form->Component(), page.get());
  EXPECT_EQ(form->TagText(), "<LOOM:Form id=ProdPage>");
  EXPECT_EQ(form->EndTagText(), "</loom:FORM>");
  // Components holds the controls placed by tags and skips the text items, so one entry stands
  // against three children.
  EXPECT_EQ(form->Components(), (std::vector<TComponent*>{page->FindComponent("OK1")}));
  EXPECT_EQ(static_cast<TcxTextHTMLItem&>(*top[2]).Text(), "d");
  ASSERT_EQ(form->Children().size(), 3u) << "b, the button, c";
  EXPECT_NE(dynamic_cast<TcxWebControlHTMLItem*>(form->Children()[1].get()), nullptr);
  // The button belongs to the form, so the page is the one component at the top.
  EXPECT_EQ(prod.TopComponents(), (std::vector<TComponent*>{page.get()}));
}

TEST_F(HTMLProductionTest, AClosingTagMatchesPartOfTheContainersClass) {
  // The class has to be registered for the tag name to resolve to it; the call at the end takes it
  // back out for the tests that follow.
  RegisterClass(TcxWebContainerControl::StaticClass());
  // The box exists before parsing, so the tag finds it by its id, and the layout attribute can be
  // checked on this very object.
  auto* box = page->Create<TcxWebContainerControl>("Box1");
  box->SetParent(page.get());
  // "container" closes "ContainerControl" because it is part of that class name; "panel" below is
  // not and fails.
  TcxWebHTMLProd(*page).Parse("<loom:ContainerControl id=Box1 layout=wclFlow></loom:container>");
  EXPECT_EQ(box->GetLayout(), wclFlow);
  EXPECT_EQ(ErrorMessageOf<EcxWebHTMLParserException>([&] {
              TcxWebHTMLProd(*page).Parse("<loom:containercontrol id=Box1></loom:panel>");
            }),
            "Expected closing tag for containercontrol");
  UnregisterClass(TcxWebContainerControl::StaticClass());
}

// A production on a post-back.
class TPostBackProd : public TcxWebHTMLProd {
 public:
  using TcxWebHTMLProd::TcxWebHTMLProd;
  // Stands in for a later request, in which a tag does not create a component that the page lacks.
  bool IsFirstRequest() const override { return false; }
};

TEST_F(HTMLProductionTest, ATagWithoutComponentTakesTheItemOfItsClassAndWritesNothing) {
  RegisterClass(TcxWebContainerControl::StaticClass());
  TPostBackProd prod(*page);
  prod.Parse("a<loom:containercontrol id=Missing>in</loom:container>b");
  // With no component to ask, the tag's class decides the kind of item, so the text and the
  // closing tag still nest properly.
  auto* item = dynamic_cast<TcxWebContainerControlHTMLItem*>(prod.Root().Children()[1].get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Component(), nullptr);
  std::string result;
  prod.Render(result);
  // The text inside the container disappears with it, while the text around it stays.
  EXPECT_EQ(result, "ab");
  UnregisterClass(TcxWebContainerControl::StaticClass());
}

TEST_F(HTMLProductionTest, APageWithoutClientScriptFilesWritesNoIncludes) {
  auto empty = MakeOwnerless<TProdEmpty>();
  TcxWebHTMLProd prod(*empty);
  prod.Parse("<loom:form id=\"ProdEmpty\"></loom:form>");
  std::string result;
  prod.Render(result);
  EXPECT_EQ(result,
            "<form name=\"ProdEmpty\" action=\"\" method=\"post\" "
            "enctype=\"application/x-www-form-urlencoded\">\r\n"
            "  <input name=\"__FORMNAME\" type=\"hidden\" value=\"ProdEmpty\" />\r\n"
            "  <input name=\"__FORMSTATE\" type=\"hidden\" value=\"" +
                HiddenValue(result, "__FORMSTATE") +
                "\" />\r\n"
                "  <style>\r\n    <!--\r\n    // -->\r\n  </style>\r\n"
                "  <script language=\"JavaScript1.2\" type=\"text/javascript\">\r\n"
                "    <!--\r\n    // -->\r\n  </script>\r\n"
                "</form>\r\n");
}

TEST_F(HTMLProductionTest, APageThatLeavesATagOpenFailsInsteadOfGoingOut) {
  page->Create<TFaultyControl>("Faulty1")->SetParent(page.get());
  static_cast<TFaultyControl*>(page->FindComponent("Faulty1"))->leaveOpen = true;
  TcxWebHTMLProd prod(*page);
  prod.Parse("<loom:form id=\"ProdPage\"></loom:form>");
  // The starting text shows that Render assigns its result only on success: after the exception it
  // is still there.
  std::string result = "untouched";
  EXPECT_EQ(ErrorMessageOf<TcxHTMLTextBuilderException>([&] { prod.Render(result); }),
            "Invalid closing tag");
  EXPECT_EQ(result, "untouched");
}

// Children written one after another on a grid page position themselves absolutely; the page
// is on its grid again afterwards, also when writing them fails.
TEST_F(HTMLProductionTest, BeginRenderOnAGridPageWritesChildrenAbsolutely) {
  page->SetPositioningType(cxptGrid);
  // Each call parses with a new production on the same page, so a positioning left over from one
  // rendering would show in the next.
  auto render = [&] {
    TcxWebHTMLProd prod(*page);
    prod.Parse("<loom:form id=\"ProdPage\" renderchildren=beginRender></loom:form>");
    std::string result;
    prod.Render(result);
    return result;
  };
  std::string html = render();
  EXPECT_TRUE(Contains(html, "top:0; left:0; position:absolute; ")) << html;
  EXPECT_FALSE(Contains(html, "<table")) << html;
  EXPECT_EQ(page->PositioningType(), cxptGrid);

  // Added after the successful rendering, so the same page then takes the path where a child
  // throws.
  auto* faulty = page->Create<TFaultyControl>("Faulty1");
  faulty->SetParent(page.get());
  faulty->fail = true;
  EXPECT_EQ(ErrorMessageOf<Exception>(render), "render failed");
  // The exception leaves in the middle of writing the children, and the positioning has to be put
  // back on that path too.
  EXPECT_EQ(page->PositioningType(), cxptGrid);
}

// Pages served for Internet Explorer by the request cycle.
class PageProductionTest : public ProductionTest {
 protected:
  // The template is stored under the unit name ProdPages, while the request asks for ProdPage. A
  // wrong status is reported with EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  std::string Page(const std::string& templateText) {
    Production().templates["ProdPages.html"] = templateText;
    ProdAnswer answer = Request("/ProdPage");
    EXPECT_EQ(answer.status, 200) << answer.content;
    return answer.content;
  }

  // Only the button's opening tag, since its caption follows on lines of its own with varying
  // indentation; the label below is complete.
  static constexpr const char* kButton =
      "<button name=\"OK1\" tabindex=\"1\" onblur=\"__onElementBlur(event)\" "
      "onclick=\"__doPostBack('OK1', 'CLICK')\" onfocus=\"__onElementFocus(event)\" "
      "style=\"height:25; width:100; \">";
  static constexpr const char* kLabel =
      "<div id=\"Label1\" align=\"left\" style=\"height:17; width:262; \">"
      "<nobr>Label1</nobr></div>";
};

TEST_F(PageProductionTest, ThePageFormCarriesFieldsIncludesStylesAndScriptsBeforeItsControls) {
  std::string page = Page("<html>\r\n<loom:form id=\"ProdPage\">\r\n</loom:form>\r\n</html>");
  // The page is checked in three parts: an exact head, an exact tail and, between them, the
  // scripts, for which the order is enough.
  const std::string head =
      "<html>\r\n"
      "<form name=\"ProdPage\" action=\"/app/ProdPage\" method=\"post\" "
      "enctype=\"application/x-www-form-urlencoded\">\r\n"
      "  <input name=\"__FORMNAME\" type=\"hidden\" value=\"ProdPage\" />\r\n"
      "  <input name=\"__FORMSTATE\" type=\"hidden\" value=\"" +
      HiddenValue(page, "__FORMSTATE") +
      "\" />\r\n"
      "  <input name=\"test\" type=\"hidden\" value=\"x\" />\r\n"
      "  <input type=\"hidden\" name=\"__ACTIVECONTROLNAME\" id=\"__ACTIVECONTROLNAME\" "
      "value=\"\" />\r\n"
      "  <input type=\"hidden\" name=\"__LEFTPOS\" id=\"__LEFTPOS\" value=\"\" />\r\n"
      "  <input type=\"hidden\" name=\"__TOPPOS\" id=\"__TOPPOS\" value=\"\" />\r\n"
      "  <input type=\"hidden\" name=\"__TARGETNAME\" id=\"__TARGETNAME\" value=\"\" />\r\n"
      "  <input type=\"hidden\" name=\"__ACTIONNAME\" id=\"__ACTIONNAME\" value=\"\" />\r\n"
      "  <script language=\"JavaScript1.2\" type=\"text/javascript\">"
      "var LoomVersion = \"1.0.7\";</script>\r\n"
      "  <script language=\"JavaScript1.2\" src=\"/Loomwork%20Framework/js/common.js\" "
      "type=\"text/javascript\"></script>\r\n"
      "  <style>\r\n    <!--\r\n    // -->\r\n  </style>\r\n"
      "  <script language=\"JavaScript1.2\" type=\"text/javascript\">\r\n"
      "    <!--\r\n";
  const std::string tail = std::string("    // -->\r\n  </script>\r\n  ") + kButton +
                           "\r\n    &nbsp;OK&nbsp;\r\n  </button>\r\n  " + kLabel +
                           "\r\n\r\n</form>\r\n\r\n</html>";
  ASSERT_EQ(page.substr(0, head.size()), head);
  // Stops before the subtraction below, which would wrap around if the page were shorter than head
  // and tail together.
  ASSERT_GE(page.size(), head.size() + tail.size());
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  const std::string scripts = page.substr(head.size(), page.size() - head.size() - tail.size());
  const size_t init = scripts.find("    var WebModuleName = \"ProdPage\";\r\n");
  const size_t focus = scripts.find("function __onElementFocus(e)");
  const size_t postBack = scripts.find("function __doPostBack(eventTarget, eventArgument)");
  EXPECT_EQ(init, 0u);
  EXPECT_LT(init, focus);
  EXPECT_LT(focus, postBack);
  // A script that is not found gives npos, which would satisfy the comparison above as the largest
  // value, so it is ruled out separately.
  EXPECT_NE(postBack, std::string::npos);
}

TEST_F(PageProductionTest, TheTemplatePlacesControlsAndTheRestFollowOneAfterAnother) {
  std::string page =
      Page("<loom:form id=\"ProdPage\"><p><loom:label id=\"Label1\"></p></loom:form>");
  // By default the unplaced button is written before the form's content, so it precedes the
  // paragraph. The label stands inside the paragraph, where its tag is, and is not repeated.
  EXPECT_TRUE(Contains(page, std::string(kButton) +
                                 "\r\n    &nbsp;OK&nbsp;\r\n  </button>\r\n<p>  " + kLabel +
                                 "\r\n</p></form>\r\n"))
      << page;
  // endRender reverses this: the content comes first, then the unplaced button and label in their
  // order on the page.
  page = Page("<loom:form id=\"ProdPage\" renderchildren=endRender>mid\r\n</loom:form>");
  EXPECT_LT(page.find("mid"), page.find(kButton));
  EXPECT_LT(page.find(kButton), page.find(kLabel));
}

// Unplaced children of a page on a grid are written absolutely positioned; the page's own
// positioning is what it was before, also where the browser shows an absolute page on a grid.
TEST_F(PageProductionTest, UnplacedChildrenLeaveThePagesPositioningAsItWas) {
  Production().templates["ProdPages.html"] =
      "<loom:form id=\"ProdPage\" renderchildren=beginRender></loom:form>";
  for (TcxWebPositioningType designed : {cxptGrid, cxptAbsolute}) {
    // Starts with a value that is neither of the designed ones, so a hook that does not run fails
    // the test.
    TcxWebPositioningType after = cxptFlow;
    Production().activate = [designed](TProdPage& page) { page.SetPositioningType(designed); };
    Production().afterRender = [&after](TProdPage& page) { after = page.PositioningType(); };
    // Names another browser than the Internet Explorer the other pages here are served for, to
    // reach the case where the positioning shown differs from the designed one.
    ProdAnswer answer = Request("/ProdPage", {}, "Mozilla/4.7 [en] (WinNT; I)");
    EXPECT_EQ(answer.status, 200) << answer.content;
    EXPECT_EQ(after, designed) << answer.content;
  }
}

TEST_F(PageProductionTest, ControlsLeftOutOfThePageStillBringTheirScripts) {
  std::string page = Page("<loom:form id=\"ProdPage\" renderchildren=noRender></loom:form>");
  EXPECT_FALSE(Contains(page, "<button"));
  EXPECT_FALSE(Contains(page, "<div"));
  // The hidden field is there for the button's post-back, so it is written even though the button
  // is not.
  EXPECT_TRUE(Contains(page, "name=\"__TARGETNAME\""));

  // A tag with render=false still counts as placing its control. The button is therefore not
  // written among the unplaced ones either, while the label, which has no tag, is.
  page = Page("<loom:form id=\"ProdPage\"><loom:button id=\"OK1\" render=false></loom:form>");
  EXPECT_FALSE(Contains(page, "<button")) << "placed by the template, and not rendered there";
  EXPECT_TRUE(Contains(page, kLabel));
  EXPECT_TRUE(Contains(page, "function __doPostBack"));

  page = Page("<loom:form id=\"ProdPage\" renderchildren=nonsense></loom:form>");
  EXPECT_FALSE(Contains(page, "<button")) << "a name outside the enumeration writes none";
  EXPECT_TRUE(Contains(page, "name=\"__TARGETNAME\""));
}

TEST_F(PageProductionTest, AContainerWritesItsChildrenBeforeItsContent) {
  RegisterClass(TcxWebContainerControl::StaticClass());
  // Runs for each request on the page being served. Moving the label into the box leaves the
  // button and the box as the page's own children.
  Production().activate = [](TProdPage& page) {
    auto* box = page.Create<TcxWebContainerControl>("Box1");
    box->SetParent(&page);
    static_cast<TcxWebLabel*>(page.FindComponent("Label1"))->SetParent(box);
  };
  std::string page = Page(
      "<loom:form id=\"ProdPage\"><loom:containercontrol id=\"Box1\">in</loom:container>"
      "</loom:form>");
  EXPECT_LT(page.find(kButton), page.find(kLabel));
  // Searching for the text together with the closing form tag avoids a chance match of "in"
  // elsewhere on the page.
  EXPECT_LT(page.find(kLabel), page.find("in</form>"));
  // The first and the last occurrence are the same, so there is exactly one; the comparison above
  // already showed that it exists.
  EXPECT_EQ(page.find(kLabel), page.rfind(kLabel)) << "written once";
  UnregisterClass(TcxWebContainerControl::StaticClass());
}

TEST_F(PageProductionTest, HiddenControlsAndControlsOutsideTheFormTagWriteWhereTheyStand) {
  Production().activate = [](TProdPage& page) {
    static_cast<TcxWebLabel*>(page.FindComponent("Label1"))->SetVisible(false);
  };
  // A control tag outside any form tag is written in place, between the x and the y, and the
  // unplaced label does not appear because no form writes it.
  std::string page = Page("x<loom:button id=\"OK1\">y");
  EXPECT_EQ(page.substr(0, 1), "x");
  EXPECT_TRUE(Contains(page, std::string(kButton)));
  EXPECT_FALSE(Contains(page, "<form")) << "without a page tag there is no form";
  EXPECT_EQ(page.substr(page.size() - 1), "y");
  // The activate hook is still set, so the label is hidden on this page too, although the form
  // would otherwise write it.
  page = Page("<loom:form id=\"ProdPage\"></loom:form>");
  EXPECT_FALSE(Contains(page, "<div")) << "a hidden label writes nothing";
}

// On a grid the unplaced children are one table; placed ones stand where the template puts
// them, and a container's effective layout decides for its own children.
TEST_F(PageProductionTest, AGridPageWritesItsUnplacedChildrenAsATable) {
  Production().activate = [](TProdPage& module) { module.SetPositioningType(cxptGrid); };
  std::string page = Page("<loom:form id=\"ProdPage\"></loom:form>");
  // The size follows from the stacked controls: the heights add up, 25 for the button and 17 for
  // the label, to 42, and the width is the larger of 100 and 262.
  EXPECT_TRUE(Contains(page,
                       "  <table id=\"ProdPageTable\" height=\"42\" width=\"262\" "
                       "cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
                       "loom_tablebuilder=\"true\">\r\n"))
      << "the label moved below the button: " << page;
  EXPECT_TRUE(Contains(page, "<td colspan=\"2\">\r\n        " + std::string(kButton))) << page;
  EXPECT_TRUE(Contains(page, "<td colspan=\"2\">\r\n        " + std::string(kLabel))) << page;

  // With the label placed by its tag the table holds just the button, hence 25 by 100. It makes no
  // difference whether that tag stands inside the form or before it.
  for (const char* placing :
       {"<loom:form id=\"ProdPage\"><loom:label id=\"Label1\"></loom:form>",
        "<loom:label id=\"Label1\"><loom:form id=\"ProdPage\"></loom:form>"}) {
    page = Page(placing);
    EXPECT_TRUE(Contains(page, "<table id=\"ProdPageTable\" height=\"25\" width=\"100\" ")) << page;
    EXPECT_EQ(page.find(kLabel), page.rfind(kLabel)) << "written once, where the tag stands";
  }
  EXPECT_TRUE(Contains(page, "</table>\r\n</form>")) << page;

  RegisterClass(TcxWebContainerControl::StaticClass());
  Production().activate = [](TProdPage& module) {
    module.SetPositioningType(cxptGrid);
    auto* box = module.Create<TcxWebContainerControl>("Box1");
    box->SetParent(&module);
    static_cast<TcxWebLabel*>(module.FindComponent("Label1"))->SetParent(box);
  };
  // noRender keeps the page's own unplaced children out, so a table found here belongs to the box.
  const char* boxPage =
      "<loom:form id=\"ProdPage\" renderchildren=noRender><loom:containercontrol id=\"Box1\" "
      "%s></loom:container></loom:form>";
  page = Page(Format(boxPage, {""}));
  // Without a layout attribute the box follows the grid of its page and lays out its one child in
  // a table of the label's size, 17 by 262.
  EXPECT_TRUE(Contains(page, "<table id=\"Box1Table\" height=\"17\" width=\"262\" ")) << page;
  // The attribute on the tag overrides the grid for this box, so the label is written directly
  // although the page is still on a grid.
  page = Page(Format(boxPage, {"layout=wclFlow"}));
  EXPECT_FALSE(Contains(page, "<table")) << page;
  EXPECT_TRUE(Contains(page, std::string("  ") + kLabel + "\r\n</form>")) << page;
  UnregisterClass(TcxWebContainerControl::StaticClass());
}

TEST_F(PageProductionTest, AFlowPageWritesItsUnplacedChildrenOneAfterAnother) {
  // No hook changes the positioning here, so the page keeps its own flow and the label follows the
  // button's end tag without a table around them.
  std::string page = Page("<loom:form id=\"ProdPage\"></loom:form>");
  EXPECT_FALSE(Contains(page, "<table")) << page;
  EXPECT_TRUE(Contains(page, std::string("</button>\r\n  ") + kLabel + "\r\n</form>")) << page;
}

}  // namespace
}  // namespace qs::test
