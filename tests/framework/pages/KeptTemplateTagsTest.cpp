// The tags of a template file, read once and kept with the file's text: every page that renders
// the file gets what a fresh read would give, and nothing a request made is kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/pages/TemplateTags.h"
#include "framework/pages/WebModulePageProducer.h"
#include "framework/services/PageTemplate.h"
#include "tests/framework/pages/ProductionFixtures.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// The form and the controls inside it are loom tags, which the page producer has to read before it
// can write any HTML.
constexpr const char* kTemplate =
    "<html>\r\n<loom:form id=\"ProdPage\">\r\n<p><loom:button id=\"OK1\"> "
    "<loom:label id=\"Label1\"></p>\r\n</loom:form>\r\n</html>";

// The two helpers differ only in the stream they hand to the producer. FromFile wraps the shared
// template, on which the tags can be kept, while FromText holds bare text with nowhere to keep
// them and so serves as the fresh read.
class KeptTemplateTagsTest : public ProductionTest {
 protected:
  static std::string FromFile(TProdPage& page, const std::shared_ptr<const TPageTemplate>& file) {
    TPageTemplateStream stream(file);
    return page.PageProducer().ContentFromStream(stream);
  }
  static std::string FromText(TProdPage& page, const std::string& text) {
    TStringStream stream(text);
    return page.PageProducer().ContentFromStream(stream);
  }

  // Googletest builds a new fixture for each test, so each one starts with a file on which no tags
  // are kept yet.
  std::shared_ptr<const TPageTemplate> file = std::make_shared<const TPageTemplate>(kTemplate);
};

TEST_F(KeptTemplateTagsTest, EveryPageGetsFromTheKeptTagsWhatAFreshReadGives) {
  auto first = MakeOwnerless<TProdPage>();
  auto second = MakeOwnerless<TProdPage>();
  const std::string expected = FromText(*first, kTemplate);
  // Without this check, two renders that both left the tags unread would still compare equal.
  ASSERT_NE(expected.find("name=\"OK1\""), std::string::npos) << expected;

  EXPECT_EQ(file->Kept<TcxTemplateTags>(), nullptr);
  EXPECT_EQ(FromFile(*first, file), expected);
  // The address is remembered so that the last check can tell the same object from an equal one
  // read again.
  const TcxTemplateTags* kept = file->Kept<TcxTemplateTags>();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(FromFile(*second, file), expected);
  EXPECT_EQ(FromFile(*first, file), expected);
  EXPECT_EQ(file->Kept<TcxTemplateTags>(), kept) << "read once";
}

// The loom tags here come from the handler's text and not from the file, so keeping them would tie
// the file to one request.
TEST_F(KeptTemplateTagsTest, TextThatTagHandlersMadeIsReadAnewAndNeverKept) {
  auto page = MakeOwnerless<TProdPage>();
  std::string replacement = "<loom:form id=\"ProdPage\"><loom:label id=\"Label1\"></loom:form>";
  page->SetOnHTMLTag([&](TObject*, TTag, const std::string&, TStrings&, std::string& text) {
    text = replacement;
  });
  const auto tagged = std::make_shared<const TPageTemplate>("<body><#visitor></body>");
  const std::string withLabel = FromFile(*page, tagged);
  EXPECT_NE(withLabel.find("Label1"), std::string::npos) << withLabel;
  // The handler holds replacement by reference, so the second render of the same file gets this
  // text and must show no trace of the label.
  replacement = "plain";
  EXPECT_EQ(FromFile(*page, tagged), "<body>plain</body>");
  EXPECT_EQ(tagged->Kept<TcxTemplateTags>(), nullptr);
}

TEST_F(KeptTemplateTagsTest, AMalformedTemplateIsNotKeptAndFailsEveryTime) {
  auto page = MakeOwnerless<TProdPage>();
  const auto broken = std::make_shared<const TPageTemplate>("<p><loom:button id</p>");
  // The second round matters: tags kept half read by the first failure could let it pass without
  // the exception.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ErrorMessageOf<EcxWebHTMLParserException>([&] { FromFile(*page, broken); }),
              "Invalid property name");
  EXPECT_EQ(broken->Kept<TcxTemplateTags>(), nullptr);
}

TEST_F(KeptTemplateTagsTest, PagesOnManyThreadsShareTheKeptTags) {
  const std::string expected = FromText(*MakeOwnerless<TProdPage>(), kTemplate);
  std::vector<std::string> pages(8);
  std::vector<std::thread> threads;
  // The vector has its full size before any thread starts, so each reference stays valid and each
  // thread writes only its own string.
  for (std::string& result : pages)
    threads.emplace_back([this, &result] {
      auto page = MakeOwnerless<TProdPage>();
      // The file has not been rendered before, so the threads may also meet in its first read.
      for (int i = 0; i < 20; ++i) result = FromFile(*page, file);
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : pages) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace qs::test
