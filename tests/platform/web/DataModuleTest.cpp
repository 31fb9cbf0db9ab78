/*
 * Follows a data module from the reading of its form design to its destruction, including writing
 * the design back out and exceptions thrown by its create and destroy handlers. The handlers sit
 * in one base class and report through static counters and flags, because they run while a module
 * is being made or destroyed. Two subclasses inherit them and differ in the design found for their
 * class. The fixture has to provide the forms and the web classes before a module is made, and it
 * resets the statics, which outlive each test.
 */
#include "platform/rtl/DataModule.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebInit.h"
#include "tests/platform/web/WebFixtures.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

// The handlers the designs bind to, and a step after the base's construction work.
class TOrdersBase : public TDataModule {
  QS_CLASS(TOrdersBase)
 public:
  using TDataModule::TDataModule;

  // Notes whether CreateModule had already finished when the handler ran, which is how the tests
  // tell the two creation orders apart. The count goes up before the throw, so a failing call is
  // counted too.
  void OrdersCreate(TObject* sender) {
    EXPECT_EQ(sender, this);
    createSawBaseDone = baseDone;
    ++created;
    if (failCreate) throw EInvalidOperation("create failed");
  }
  // Counts before it throws, so a failing call still shows in `destroyed`.
  void OrdersDestroy(TObject*) {
    ++destroyed;
    EXPECT_NE(FindComponent("Dispatcher"), nullptr);  // before the components go
    if (failDestroy) throw EInvalidOperation("destroy failed");
  }
  // The content names the action that ran, so a test can see from the response which handler the
  // dispatcher chose.
  void HomeAction(TObject*, TWebRequest*, TWebResponse* response, bool&) {
    response->SetContent("home");
  }
  void SaveAction(TObject*, TWebRequest*, TWebResponse* response, bool&) {
    response->SetContent("saved");
  }

  // Static because OnCreate runs inside MakeOwnerless, before a test holds an object whose flags
  // it could set, and because the counts are read after a module is gone.
  static inline bool failCreate = false;
  static inline bool failDestroy = false;
  static inline bool swallowCreate = false;
  static inline int created = 0;
  static inline int destroyed = 0;
  bool baseDone = false;
  bool createSawBaseDone = false;

 protected:
  // The flag is set only once the base's work has returned. A handler called from within that work
  // still sees false, and an exception from it leaves the flag false.
  void CreateModule() override {
    TDataModule::CreateModule();
    baseDone = true;
  }
  // The base is asked first, so its own handling takes place even when swallowCreate is set. A
  // result of true keeps the exception from reaching the code that makes the module.
  bool HandleCreateException(const std::exception_ptr& error) override {
    return TDataModule::HandleCreateException(error) || swallowCreate;
  }
};

// Has nothing of its own but its class name, which leads to a design with OldCreateOrder set.
class TOldOrders : public TOrdersBase {
  QS_CLASS(TOldOrders)
 public:
  using TOrdersBase::TOrdersBase;
};

// The counterpart whose design leaves OldCreateOrder false, so OnCreate waits for the end of
// construction.
class TNewOrders : public TOrdersBase {
  QS_CLASS(TNewOrders)
 public:
  using TOrdersBase::TOrdersBase;
};

// Has a class name for which no form resource exists, so making one must fail.
class TUndesigned : public TDataModule {
  QS_CLASS(TUndesigned)
 public:
  using TDataModule::TDataModule;
};

// The handlers are registered by name because a design stores only the text, such as OrdersCreate,
// and the name must lead to a member function when the design is read.
const TClassInfo& TOrdersBase::StaticClass() {
  static const TClass<TOrdersBase> info("TOrdersBase", "Orders", &TDataModule::StaticClass(),
                                        [](TPropertyTable<TOrdersBase>& p) {
                                          p.Method("OrdersCreate", &TOrdersBase::OrdersCreate);
                                          p.Method("OrdersDestroy", &TOrdersBase::OrdersDestroy);
                                          p.Method("HomeAction", &TOrdersBase::HomeAction);
                                          p.Method("SaveAction", &TOrdersBase::SaveAction);
                                        });
  return info;
}

