/*
 * Checks how the home module is registered and built from its design. The request handler is
 * shared by the whole process, so each test pairs InitWeb with FinalizeWeb and leaves none behind
 * for the next.
 */
#include "app/HomeDM.h"

#include <gtest/gtest.h>

#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::test {
namespace {

TEST(HomeDMTest, RegistersTheCachedHomeModuleFactory) {
  InitWeb();
  InitializeHomeDM();
  const TWebModuleFactoryList& factories = WebRequestHandler()->Factories();
  ASSERT_EQ(factories.Count(), 1);
  TAbstractWebModuleFactory* factory = factories.AppModuleFactory();
  ASSERT_EQ(factory, factories.Items(0));
  EXPECT_EQ(factory->GetComponentClass(), &TcxWebHomeDataModule2::StaticClass());
  EXPECT_EQ(factory->GetModuleName(), "cxWebHomeDataModule2");
  EXPECT_EQ(factory->GetCreateMode(), crAlways);
  EXPECT_EQ(factory->GetCacheMode(), caCache);
  FinalizeWeb();
}

TEST(HomeDMTest, TheModuleIsMadeFromItsDesign) {
  InitWeb();
  InitializeHomeDM();
  TComponentPtr<TComponent> module = WebRequestHandler()->Factories().Items(0)->GetModule();
  auto* home = dynamic_cast<TcxWebHomeDataModule2*>(module.get());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Name(), "cxWebHomeDataModule2");
  EXPECT_TRUE(home->OldCreateOrder());
  // Two numbers packed in one: 82 in the high 16 bits and 203 in the low, 5374155 in all.
  EXPECT_EQ(home->DesignInfo(), (82 << 16) | 203);
  EXPECT_EQ(home->DesignWidth(), 400);
  EXPECT_EQ(home->DesignHeight(), 350);
  EXPECT_EQ(home->ComponentCount(), 0);
  EXPECT_EQ(home->DefaultPage(), "");
  EXPECT_TRUE(home->UseCookie());
  // Frees the module while the handler whose factory made it still exists.
  module.reset();
  FinalizeWeb();
}

TEST(HomeDMTest, RegistersNothingWithoutARequestHandler) {
  ASSERT_EQ(WebRequestHandler(), nullptr);
  InitializeHomeDM();
  // The handler is created only now, which shows that the earlier registration was dropped and not
  // kept for later.
  InitWeb();
  EXPECT_EQ(WebRequestHandler()->Factories().Count(), 0);
  FinalizeWeb();
}

}  // namespace
}  // namespace qs::test
