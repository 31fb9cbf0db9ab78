// The platform's page producer: "<#" tag replacement, tag parameters and kinds, the tag-only
// copy, the dispatcher reference and the process-wide script production.
#include "platform/web/PageProducer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/LocateFile.h"

namespace qs {
namespace {

// What one call of the tag handler received. The parameters are kept as comma text because the
// handler gets the list only by reference.
struct SeenTag {
  TTag kind;
  std::string name;
  std::string params;
};

class PageProducerTest : public ::testing::Test {
 protected:
  // Records each tag and answers with its name in brackets, so the output shows where a tag stood
  // and the list shows what was passed. The producer and the list belong to the same fixture,
  // which keeps the captured pointer valid for the handler's life.
  PageProducerTest() {
    producer->SetOnHTMLTag([this](TObject* sender, TTag kind, const std::string& name,
                                  TStrings& params, std::string& text) {
      EXPECT_EQ(sender, producer.get());
      seen.push_back({kind, name, params.CommaText()});
      text = "[" + name + "]";
    });
  }

  TComponentPtr<TBasePageProducer> producer = MakeOwnerless<TBasePageProducer>();
  std::vector<SeenTag> seen;
};

TEST_F(PageProducerTest, TagsAreReplacedByTheHandlersText) {
  EXPECT_EQ(producer->ContentFromString("a<#one>b<#Two x=1 y=\"a b\">c"), "a[one]b[Two]c");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "one");
  EXPECT_EQ(seen[0].params, "");
  EXPECT_EQ(seen[1].name, "Two");
  // The quotes around the value were stripped by the producer. The ones seen here come from
  // CommaText, which quotes the whole item "y=a b" for its blank.
  EXPECT_EQ(seen[1].params, "x=1,\"y=a b\"");
}

TEST_F(PageProducerTest, WithoutAHandlerTagsDisappear) {
  // An empty handler replaces the one set by the fixture.
  producer->SetOnHTMLTag({});
  EXPECT_EQ(producer->ContentFromString("<p><#user name=x></p>"), "<p></p>");
}

TEST_F(PageProducerTest, TheKindComesFromTheTagNameInAnyCase) {
  // The whole name decides: "imagemap" is not taken for "image", and "links" is no "link" but
  // falls to tgCustom.
  producer->ContentFromString("<#link><#IMAGE><#Table><#imagemap><#object><#embed><#links>");
  std::vector<TTag> kinds;
  for (const SeenTag& tag : seen) kinds.push_back(tag.kind);
  EXPECT_EQ(kinds,
            (std::vector<TTag>{tgLink, tgImage, tgTable, tgImageMap, tgObject, tgEmbed, tgCustom}));
}

TEST_F(PageProducerTest, QuotesProtectBlanksAndClosingBracketsAndAreStrippedByDefault) {
  // The bracket inside the quotes does not end the tag; had it done so, the rest of the parameters
  // would appear before the exclamation mark.
  EXPECT_EQ(producer->ContentFromString("<#t a=\"x > y\" b=2>!"), "[t]!");
  EXPECT_EQ(seen.back().params, "\"a=x > y\",b=2");
  producer->SetStripParamQuotes(false);
  producer->ContentFromString("<#t a=\"x y\">");
  // The expected text goes through CommaText as well, so the test need not spell out how quotes
  // within an item are escaped.
  TStringList expected;
  expected.Add("a=\"x y\"");
  EXPECT_EQ(seen.back().params, expected.CommaText());
}

TEST_F(PageProducerTest, AnUnterminatedTagStaysText) {
  // The only bracket after "<#d" lies in a quote, and no other follows, so that tag has no end and
  // its text is kept unchanged. The complete tag before it is still replaced.
  EXPECT_EQ(producer->ContentFromString("a<#b>c<#d e=\"f>\" g"), "a[b]c<#d e=\"f>\" g");
  EXPECT_EQ(producer->ContentFromString("text without tags <# "), "text without tags <# ");
}

TEST_F(PageProducerTest, StreamsAreReadFromTheirPosition) {
  TStringStream stream("skip<#x>rest");
  // Passes over the four characters of "skip", which must then be absent from the output.
  stream.SetPosition(4);
  EXPECT_EQ(producer->ContentFromStream(stream), "[x]rest");
  EXPECT_EQ(producer->Content(), "") << "the base producer has no template of its own";
}

TEST_F(PageProducerTest, TheTagOnlyCopyWritesTagsBackUnlessTheHookTakesThem) {
  TStringStream stream("a<#x p=\"1\">b");
  EXPECT_EQ(producer->ScriptTagContentFromStream(stream), "a<#x p=\"1\">b");
  EXPECT_TRUE(seen.empty()) << "the copy does not raise OnHTMLTag";

  class TScriptTags : public TBasePageProducer {
   public:
    using TBasePageProducer::TBasePageProducer;

   protected:
    // False leaves the tag to be written back as it was; true puts the text in its place.
    bool HandleScriptTag(const std::string& name, TStrings&, std::string& text) override {
      if (name != "mine") return false;
      text = "M";
      return true;
    }
  };
  auto hooked = MakeOwnerless<TScriptTags>();
  TStringStream mixed("<#mine>-<#other>");
  EXPECT_EQ(hooked->ScriptTagContentFromStream(mixed), "M-<#other>");
}

// A component, so that the producer can learn of its end, and a provider of the service. The
// service is a member and goes with the dispatcher, so a pointer to it must not be used
// afterwards.
class TLocatingDispatcher : public TComponent, public IGetLocateFileService {
 public:
  using TComponent::TComponent;
  ILocateFileService* GetLocateFileService() override { return &service; }

  class Service : public ILocateFileService {
   public:
    THandedStream LocateFileStream(TComponent*, const std::string&) override { return {}; }
  } service;
};

TEST_F(PageProducerTest, TheDispatcherIsForgottenWhenItGoes) {
  auto dispatcher = MakeOwnerless<TLocatingDispatcher>();
  EXPECT_EQ(producer->LocateFileService(), nullptr);
  producer->SetAppDispatcher(dispatcher.get());
  EXPECT_EQ(producer->Dispatcher(), dispatcher.get());
  EXPECT_EQ(producer->LocateFileService(), &dispatcher->service);
  // The producer still refers to the dispatcher here. Both getters must give null afterwards
  // rather than the old address.
  dispatcher.reset();
  EXPECT_EQ(producer->Dispatcher(), nullptr);
  EXPECT_EQ(producer->LocateFileService(), nullptr);
}

TEST(ScriptProductionTest, ARunningProductionKeepsTheOneItStartedWith) {
  // The production is shared by the whole process, so this holds only if no earlier test left one
  // set. The test clears its own below.
  EXPECT_EQ(ScriptProduction(), nullptr);
  SetScriptProduction([](const TScriptProductionArgs& args) {
    return args.EngineName + ":" + std::string(args.Text);
  });
  // Shared ownership keeps the function alive after it has been replaced, so a caller that holds
  // it can finish its run.
  std::shared_ptr<const TScriptProduction> held = ScriptProduction();
  ASSERT_NE(held, nullptr);
  // Setting an empty function makes the getter return null, not a pointer to something that cannot
  // be called.
  SetScriptProduction({});
  EXPECT_EQ(ScriptProduction(), nullptr);
  TScriptProductionArgs args;
  args.Text = "x";
  args.EngineName = "JScript";
  EXPECT_EQ((*held)(args), "JScript:x");
}

}  // namespace
}  // namespace qs
