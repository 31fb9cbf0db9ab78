// The component producer: what a "loom" tag finds or makes, and how its attributes reach the
// component's properties or become HTML attributes of a control.
#include "framework/pages/WebComponentProducer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/controls/WebButton.h"
#include "framework/controls/WebContainerControl.h"
#include "framework/controls/WebLabel.h"
#include "framework/render/Colors.h"
#include "framework/render/Fonts.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TextForm.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/framework/pages/ProductionFixtures.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// A non-visual component with a property of every kind a tag sets and a wide character, which
// a tag does not set. Its class is not registered: a tag finds it among the page's components.
class TTagSample : public TcxWebComponent {
  QS_CLASS(TTagSample)
 public:
  using TcxWebComponent::TcxWebComponent;
  // Callers may change the font but not replace it: a tag reaches it through paths such as
  // Font.Color.
  TcxWebFont* Font() const { return font_.get(); }

  int count = 0;
  char letter = 0;
  char16_t wideLetter = u'w';
  double ratio = 0;
  int64_t big = 0;
  std::string wide;
  Variant data;
  TComponent* buddy = nullptr;
  TNotifyEvent onPing;

 private:
  std::unique_ptr<TcxWebFont> font_ = std::make_unique<TcxWebFont>();
};

const TClassInfo& TTagSample::StaticClass() {
  using C = TTagSample;
  // The table is built once, on the first call. Its names are the ones a tag uses, with case
  // ignored: count sets Count. A new field is out of a tag's reach until it is listed here.
  static const TClass<C> info("TTagSample", "TagSamples", &TcxWebComponent::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Integer("Count", &C::count);
                                p.Char("Letter", &C::letter).Default(0);
                                p.WideChar("WideLetter", &C::wideLetter).Default(0);
                                p.Float("Ratio", &C::ratio);
                                p.Int64("Big", &C::big);
                                p.WideString("Wide", &C::wide);
                                p.VariantProp("Data", &C::data);
                                p.Object("Font", &C::Font);
                                p.Component("Buddy", &C::buddy);
                                p.Event("OnPing", &C::onPing);
                              });
  return info;
}

std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

// The fixture keeps one page, a producer for it, and Sample1, whose class tags can name because
// the page holds a component of it.
class WebComponentProducerTest : public ProductionTest {
 protected:
  WebComponentProducerTest() { sample = page->Create<TTagSample>("Sample1"); }

  // The tag's component as a first request (create) or a post-back asks for it.
  TComponent* Produce(const std::string& classText, const std::string& name, bool create = true,
                      const std::vector<std::string>& properties = {},
                      const std::string& parentName = "ProdPage") {
    TcxWebHTMLComponent tag{classText, name, parentName, {}};
    for (const std::string& line : properties) tag.Properties.Add(line);
    // cls receives the class the tag names, also when nothing is found or made and the result is
    // nullptr.
    return producer.Produce(tag, create, cls, true);
  }

  // The producer works on this page, so the page is declared first: it is built before the
  // producer and destroyed after it.
  TComponentPtr<TProdPage> page = MakeOwnerless<TProdPage>();
  TcxWebComponentProducer producer{*page};
  TTagSample* sample = nullptr;
  const TClassInfo* cls = nullptr;
};

TEST_F(WebComponentProducerTest, AClassTextNamesAClassThroughThePrefixesOrThePagesComponents) {
  struct Case {
    const char* classText;
    const TClassInfo* expected;
  };
  // Button is completed with TcxWeb, WebButton with Tcx and Recorder with T; the full name is
  // taken as it is. TagSample is found through Sample1.
  for (const Case& c : std::initializer_list<Case>{
           {"Button", &TcxWebButton::StaticClass()},
           {"label", &TcxWebLabel::StaticClass()},
           {"WebButton", &TcxWebButton::StaticClass()},
           {"TcxWebButton", &TcxWebButton::StaticClass()},
           {"Recorder", &TRecorder::StaticClass()},
           {"TagSample", &TTagSample::StaticClass()},
       }) {
    cls = nullptr;
    EXPECT_EQ(Produce(c.classText, "Unknown1", false), nullptr) << c.classText;
    EXPECT_EQ(cls, c.expected) << c.classText;
  }
  // OK1 exists on the page, yet its tag is refused: an unknown name, a piece of a prefix and an
  // empty text name no class.
  for (const char* bad : {"nothing", "cxWeb", ""}) {
    EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>([&] { Produce(bad, "OK1"); }),
              std::string("The web classname in the tag: loom:") + bad + " is invalid");
  }
}