// Registers no methods; the handler names in its design are found through the parent info passed
// here.
const TClassInfo& TOldOrders::StaticClass() {
  static const TClass<TOldOrders> info("TOldOrders", "Orders", &TOrdersBase::StaticClass());
  return info;
}

const TClassInfo& TNewOrders::StaticClass() {
  static const TClass<TNewOrders> info("TNewOrders", "Orders", &TOrdersBase::StaticClass());
  return info;
}

const TClassInfo& TUndesigned::StaticClass() {
  static const TClass<TUndesigned> info("TUndesigned", "Orders", &TDataModule::StaticClass());
  return info;
}

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWebTestForms();
    InitWeb();  // registers TWebDispatcher for the design
    TOrdersBase::failCreate = TOrdersBase::failDestroy = TOrdersBase::swallowCreate = false;
    TOrdersBase::created = TOrdersBase::destroyed = 0;
  }
  // The handlers the tests install capture local variables by reference. Those are gone by now, so
  // the handler must be removed before anything else can call it.
  void TearDown() override {
    SetApplicationExceptionHandler(nullptr);
    FinalizeWeb();
  }
};

TEST_F(DataModuleTest, ReadsItsDesignFromTheFormResourceOfItsClass) {
  auto orders = MakeOwnerless<TOldOrders>();
  EXPECT_EQ(orders->Name(), "OldOrders");
  EXPECT_TRUE(orders->OldCreateOrder());
  EXPECT_FALSE(orders->InState(csLoading));
  // The position is packed into one number, top in the high 16 bits and left in the low ones: 60 *
  // 65536 + 50 = 3932210.
  EXPECT_EQ(orders->DesignInfo(), (60 << 16) | 50);
  EXPECT_EQ(orders->DesignHeight(), 350);
  EXPECT_EQ(orders->DesignHorizontalOffset(), 275);
  EXPECT_EQ(orders->DesignVerticalOffset(), 173);
  EXPECT_EQ(orders->DesignWidth(), 400);
  EXPECT_EQ(orders->OnDestroy().Name(), "OrdersDestroy");

  auto* dispatcher = dynamic_cast<TWebDispatcher*>(orders->FindComponent("Dispatcher"));
  // The cast gives null for a missing component or one of another type, and the assertion ends the
  // test before the pointer is used.
  ASSERT_NE(dispatcher, nullptr);
  ASSERT_EQ(dispatcher->Actions()->Count(), 2);
  EXPECT_EQ(dispatcher->Actions()->DefaultItem(), dispatcher->Actions()->Items(0));
  EXPECT_EQ(dispatcher->Actions()->Items(1)->MethodType(), mtPost);

  TTestWebRequest request;
  request.SetMethod("POST");
  request.SetPathInfo("/save/7");
  TTestWebResponse response(request);
  EXPECT_TRUE(dispatcher->HandleRequest(request, response));
  EXPECT_EQ(response.Content(), "saved");
  // The path is still /save/7, but the second action takes only POST, so the request falls to the
  // default action, item 0.
  request.SetMethod("GET");
  EXPECT_TRUE(dispatcher->HandleRequest(request, response));
  EXPECT_EQ(response.Content(), "home");
}

TEST_F(DataModuleTest, TheDefinedPropertiesAreWrittenAfterLeftAndTop) {
  auto orders = MakeOwnerless<TOldOrders>();
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(orders.get());
  std::string text = ObjectBinaryToText(stream.View());
  // Searching for one unbroken block checks the order of the properties as well as their values.
  EXPECT_NE(text.find("  OldCreateOrder = True\n  OnCreate = OrdersCreate\n"
                      "  OnDestroy = OrdersDestroy\n  Left = 50\n  Top = 60\n  Height = 350\n"
                      "  HorizontalOffset = 275\n  VerticalOffset = 173\n  Width = 400\n"),
            std::string::npos)
      << text;
  // Here the whole text is compared, so a line for a left, top or offset property would fail the
  // test.
  auto catalog = MakeOwnerless<TCatalog>();
  TMemoryStream catalogStream;
  TWriter(catalogStream).WriteRootComponent(catalog.get());
  EXPECT_EQ(
      ObjectBinaryToText(catalogStream.View()),
      "object Catalog: TCatalog\n  OldCreateOrder = True\n  Height = 200\n  Width = 300\nend\n");
}

