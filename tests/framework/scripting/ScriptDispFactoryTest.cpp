// The factories: which wrapper class serves an object, one wrapper per object and thread, and
// wrappers that fail cleanly once their thread's run ended or their objects went.
#include <gtest/gtest.h>

#include <thread>

#include "framework/controls/WebButton.h"
#include "framework/pages/WebPageModule.h"
#include "framework/scripting/Messages.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"
#include "tests/framework/scripting/ScriptTestSupport.h"

namespace qs::test {
namespace {

using ScriptDispFactoryTest = ScriptObjectModelTest;

bool Knows(IDispatch& object, const char* name) {
  DISPID id = 0;
  return object.GetIDsOfNames(name, id) == S_OK;
}

TEST_F(ScriptDispFactoryTest, TheWrapperClassServingTheMostDerivedClassWins) {
  TStringList lines;
  TComponentPtr<TcxWebButton> button = MakeOwnerless<TcxWebButton>();
  TComponentPtr<TcxWebPageModule> page = MakeOwnerless<TcxWebPageModule>();
  TCollection collection(TCollectionItem::StaticClass());
  struct Case {
    TObject* object;
    const char* has;
    const char* hasNot;
  };
  const Case cases[] = {
      {&lines, "Values", "ComponentCount"},
      {button.get(), "ComponentCount", "IsFirstRequest"},
      {page.get(), "IsFirstRequest", "Insert"},
      {&collection, "Insert", "Values"},
      {collection.Add(), "DisplayName", "Insert"},
  };
  for (const Case& c : cases) {
    DispatchPtr wrapper = ScriptDispFactory().Wrap(c.object);
    ASSERT_TRUE(wrapper) << c.object->ClassName();
    EXPECT_TRUE(Knows(*wrapper, c.has)) << c.object->ClassName();
    EXPECT_TRUE(Knows(*wrapper, "NamePath")) << c.object->ClassName();
    EXPECT_FALSE(Knows(*wrapper, c.hasNot)) << c.object->ClassName();
  }
}

TEST_F(ScriptDispFactoryTest, AnObjectHasOneWrapperPerThreadAndAWrapperIsItsOwn) {
  TStringList lines;
  EXPECT_FALSE(ScriptDispFactory().Wrap(nullptr));
  DispatchPtr first = ScriptDispFactory().Wrap(&lines);
  EXPECT_EQ(ScriptDispFactory().Wrap(&lines), first);
  auto* wrapper = dynamic_cast<TcxScriptDispImpl*>(first.Get());
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(ScriptDispFactory().Wrap(wrapper), first);
  EXPECT_EQ(wrapper->Wrapped(), &lines);
}

TEST_F(ScriptDispFactoryTest, AReleasedThreadsWrappersFailCleanlyAndTheNextRunWrapsAnew) {
  auto lines = std::make_unique<TStringList>();
  lines->Add("a=1");
  DispatchPtr held = ScriptDispFactory().Wrap(lines.get());  // what an engine would keep
  ReleaseScriptDispThread();
  lines.reset();
  TInvokeResult r = InvokeName(*held, "Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  EXPECT_EQ(r.Error.Description, msg::scripting::kScriptObjectReleased);
  EXPECT_EQ(InvokeId(*held, DISPID_NEWENUM, DISPATCH_METHOD).Code, DISP_E_EXCEPTION);

  TStringList next;
  DispatchPtr fresh = ScriptDispFactory().Wrap(&next);
  EXPECT_NE(fresh, held);
  EXPECT_EQ(Get(*fresh, "Count").IntegerPart(), 0);
}

TEST_F(ScriptDispFactoryTest, TheWrappersOfARemovedComponentFailCleanly) {
  TComponentPtr<TcxWebPageModule> page = MakeOwnerless<TcxWebPageModule>();
  const int64_t helpers = page->ComponentCount();  // the page's own producer
  auto* button = page->Create<TcxWebButton>("Button1");
  DispatchPtr pageDisp = ScriptDispFactory().Wrap(page.get());
  DispatchPtr buttonDisp = GetObject(*pageDisp, "FindComponent", {"button1"});
  DispatchPtr events = GetObject(*buttonDisp, "CustomEvents");  // belongs to the button
  Put(*buttonDisp, "Caption", "Send");
  EXPECT_EQ(button->Caption(), "Send");

  button->Free();
  for (IDispatch* gone : {buttonDisp.Get(), events.Get()}) {
    TInvokeResult r = InvokeName(*gone, "NamePath", DISPATCH_PROPERTYGET);
    EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(r.Error.Description, msg::scripting::kScriptObjectReleased);
  }
  EXPECT_EQ(Get(*pageDisp, "ComponentCount").IntegerPart(), helpers);
  // A new component at the same place gets a wrapper of its own.
  auto* again = page->Create<TcxWebButton>("Button1");
  DispatchPtr againDisp = GetObject(*pageDisp, "FindComponent", {"Button1"});
  EXPECT_NE(againDisp, buttonDisp);
  EXPECT_EQ(dynamic_cast<TcxScriptDispImpl*>(againDisp.Get())->Wrapped(), again);
}

TEST_F(ScriptDispFactoryTest, ItemsACollectionFreesTakeTheirWrappersWithThem) {
  TCollection collection(TCollectionItem::StaticClass());
  collection.Add();
  collection.Add();
  DispatchPtr items = ScriptDispFactory().Wrap(&collection);
  DispatchPtr first = GetObject(*items, "Items", {0});
  DispatchPtr second = GetObject(*items, "Items", {1});
  Get(*items, "Delete", {0});
  EXPECT_EQ(InvokeName(*first, "ID", DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(Get(*second, "Index").IntegerPart(), 0);
  Get(*items, "Clear");
  EXPECT_EQ(InvokeName(*second, "ID", DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(InvokeName(*items, "Delete", DISPATCH_METHOD, {0}).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(Get(*items, "Count").IntegerPart(), 0);
}

TEST_F(ScriptDispFactoryTest, ItemsTheirCollectionFreesUnseenFailAndNewItemsGetNewWrappers) {
  TCollection collection(TCollectionItem::StaticClass());
  TCollection source(TCollectionItem::StaticClass());
  collection.Add();
  source.Add();
  DispatchPtr items = ScriptDispFactory().Wrap(&collection);
  DispatchPtr old = GetObject(*items, "Items", {0});
  // An Assign of the whole collection (a script's put of a collection property) does this.
  collection.Clear();
  collection.Add();
  EXPECT_EQ(InvokeName(*old, "Index", DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
  // Whatever address the new item took, its wrapper is a live one.
  DispatchPtr fresh = GetObject(*items, "Items", {0});
  EXPECT_NE(fresh, old);
  EXPECT_EQ(Get(*fresh, "Index").IntegerPart(), 0);
  // A script may not move an item into another collection (of another item class, maybe).
  OleVariant other(ScriptDispFactory().Wrap(&source));
  EXPECT_EQ(InvokeName(*fresh, "Collection", DISPATCH_PROPERTYPUT, {other}).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(collection.Count(), 1);
}

// A component marked as being destroyed that goes on living would no longer clear its owner's
// fields when it leaves, on a page kept for the next visitor too.
TEST_F(ScriptDispFactoryTest, AScriptCannotMarkAComponentAsBeingDestroyed) {
  auto component = MakeOwnerless<TComponent>();
  DispatchPtr wrapped = ScriptDispFactory().Wrap(component.get());
  for (const char* member : {"Destroying", "BeforeDestruction_"}) {
    EXPECT_EQ(InvokeName(*wrapped, member, DISPATCH_METHOD).Code, DISP_E_EXCEPTION) << member;
    EXPECT_FALSE(component->InState(csDestroying)) << member;
  }
}

TEST_F(ScriptDispFactoryTest, EachThreadHasAFactoryOfItsOwn) {
  TStringList lines;
  DispatchPtr here = ScriptDispFactory().Wrap(&lines);
  DispatchPtr there;
  TcxScriptDispFactory* otherFactory = nullptr;
  std::thread other([&] {
    otherFactory = &ScriptDispFactory();
    there = ScriptDispFactory().Wrap(&lines);
    ReleaseScriptDispThread();
  });
  other.join();
  EXPECT_NE(otherFactory, &ScriptDispFactory());
  ASSERT_TRUE(there);
  EXPECT_NE(there, here);
  // The other thread's release detached its wrappers only.
  EXPECT_EQ(InvokeName(*there, "Count", DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(Get(*here, "Count").IntegerPart(), 0);
}

}  // namespace
}  // namespace qs::test