TEST_F(WebComponentProducerTest, ATagNamesThePageByItsNameOrByAPageClass) {
  struct Case {
    const char* classText;
    const char* name;
    bool create;
  };
  // Registered for the last case, which names the page by its class, and taken back at the end so
  // that other tests do not see it.
  RegisterClass(TcxWebPageModule::StaticClass());
  // The page's name, with case ignored, is enough even with a class text that names no class.
  // Under another name, FORM or a page class leads to it, the latter tried here as a post-back.
  for (const Case& c : std::initializer_list<Case>{
           {"Button", "ProdPage", true},
           {"nothing", "prodpage", true},
           {"FORM", "Nobody", true},
           {"WebPageModule", "Nobody", false},
       }) {
    EXPECT_EQ(Produce(c.classText, c.name, c.create), page.get()) << c.classText;
  }
  UnregisterClass(TcxWebPageModule::StaticClass());
  EXPECT_EQ(page->ComponentCount(), 5) << "nothing made: the design, its producer and Sample1";
  EXPECT_EQ(cls, &TcxWebPageModule::StaticClass()) << "the class the tag resolved to";
}

// The page has no owner: the names of its own tag's events are its own methods.
TEST_F(WebComponentProducerTest, ThePagesTagBindsItsEventsToThePagesMethods) {
  Produce("form", "ProdPage", true, {"OnAfterRender=OKClick"});
  ASSERT_TRUE(static_cast<bool>(page->OnAfterRender()));
  // Called by hand with the page as sender, OKClick logs "click from elsewhere"; with the button
  // OK1 as sender it logs "click".
  page->OnAfterRender()(page.get());
  EXPECT_EQ(ProductionLog().back(), "click from elsewhere");
  EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>(
                [&] { Produce("form", "ProdPage", true, {"OnAfterRender=Nowhere"}); }),
            "Cannot assign the property OnAfterRender of the ProdPage component.");
}

TEST_F(WebComponentProducerTest, AFirstRequestChecksTheExactClassAPostBackDoesNot) {
  EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>([&] { Produce("Label", "OK1"); }),
            "The class name of the component: OK1 is not: Label");
  // Registered so that WebControl resolves to a class. The error then comes from comparing it with
  // OK1's own class, a descendant, and not from the class text.
  RegisterClass(TcxWebControl::StaticClass());
  EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>([&] { Produce("WebControl", "OK1"); }),
            "The class name of the component: OK1 is not: WebControl")
      << "a base class is not the class";
  UnregisterClass(TcxWebControl::StaticClass());
  // The same mismatch passes on a post-back: the button comes back, cls says what the tag named,
  // and Caption=x is ignored.
  EXPECT_EQ(Produce("Label", "OK1", false, {"Caption=x"}), page->FindComponent("OK1"));
  EXPECT_EQ(cls, &TcxWebLabel::StaticClass());
  EXPECT_EQ(static_cast<TcxWebButton*>(page->FindComponent("OK1"))->Caption(), "OK")
      << "a post-back assigns nothing";
}

TEST_F(WebComponentProducerTest, AFirstRequestMakesTheMissingComponentInItsParent) {
  RegisterClass(TcxWebContainerControl::StaticClass());
  auto* box = page->Create<TcxWebContainerControl>("Box1");
  box->SetParent(page.get());
  struct Case {
    const char* classText;
    const char* name;
    const char* parentName;
    IcxWebContainerControl* parent;
  };
  // The parent is looked up by name with case ignored. An empty name, or a component such as
  // Recorder1 that is no container, gives no parent, but the component is still made and owned by
  // the page.
  for (const Case& c : std::initializer_list<Case>{
           {"Button", "Button1", "prodpage", page.get()},
           {"Label", "Label2", "Box1", box},
           {"Label", "Label3", "", nullptr},
           {"Label", "Label4", "Recorder1", nullptr},
       }) {
    TComponent* made = Produce(c.classText, c.name, true, {"Caption=a, b"}, c.parentName);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made, page->FindComponent(c.name));
    EXPECT_EQ(made->Owner(), page.get());
    EXPECT_EQ(made->Name(), c.name);
    EXPECT_EQ(made->ClassName(), std::string("TcxWeb") + c.classText);
    EXPECT_EQ(&made->ClassType(), cls);
    auto* control = As<TcxWebControl>(made);
    EXPECT_EQ(control->GetParent(), c.parent) << c.name;
    EXPECT_EQ(control->Caption(), "a, b");
  }
  // Recorder2 is no control: Box1 as its parent is passed over without error, and the one control
  // in the box stays Label2.
  EXPECT_EQ(Produce("Recorder", "Recorder2", true, {}, "Box1")->Owner(), page.get());
  EXPECT_EQ(box->GetControlCount(), 1) << "only controls go into the container";
  EXPECT_TRUE(producer.DesignCreated().empty()) << "what a request makes belongs to the page";

  EXPECT_EQ(Produce("Button", "Button5", false), nullptr) << "a post-back makes nothing";
  EXPECT_EQ(page->FindComponent("Button5"), nullptr);
  UnregisterClass(TcxWebContainerControl::StaticClass());
}

