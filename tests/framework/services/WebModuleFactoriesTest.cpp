/*
 * Checks how module factories describe a module class to the platform: its name, when it is
 * created, whether it is cached and which page it belongs to. A page factory takes over a page
 * info object, and attaching it completes the file and page names from the class information. Data
 * and home factories differ in whether they count as the application module, and a factory list
 * accepts one such module.
 */
#include "framework/services/WebModuleFactories.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebExceptions.h"
#include "platform/web/WebModuleFactory.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// A module class declared in unit UploadPage, as the application's page is.
class TIt : public TComponent {
  QS_CLASS(TIt)
 public:
  using TComponent::TComponent;
};

const TClassInfo& TIt::StaticClass() {
  // Class information is compared by address in these tests, so there must be a single object,
  // built at the first call. The names given here supply It for the page and UploadPage for the
  // file.
  static const TClass<TIt> info("TIt", "UploadPage", &TComponent::StaticClass());
  return info;
}

std::unique_ptr<TcxWebPageInfo> Info(std::string fileName, std::string pageName = {}) {
  return std::make_unique<TcxWebPageInfo>(std::move(fileName), std::move(pageName), "Title",
                                          "Description", true, false, "all");
}

TEST(TcxWebPageInfo, AttachmentDerivesPageNameAndPutsTheUnitInPlaceOfTheStar) {
  struct Case {
    const char* fileName;
    const char* pageName;
    const char* expectedFile;
    const char* expectedPage;
  };
  // An empty page name becomes the class name without its leading T, while a given one is kept.
  // Just the first star of the file name is replaced, so *_*.htm becomes UploadPage_*.htm, and a
  // star in the directory part stays.
  for (const Case& c : std::initializer_list<Case>{
           {"*.html", "", "UploadPage.html", "It"},
           {"templates\\*_*.htm", "Upload", "templates\\UploadPage_*.htm", "Upload"},
           {"c:\\x*y\\page.html", "", "c:\\x*y\\page.html", "It"},
           {"fixed.html", "", "fixed.html", "It"},
           {"", "", "", "It"},
       }) {
    TcxWebPageModuleFactory factory(TIt::StaticClass(), Info(c.fileName, c.pageName), wcaCache);
    TAbstractWebPageInfo* info = factory.GetWebPageInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Factory(), &factory);
    EXPECT_EQ(info->GetPageFile(), c.expectedFile) << c.fileName;
    EXPECT_EQ(info->GetPageName(), c.expectedPage) << c.fileName;
  }
}

TEST(TcxWebPageInfo, AnswersItsFieldsAndLinksToThePageOutsideARequest) {
  // This info is never attached to a factory and no request is running, so the link is the bare
  // page name.
  TcxWebPageInfo info("*.html", "Upload", "Title", "Description", false, true, "staff");
  EXPECT_EQ(info.GetPageTitle(), "Title");
  EXPECT_EQ(info.GetPageDescription(), "Description");
  EXPECT_FALSE(info.GetIsPublished());
  EXPECT_TRUE(info.GetIsLoginRequired());
  EXPECT_EQ(info.GetViewAccess(), "staff");
  EXPECT_EQ(info.GetPageHREF(), "Upload");
}

TEST(TcxWebModuleFactories, AnswerThePlatformsQuestions) {
  TcxWebPageModuleFactory page(TIt::StaticClass(), Info("*.html"), wcaDestroy);
  EXPECT_EQ(page.GetModuleName(), "It");
  EXPECT_FALSE(page.GetIsAppModule());
  EXPECT_EQ(page.GetCreateMode(), crOnDemand);
  EXPECT_EQ(page.GetCacheMode(), caDestroy);
  // Overrides the cache mode passed to the constructor: destroy becomes cache from here on.
  page.PreventDestruction();
  EXPECT_EQ(page.GetCacheMode(), caCache);
  EXPECT_EQ(page.GetComponentClass(), &TIt::StaticClass());
  TComponentPtr<TComponent> module = page.GetModule();
  EXPECT_EQ(&module->ClassType(), &TIt::StaticClass());
  EXPECT_EQ(module->Owner(), nullptr);

  TcxWebDataModuleFactory data(TIt::StaticClass(), wcmAlways, wcaCache);
  EXPECT_FALSE(data.GetIsAppModule());
  EXPECT_EQ(data.GetCreateMode(), crAlways);
  EXPECT_EQ(data.GetWebPageInfo(), nullptr);

  // The home factory takes no create mode, since an application module is always created at once.
  TcxWebHomeDataModuleFactory home(TIt::StaticClass(), wcaDestroy);
  EXPECT_TRUE(home.GetIsAppModule());
  EXPECT_EQ(home.GetCreateMode(), crAlways);
  EXPECT_EQ(home.GetCacheMode(), caDestroy);
}

TEST(TcxWebModuleFactories, AnApplicationModuleMadeOnDemandFailsItsAssertion) {
  class TOnDemandApp : public TcxWebDataModuleFactory {
   public:
    TOnDemandApp() : TcxWebDataModuleFactory(TIt::StaticClass(), wcmOnDemand, wcaCache) {}
    // The override makes an on-demand factory claim to be the application module, a pair that the
    // constructor accepts and GetCreateMode rejects.
    bool GetIsAppModule() override { return true; }
  } factory;
  EXPECT_EQ(test::ErrorMessageOf<EAssertionFailed>([&] { factory.GetCreateMode(); }),
            "Invalid createmode");
}

TEST(TcxWebModuleFactories, ASecondHomeModuleFactoryIsRefused) {
  TWebModuleFactoryList factories;
  factories.Add(std::make_unique<TcxWebHomeDataModuleFactory>(TIt::StaticClass(), wcaCache));
  // Same module class as the home factory, yet accepted: what may not occur twice is the
  // application module, not the class.
  factories.Add(
      std::make_unique<TcxWebPageModuleFactory>(TIt::StaticClass(), Info("*.html"), wcaCache));
  EXPECT_EQ(
      test::ErrorMessageOf<EWebBrokerException>([&] {
        factories.Add(std::make_unique<TcxWebHomeDataModuleFactory>(TIt::StaticClass(), wcaCache));
      }),
      "Web App Module Factory already registered.");
  // The refused factory was not added, so the list still holds the home and the page factory.
  EXPECT_EQ(factories.Count(), 2);
}

}  // namespace
}  // namespace qs
