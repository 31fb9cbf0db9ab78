/*
 * Checks the upload page against its design resource without sending a request. The fixture
 * registers only that page, and the tests take a new instance from its factory to compare its
 * written form, its saved state and its bound components with the design. Factory settings and the
 * function that reduces a posted file name to a storable one are tested separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/UploadPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebButton.h"
#include "framework/controls/WebFileUpload.h"
#include "framework/controls/WebLabel.h"
#include "framework/pages/WebModulePageProducer.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::test {
namespace {

class UploadPageDesignTest : public ::testing::Test {
 protected:
  UploadPageDesignTest() {
    InitWeb();
    InitializeControls();
    InitializeUploadPage();
  }
  ~UploadPageDesignTest() override { FinalizeWeb(); }

  // Index 0 is the upload page because the fixture registers no other module. The caller must keep
  // the returned pointer for as long as it uses a reference to the page.
  TComponentPtr<TComponent> MakePage() {
    return WebRequestHandler()->Factories().Items(0)->GetModule();
  }
};

// As when its state is saved, the page's own producer is not part of what is written.
TEST_F(UploadPageDesignTest, AnUnchangedPageWritesBackItsDesign) {
  TComponentPtr<TComponent> module = MakePage();
  auto& page = dynamic_cast<TIt&>(*module);
  TMemoryStream stream;
  page.RemoveComponent(&page.PageProducer());
  TWriter(stream).WriteRootComponent(&page);
  // Put back before the ASSERT below can return, so that the page is released with its producer in
  // place again.
  page.InsertComponent(&page.PageProducer());
  std::string written(stream.View());
  std::optional<std::string_view> design = FindFormResource("TIt");
  ASSERT_TRUE(design.has_value());
  // The comparison is of the binary forms; the conversion to text only makes a failure readable.
  EXPECT_EQ(written, std::string(*design)) << ObjectBinaryToText(written) << "\n---\n"
                                           << ObjectBinaryToText(std::string(*design));
}

TEST_F(UploadPageDesignTest, AnUnchangedPageSavesAnEmptyState) {
  TComponentPtr<TComponent> module = MakePage();
  // The state is empty when nothing differs from the design, so a property that wrongly counts as
  // changed would show here.
  EXPECT_EQ(dynamic_cast<TIt&>(*module).GetFormState(), "");
}

TEST_F(UploadPageDesignTest, TheComponentsAreBoundAsDesigned) {
  TComponentPtr<TComponent> module = MakePage();
  auto& page = dynamic_cast<TIt&>(*module);
  EXPECT_EQ(page.Name(), "It");
  EXPECT_EQ(page.EncodingType(), wetMultipart);
  EXPECT_EQ(page.PositioningType(), cxptFlow);
  EXPECT_EQ(page.Values()->Text(), "test=\"x\"\r\n");
  ASSERT_NE(page.UploadButton, nullptr);
  ASSERT_NE(page.FileUpload, nullptr);
  ASSERT_NE(page.cxWebLabel1, nullptr);
  ASSERT_NE(page.FileUpload2, nullptr);
  ASSERT_NE(page.cxWebLabel2, nullptr);
  EXPECT_EQ(page.UploadButton->Caption(), "Upload File");
  EXPECT_EQ(page.FileUpload2->Name(), "FileUpload2");
  // Hidden in the design, which is why a page without uploads shows no label although the designed
  // captions are not empty.
  EXPECT_FALSE(page.cxWebLabel1->GetVisible());
  EXPECT_EQ(page.cxWebLabel2->Caption(), "Second File Uploaded");
}

TEST_F(UploadPageDesignTest, RegistersOnePublishedCachedPage) {
  const TWebModuleFactoryList& factories = WebRequestHandler()->Factories();
  ASSERT_EQ(factories.Count(), 1);
  TAbstractWebModuleFactory* factory = factories.Items(0);
  EXPECT_EQ(factory->GetComponentClass(), &TIt::StaticClass());
  EXPECT_EQ(factory->GetModuleName(), "It");
  EXPECT_EQ(factory->GetCacheMode(), caCache);
}

TEST(UploadPageNameTest, KeepsOnlyAStorableBareName) {
  struct Case {
    const char* posted;
    const char* stored;
  };
  // Only what follows the last slash counts, and an empty result means the name cannot be stored.
  // So "a/.." gives nothing, as ".." names a directory, while "..." is an ordinary name and is
  // kept.
  for (Case c : {Case{"a.txt", "a.txt"}, Case{"dir/sub/b c.txt", "b c.txt"}, Case{"x/", ""},
                 Case{"", ""}, Case{".", ""}, Case{"a/..", ""}, Case{"...", "..."},
                 Case{"a\tb", ""}, Case{"a\x7f", ""}, Case{"<&>\".txt", "<&>\".txt"}}) {
    EXPECT_EQ(StoredUploadName(c.posted), c.stored) << c.posted;
  }
  // The length is given because a plain literal would stop at the NUL and test just "a".
  EXPECT_EQ(StoredUploadName(std::string("a\0b", 3)), "");
}

}  // namespace
}  // namespace qs::test