TEST_F(WebComponentProducerTest, TheNameOfAMadeComponentFollowsThePlatformsRules) {
  // Counted before the attempt: the name is refused after the component has been made, so it has
  // to be freed again.
  const int count = page->ComponentCount();
  EXPECT_EQ(ErrorMessageOf<EComponentError>([&] { Produce("Button", "2x"); }),
            "''2x'' is not a valid component name");
  EXPECT_EQ(page->ComponentCount(), count) << "the component that could not be named is gone";
}

TEST_F(WebComponentProducerTest, APageBeingDesignedFreesWhatTheProducerMadeWithIt) {
  auto designed = MakeOwnerless<TProdPage>();
  designed->SetDesigning(true);
  {
    // The block ends the producer's life before the page's: its destructor frees what it made, and
    // the page must still exist for that.
    TcxWebComponentProducer designer(*designed);
    TcxWebHTMLComponent tag{"Button", "Button1", "ProdPage", {}};
    tag.Properties.Add("OnClick=OKClick");
    TComponent* made = designer.Produce(tag, true, cls, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(designer.DesignCreated(), std::vector<TComponent*>{made});
    EXPECT_FALSE(static_cast<TcxWebButton*>(made)->OnClick()) << "no handler while designed";
  }
  EXPECT_EQ(designed->FindComponent("Button1"), nullptr);
}

// Every kind a tag sets, read back as text, on a component whose refusals would raise.
TEST_F(WebComponentProducerTest, AttributesSetThePropertiesByTheirKind) {
  struct Case {
    const char* path;
    const char* value;
    std::string readBack;
  };
  // The cases run in order on one sample, so each NULL or nil clears the Buddy set just before it.
  // Letter takes the first character, xyz giving x, and an empty value gives the zero character.
  // 65280 is 0x00FF00, full green, and reads back by its name. Names are matched with case ignored
  // and read back as declared.
  for (const Case& c : std::initializer_list<Case>{
           {"count", "-12", "-12"},
           {"Letter", "xyz", "x"},
           {"Letter", "", std::string(1, '\0')},
           {"Ratio", "2.5", "2.5"},
           {"Big", "9000000000", "9000000000"},
           {"Wide", "price \xE2\x82\xAC", "price \xE2\x82\xAC"},
           {"Data", "v", "v"},
           {"Font.Color", "CLWEBRED", "clWebRed"},
           {"Font.Color", "65280", "clWebLime"},
           {"Font.Size.Value", "14", "14"},
           {"Font.Decoration", "[wfdUnderline, wfdLineThrough]", "[wfdUnderline,wfdLineThrough]"},
           {"Font.Style", "wfsitalic", "wfsItalic"},
           {"Font.Bold", "true", "True"},
           {"Font.Name", "Courier New", "Courier New"},
           {"Buddy", "label1", "Label1"},
           {"Buddy", "NULL", ""},
           {"Buddy", "Label1", "Label1"},
           {"Buddy", "nil", ""},
           {"OnPing", "okclick", "OKClick"},
       }) {
    producer.SetProperty(*sample, c.path, true, c.value);
    EXPECT_EQ(GetPropText(sample, c.path), c.readBack) << c.path << "=" << c.value;
  }
  sample->onPing(sample);
  EXPECT_EQ(ProductionLog().back(), "click from elsewhere") << "the page's own method runs";

  // WideLetter is a published property of a kind no tag sets: even with true this raises nothing.
  producer.SetProperty(*sample, "WideLetter", true, "z");
  EXPECT_EQ(sample->wideLetter, u'w') << "a kind without setter is left alone, without error";
}

TEST_F(WebComponentProducerTest, WhatAComponentWithoutAttributesCannotTakeIsRefused) {
  // Bound first, so that the cases with an empty value and NIL have a handler they could clear.
  producer.SetProperty(*sample, "OnPing", true, "OKClick");
  // Numbers are decimal here: 0x10 and $20 are refused although both are common ways to write
  // hexadecimal. Count.Value fails because Count is no object, and Font because an object is not
  // set as a whole. NIL clears a component reference but not an event.
  for (const auto& [path, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"data-x", "1"},
           {"onmouseover", "x()"},
           {"Count", "0x10"},
           {"Count", "$20"},
           {"Count", "1.5"},
           {"Big", "$1"},
           {"Ratio", "abc"},
           {"Font.Color", "red"},
           {"Font.Color", "0x10"},
           {"Font.Style", "wfsNope"},
           {"Font.Decoration", "[wfdBlink]"},
           {"Font.Nothing", "1"},
           {"Nothing.Size", "1"},
           {"Count.Value", "1"},
           {"Font", "Label1"},
           {"Buddy", "Nobody"},
           {"OnPing", "NoSuchMethod"},
           {"OnPing", "PageBeforeGenerateContent"},
           {"OnPing", ""},
           {"OnPing", "NIL"},
       }) {
    EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>(
                  [&] { producer.SetProperty(*sample, path, true, value); }),
              std::string("Cannot assign the property ") + path + " of the Sample1 component.")
        << path << "=" << value;
    producer.SetProperty(*sample, path, false, value);  // dropped without a word
  }
  EXPECT_EQ(sample->count, 0);
  EXPECT_EQ(sample->Font()->Color(), clWebWindowText);
  EXPECT_EQ(sample->onPing.Name(), "OKClick") << "neither an empty value nor NIL clears it";
  EXPECT_EQ(ErrorMessageOf<EcxComponentProducerException>(
                [&] { Produce("Recorder", "Recorder1", true, {"OnClick=OKClick"}); }),
            "Cannot assign the property OnClick of the Recorder1 component.");
}

