// TcxWebComponentsPersistent: which components keep their state, and its excepted list.
#include <gtest/gtest.h>

#include "framework/pages/ComponentsPersistent.h"
#include "tests/framework/pages/StateTestModule.h"

namespace qs::test {
namespace {

// Uses two pages from the same design. Their components have equal names, so a test can tell
// whether a component is recognised by its owner or just by its name.
class StatePersistentSettingTest : public StateTest {
 protected:
  StatePersistentSettingTest() : page_(TStatePage::Fresh()), other_(TStatePage::Fresh()) {}

  TcxWebComponentsPersistent& Setting() { return page_->ComponentPersistent(); }
  TcxWebComponentsPersistentItems& Excepted() { return Setting().ExceptedComponents(); }

  TComponentPtr<TStatePage> page_;
  TComponentPtr<TStatePage> other_;
};

// pmSave keeps everything but the listed components, pmReset keeps nothing but the listed ones.
// The page itself is persistent in both modes, while null and components of another page are not.
TEST_F(StatePersistentSettingTest, ModesDecideWithTheExceptedComponents) {
  TStateLabel* label1 = page_->Label("Label1");
  TStateLabel* label2 = page_->Label("Label2");
  EXPECT_EQ(Setting().DefaultMode(), pmSave);
  // Listed once for the whole table; the change of mode alone turns the answers for label1 and
  // label2 around.
  Excepted().AddComponent(label2);
  struct Case {
    TcxWebDefaultPersistentMode mode;
    const TComponent* component;
    bool persistent;
  };
  const Case cases[] = {
      {pmSave, page_.get(), true},
      {pmSave, label1, true},
      {pmSave, label2, false},
      {pmSave, other_->Label("Label1"), false},
      {pmSave, nullptr, false},
      {pmReset, page_.get(), true},
      {pmReset, label1, false},
      {pmReset, label2, true},
      {pmReset, other_->Label("Label2"), false},
  };
  for (const Case& c : cases) {
    Setting().SetDefaultMode(c.mode);
    EXPECT_EQ(page_->IsPersistent(c.component), c.persistent)
        << c.mode << " " << (c.component != nullptr ? c.component->Name() : "none");
  }
}

// AddComponent adds an item even when the component is not accepted. Such an item stays empty, so
// three calls give three items with one component.
TEST_F(StatePersistentSettingTest, ItemsTakeOnlyTheModulesComponentsOnce) {
  TStateLabel* label1 = page_->Label("Label1");
  Excepted().AddComponent(label1);
  Excepted().AddComponent(label1);
  Excepted().AddComponent(other_->Label("Label2"));
  ASSERT_EQ(Excepted().Count(), 3);
  EXPECT_EQ(Excepted().Item(0)->Component(), label1);
  EXPECT_EQ(Excepted().Item(0)->DisplayName(), "Label1");
  EXPECT_EQ(Excepted().Item(1)->Component(), nullptr) << "already listed";
  EXPECT_EQ(Excepted().Item(2)->Component(), nullptr) << "owned by another module";
  EXPECT_EQ(Excepted().Item(2)->DisplayName(), "");
  // An item left empty can still take a component that is acceptable.
  Excepted().Item(1)->SetComponent(page_->Label("Label2"));
  EXPECT_EQ(Excepted().Item(1)->Component(), page_->Label("Label2"));
}

TEST_F(StatePersistentSettingTest, ARemovedComponentLeavesTheList) {
  Excepted().AddComponent(page_->Label("Label1"));
  Excepted().AddComponent(page_->Label("Label2"));
  // Removes the item instead of emptying it, so Label2 moves to index 0.
  page_->Label("Label1")->Free();
  ASSERT_EQ(Excepted().Count(), 1);
  EXPECT_EQ(Excepted().Item(0)->Component(), page_->Label("Label2"));
  // Kept in a variable because the page can't find the label by name once it is removed.
  TStateLabel* label2 = page_->Label("Label2");
  page_->RemoveComponent(label2);
  EXPECT_EQ(Excepted().Count(), 0);
  // The page no longer owns the label, so the test must free it.
  label2->Free();
}

TEST_F(StatePersistentSettingTest, AssignCopiesModeAndExceptedComponents) {
  Setting().SetDefaultMode(pmReset);
  Excepted().AddComponent(page_->Label("Label2"));
  auto copy = TStatePage::Fresh();
  copy->ComponentPersistent().Assign(&Setting());
  EXPECT_EQ(copy->ComponentPersistent().DefaultMode(), pmReset);
  ASSERT_EQ(copy->ComponentPersistent().ExceptedComponents().Count(), 1);
  // Another module's component is not taken: the copied item stays empty.
  EXPECT_EQ(copy->ComponentPersistent().ExceptedComponents().Item(0)->Component(), nullptr);

  // A second setting bound to the same page accepts the component, because its owner matches.
  TcxWebComponentsPersistent same(*page_);
  same.Assign(&Setting());
  ASSERT_EQ(same.ExceptedComponents().Count(), 1);
  EXPECT_EQ(same.ExceptedComponents().Item(0)->Component(), page_->Label("Label2"));
}

}  // namespace
}  // namespace qs::test
