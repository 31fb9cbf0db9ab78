// The home and data modules outside a request: design, published settings, dispatch actions.
#include <gtest/gtest.h>

#include "framework/pages/WebDataModule.h"
#include "framework/pages/WebHomeDataModule.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/web/WebDispatcher.h"
#include "tests/framework/pages/PagesFixtures.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

using HomeDataModuleTest = WebAppTest;

TEST_F(HomeDataModuleTest, PublishedSettingsHaveTheirDefaultsAndLiveInTheServices) {
  auto home = MakeOwnerless<TcxWebHomeDataModule>();
  const TClassInfo& cls = home->ClassType();
  // Defaults are read from the class's property table here and from a fresh instance below, so a
  // table that disagrees with the real starting values shows up.
  EXPECT_EQ(cls.FindProperty("DefaultTimeout")->Default, 20);
  EXPECT_EQ(cls.FindProperty("MaxSessions")->Default, -1);
  EXPECT_EQ(cls.FindProperty("UseCookie")->Default, 1);
  EXPECT_EQ(home->DefaultTimeout(), 20);
  EXPECT_TRUE(home->UseCookie());
  EXPECT_EQ(home->MaxSessions(), -1);

  // The values are set by property name and as text, then read back from the page dispatch service
  // and the session list, so "5" has to arrive there as the number 5.
  SetPropText(home.get(), "DefaultPage", "Start");
  SetPropText(home.get(), "MaxSessions", "5");
  EXPECT_EQ(home->AppServices().PageDispatchService().DefaultPage(), "Start");
  EXPECT_EQ(WebSessions().MaxSessions(), 5);
  EXPECT_EQ(home->GetWebAppServices(), &home->AppServices());
}

TEST_F(HomeDataModuleTest, AnInsertedDispatcherBecomesTheDispatchActionsUntilItGoes) {
  auto home = MakeOwnerless<TcxWebHomeDataModule>();
  auto* first = home->Create<TWebDispatcher>("First");
  auto* second = home->Create<TWebDispatcher>("Second");
  EXPECT_EQ(home->DispatchActions(), first);
  home->SetDispatchActions(second);
  // first stopped being the dispatch actions one line earlier, so freeing it must not clear the
  // reference to second.
  first->Free();
  EXPECT_EQ(home->DispatchActions(), second);
  second->Free();
  EXPECT_EQ(home->DispatchActions(), nullptr);
  // release() ends the smart pointer's hold, so that InsertComponent can make the module the owner
  // of a dispatcher created elsewhere.
  TWebDispatcher* moved = MakeOwnerless<TWebDispatcher>().release();
  home->InsertComponent(moved);
  EXPECT_EQ(home->DispatchActions(), moved);
  TComponent* other = home->Create<TComponent>("Other");
  EXPECT_EQ(ErrorMessageOf<EConvertError>([&] { home->SetDispatchActions(other); }),
            "Invalid property value");
}

TEST_F(HomeDataModuleTest, FreeDropsTheCreatorsReferenceAndTheLastReleaseDestroys) {
  int destroyed = 0;
  // A raw pointer is used because the test counts the references itself: 1 after construction, 2
  // after AddRef, 1 after Free and 0 after Release, which destroys.
  auto* home = TComponent::Construct<TcxWebHomeDataModule>(nullptr);
  home->SetOnDestroy([&](TObject*) { ++destroyed; });
  home->AddRef();  // an interface holder
  EXPECT_EQ(home->RefCount(), 2);
  home->Free();  // the module list lets go
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(home->RefCount(), 1);
  EXPECT_EQ(home->GetWebAppServices(), &home->AppServices()) << "still whole";
  home->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(HomeDataModuleTest, OnlyDerivedModulesReadADesign) {
  EXPECT_NO_THROW(MakeOwnerless<TcxWebDataModule>());
  EXPECT_NO_THROW(MakeOwnerless<TcxWebHomeDataModule>());
  // HomeTest and 30 can only come from the design, as the class default for the timeout is 20.
  // TTestPage is derived too but has no design under its own name, so constructing it throws.
  auto design = MakeOwnerless<THomeTest>();
  EXPECT_EQ(design->Name(), "HomeTest");
  EXPECT_EQ(design->DefaultTimeout(), 30);
  EXPECT_EQ(design->DispatchActions(), design->FindComponent("Dispatcher"));
  EXPECT_EQ(ErrorMessageOf<EResNotFound>([] { MakeOwnerless<TTestPage>(); }),
            "Resource TTestPage not found");
}

}  // namespace
}  // namespace qs::test