TEST_F(WebComponentProducerTest, AnEventBindsToAPageMethodElseBecomesAControlsAttribute) {
  auto* button = static_cast<TcxWebButton*>(Produce("Button", "OK1", true, {"OnClick=OKClick"}));
  ASSERT_TRUE(static_cast<bool>(button->OnClick()));
  button->OnClick()(button);
  EXPECT_EQ(ProductionLog().back(), "click");

  // Nothing here fits a property: Nowhere() is no page method, 0x10 is no decimal number, and
  // Font.Size is an object set through Font.Size.Value. A control keeps such lines as HTML
  // attributes, in the order given.
  auto* label = static_cast<TcxWebLabel*>(Produce(
      "Label", "Label1", true,
      {"OnClick=Nowhere()", "onmouseover=hint()", "data-x=1", "Width=0x10", "Font.Size=9"}));
  EXPECT_EQ(Lines(label->Attributes()),
            (std::vector<std::string>{"OnClick=Nowhere()", "onmouseover=hint()", "data-x=1",
                                      "Width=0x10", "Font.Size=9"}));
  EXPECT_EQ(label->Width(), 262) << "a refused value leaves the property as it was";
  EXPECT_EQ(label->StyleAttributes().Count(), 0);
}

TEST_F(WebComponentProducerTest, AStyleAttributeIsSplitIntoItsDeclarationsAsWritten) {
  struct Case {
    const char* style;
    std::vector<std::string> declarations;
  };
  // Declarations end at a semicolon and split at their first colon: url:a:b gives url=a:b. Blanks
  // are kept, x: keeps an empty value, and a part without a colon, such as bold, is dropped.
  for (const Case& c : std::initializer_list<Case>{
           {"color:red;width:10", {"color=red", "width=10"}},
           {" a : b ;c:d;", {" a = b ", "c=d"}},
           {"color:red;bold", {"color=red"}},
           {"url:a:b;x:", {"url=a:b", "x="}},
           {"plain", {}},
           {"", {}},
       }) {
    auto* label = page->Create<TcxWebLabel>();
    producer.SetProperty(*label, "STYLE", true, c.style);
    EXPECT_EQ(Lines(label->StyleAttributes()), c.declarations) << c.style;
    EXPECT_EQ(label->Attributes().Count(), 0) << c.style;
  }
}

// ProdPage's kind of page, kept by its module list between requests as the application keeps
// its pages; its design has no components.
class TProdKeptPage : public TProdPage {
  QS_CLASS(TProdKeptPage)
 public:
  using TProdPage::TProdPage;
};

const TClassInfo& TProdKeptPage::StaticClass() {
  static const TClass<TProdKeptPage> info("TProdKeptPage", "KeptPages", &TProdPage::StaticClass());
  return info;
}