TEST_F(DataModuleTest, OldCreateOrderDecidesWhenOnCreateRuns) {
  auto oldOrder = MakeOwnerless<TOldOrders>();
  EXPECT_FALSE(oldOrder->createSawBaseDone);  // right after the design was read
  auto newOrder = MakeOwnerless<TNewOrders>();
  EXPECT_FALSE(newOrder->OldCreateOrder());
  EXPECT_TRUE(newOrder->createSawBaseDone);  // after the whole construction
  EXPECT_EQ(TOrdersBase::created, 2);
}

TEST_F(DataModuleTest, AClassWithoutFormResourceCannotBeCreated) {
  EXPECT_EQ(ErrorMessageOf<EResNotFound>([] { MakeOwnerless<TUndesigned>(); }),
            "Resource TUndesigned not found");
  auto bare = MakeOwnerless<TDataModule>();  // the bare class has no design to read
  EXPECT_EQ(bare->ComponentCount(), 0);
}

// Run first without a handler and then with one: the exception reaches the caller both times, so
// handling it does not swallow it. The two classes also cover both creation orders.
TEST_F(DataModuleTest, AnOnCreateExceptionGoesToTheApplicationHandlerAndPropagates) {
  TOrdersBase::failCreate = true;
  EXPECT_EQ(ErrorMessageOf<EInvalidOperation>([] { MakeOwnerless<TOldOrders>(); }),
            "create failed");
  std::vector<std::string> handled;
  SetApplicationExceptionHandler([&](TObject* sender, const std::exception_ptr& error) {
    // An exception_ptr cannot be inspected directly, so it is rethrown to reach the message.
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      handled.push_back(sender->ClassName() + ": " + e.Message());
    }
  });
  EXPECT_TRUE(HasApplicationExceptionHandler());
  EXPECT_THROW(MakeOwnerless<TNewOrders>(), EInvalidOperation);
  EXPECT_EQ(handled, std::vector<std::string>{"TNewOrders: create failed"});
  EXPECT_EQ(TOrdersBase::destroyed, 0);  // a module that was never made is not destroyed
}

TEST_F(DataModuleTest, ASubclassMayKeepAnOnCreateExceptionFromPropagating) {
  TOrdersBase::failCreate = true;
  TOrdersBase::swallowCreate = true;
  auto orders = MakeOwnerless<TOldOrders>();
  EXPECT_EQ(TOrdersBase::created, 1);
}

TEST_F(DataModuleTest, OnDestroyRunsOnceBeforeTheComponentsGoAndNeverThrows) {
  auto orders = MakeOwnerless<TOldOrders>();
  orders.reset();
  EXPECT_EQ(TOrdersBase::destroyed, 1);
  // Set only after the first module is gone. `destroyed` is not reset between the two, so it ends
  // at 2, while the handler sees just the second one's exception.
  TOrdersBase::failDestroy = true;
  int handled = 0;
  SetApplicationExceptionHandler([&](TObject*, const std::exception_ptr&) { ++handled; });
  orders = MakeOwnerless<TOldOrders>();
  EXPECT_NO_THROW(orders.reset());
  EXPECT_EQ(TOrdersBase::destroyed, 2);
  EXPECT_EQ(handled, 1);
  SetApplicationExceptionHandler(nullptr);
  EXPECT_FALSE(HasApplicationExceptionHandler());
  // With no handler installed the call reports false, here even for a null sender and an empty
  // exception pointer.
  EXPECT_FALSE(ApplicationHandleException(nullptr, std::exception_ptr()));
}

}  // namespace
}  // namespace qs::test