void RegisterKeptPage() {
  // Static, so the bytes handed to RegisterResource by pointer last until the program ends.
  static const std::string design = ObjectTextToBinary(
      "object ProdKeptPage: TProdKeptPage\n  OnAfterRender = PageAfterRender\nend\n");
  static std::once_flag once;
  // The resource is registered once in the process, while the factory is added on every call, that
  // is for each test of the fixture.
  std::call_once(once, [] { RegisterResource("TProdKeptPage", design.data(), design.size()); });
  WebRequestHandler()->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
      TProdKeptPage::StaticClass(),
      std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""), wcaCache));
}

// The template on the first request and on the post-backs of one visitor, then another's.
class TagPageTest : public ProductionTest {
 protected:
  TagPageTest() {
    RegisterKeptPage();
    // Each attribute takes a different way: Caption sets a property, OnClick binds a page method,
    // onmouseover becomes an HTML attribute and style is split into declarations.
    Production().templates["KeptPages.html"] =
        "<loom:form id=\"ProdKeptPage\"><loom:button id=\"Button1\" Caption=\"a, b\" "
        "OnClick=\"OKClick\" onmouseover=\"hint()\" style=\"color:red;width:10\"></loom:form>";
    // Each click adds to the caption it finds, so a lost state or a tag applied again would show
    // as a missing "clicked".
    Production().click = [](TProdPage& page) {
      auto* button = static_cast<TcxWebButton*>(page.FindComponent("Button1"));
      button->SetCaption(button->Caption() + " clicked");
    };
    // Records the caption at the end of each rendering; a page without the button is recorded as
    // (none) rather than followed through a null pointer.
    Production().afterRender = [this](TProdPage& page) {
      auto* button = static_cast<TcxWebButton*>(page.FindComponent("Button1"));
      captions.push_back(button != nullptr ? button->Caption() : "(none)");
    };
  }

  // Sends the state that the previous answer carried in its hidden field, as a browser would, and
  // names Button1 as clicked. The state is encoded because characters such as = have a meaning in
  // a form body.
  ProdAnswer PostBack(const ProdAnswer& previous) {
    return Request("/ProdKeptPage", "__FORMNAME=ProdKeptPage&__FORMSTATE=" +
                                        HTTPEncode(HiddenValue(previous.content, "__FORMSTATE")) +
                                        "&__TARGETNAME=Button1&__ACTIONNAME=CLICK");
  }

  std::vector<std::string> captions;
};

TEST_F(TagPageTest, AButtonMadeByATagLivesInThePageStateAndIsNotResetByItsTag) {
  ProdAnswer first = Request("/ProdKeptPage");
  ASSERT_EQ(first.status, 200) << first.content;
  EXPECT_TRUE(Contains(first.content, "<button name=\"Button1\"")) << first.content;
  EXPECT_EQ(first.content.find("<button name=\"Button1\""),
            first.content.rfind("<button name=\"Button1\""))
      << "placed by its tag, so not written again among the page's other controls";
  EXPECT_TRUE(Contains(first.content, "onmouseover=\"hint()\"")) << first.content;
  EXPECT_TRUE(Contains(first.content, "style=\"color: red; width: 10; ")) << first.content;
  ProdAnswer second = PostBack(first);
  // Built from the second answer, so its state holds one click already and the caption grows to
  // two.
  ProdAnswer third = PostBack(second);
  ASSERT_EQ(third.status, 200) << third.content;
  EXPECT_EQ(captions, (std::vector<std::string>{"a, b", "a, b clicked", "a, b clicked clicked"}));
  EXPECT_TRUE(Contains(third.content, "&nbsp;a, b clicked clicked&nbsp;")) << third.content;
  EXPECT_TRUE(Contains(third.content, "onmouseover=\"hint()\"")) << "kept in the state";
  EXPECT_EQ(third.content.find("onmouseover"), third.content.rfind("onmouseover"))
      << "and not added again";

  captions.clear();
  // Neither request carries a state, though the page object is kept between requests: the caption
  // is back at "a, b" with no trace of the clicks, and both answers equal the first one, hidden
  // state included.
  ProdAnswer stranger = Request("/ProdKeptPage");
  ProdAnswer again = Request("/ProdKeptPage");
  EXPECT_EQ(captions, (std::vector<std::string>{"a, b", "a, b"}))
      << "every visitor's first request gets a new button";
  EXPECT_EQ(stranger.content, first.content);
  EXPECT_EQ(again.content, first.content);
}

}  // namespace
}  // namespace qs::test
