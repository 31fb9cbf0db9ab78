/*
 * Checks the component object model without streams: naming, ownership and notifications, class
 * lookup, published properties read and written as text, and collections. Components are created
 * through an owner, which destroys them, and roots are held by owning pointers from MakeOwnerless.
 * A watcher component logs what it is told about insertions and removals, which makes the order of
 * ownership changes visible. The property tests work on the shared test classes, whose class
 * information describes their properties.
 */
#include <gtest/gtest.h>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/PropertyTable.h"
#include "tests/platform/rtl/StreamFixtures.h"

namespace qs::test {
namespace {

// Records the notifications it receives.
class TWatcher : public TComponent {
  QS_CLASS(TWatcher)
 public:
  using TComponent::TComponent;
  // The base class handles the notification first. The log entry uses the name the component has
  // at that moment, so a component not yet named appears as a bare sign.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    log.push_back((operation == opInsert ? "+" : "-") + component->Name());
    // Drops the pointer while the component is being removed, which is what keeps a watcher from
    // holding a dangling pointer after the owner has destroyed it.
    if (operation == opRemove && component == watched) watched = nullptr;
  }
  std::vector<std::string> log;
  TComponent* watched = nullptr;
};

const TClassInfo& TWatcher::StaticClass() {
  // The static local is built once, on the first call, and links to the parent's class
  // information. Every call returns the same object, so classes can be compared by address.
  static const TClass<TWatcher> info("TWatcher", "ComponentTest", &TComponent::StaticClass());
  return info;
}

TEST(ComponentNames, ValidationFollowsThePlatformRules) {
  auto owner = MakeOwnerless<TComponent>();
  TComponent* a = owner->Create<TComponent>("Button1");
  EXPECT_EQ(owner->FindComponent("BUTTON1"), a);
  EXPECT_EQ(owner->FindComponent(""), nullptr);

  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"1abc", "''1abc'' is not a valid component name"},
               {"a b", "''a b'' is not a valid component name"},
               {"button1", "A component named button1 already exists"}};
  // Starts without a name. Each rename in the loop must fail, and the last one clashes with
  // Button1 although the case differs. The message quotes the name as it was passed, not as the
  // existing component spells it.
  TComponent* b = owner->Create<TComponent>();
  for (const Case& c : cases) {
    try {
      b->SetName(c.name);
      ADD_FAILURE() << c.name;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  a->SetName("BUTTON1");  // renaming itself in another case is fine
  EXPECT_EQ(a->Name(), "BUTTON1");
  EXPECT_THROW(owner->Create<TComponent>("button1"), EComponentError);
  EXPECT_EQ(owner->ComponentCount(), 2);  // the failed creation left nothing behind
}

TEST(ComponentOwnership, OwnerDestroysInReverseAndNotifiesWatchers) {
  auto watcher = MakeOwnerless<TWatcher>();
  watcher->SetName("W");
  {
    // The inner scope ends the owner's life while the outer watcher goes on, so the checks after
    // it see the effect of destruction.
    auto owner = MakeOwnerless<TWatcher>();
    TComponent* first = owner->Create<TComponent>("First");
    owner->Create<TComponent>("Second");
    EXPECT_EQ(owner->log, (std::vector<std::string>{"+", "+"}));  // inserted before being named
    EXPECT_EQ(first->ComponentIndex(), 0);
    // Moving First to index 1 shifts Second down to 0. With two components the valid indexes are 0
    // and 1, so index 2 must raise the list error.
    first->SetComponentIndex(1);
    EXPECT_EQ(owner->Components(0)->Name(), "Second");
    EXPECT_THROW(owner->Components(2), EListError);

    watcher->watched = first;
    // The watcher does not own First, so it has to register to hear of its removal. It registers
    // with First alone, which is why its log has no entry for Second.
    first->FreeNotification(watcher.get());
  }
  EXPECT_EQ(watcher->watched, nullptr);
  EXPECT_EQ(watcher->log, (std::vector<std::string>{"-First"}));
}

TEST(ComponentOwnership, InsertAndRemoveMoveOwnership) {
  auto a = MakeOwnerless<TWatcher>();
  auto b = MakeOwnerless<TWatcher>();
  TComponent* c = a->Create<TComponent>("C");
  // Inserting into a new owner takes the component away from the old one without a separate
  // removal. The old owner's log shows "+" from before the naming and "-C" from the move.
  b->InsertComponent(c);
  EXPECT_EQ(c->Owner(), b.get());
  EXPECT_EQ(a->ComponentCount(), 0);
  EXPECT_EQ(a->log, (std::vector<std::string>{"+", "-C"}));
  b->RemoveComponent(c);
  TComponentPtr<TComponent> held(c);  // the caller owns it now
  EXPECT_EQ(b->ComponentCount(), 0);
}

TEST(ClassRegistry, FindsByNameInAnyCase) {
  RegisterTestClasses();
  // FindClass returns a reference and raises an error for an unknown name, whereas GetClass
  // returns a null pointer. Comparing addresses shows that the registered object itself comes
  // back, not a copy.
  EXPECT_EQ(&FindClass("ttestcontrol"), &TTestControl::StaticClass());
  EXPECT_EQ(GetClass("TNoSuch"), nullptr);
  try {
    FindClass("TNoSuch");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuch not found");
  }
  RegisterClass(TTestControl::StaticClass());  // again: no effect
  EXPECT_TRUE(TTestControl::StaticClass().InheritsFrom(&TComponent::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(&TTestControl::StaticClass()));
  EXPECT_TRUE(TTestControl::StaticClass().IsComponentClass());
  EXPECT_FALSE(TPersistent::StaticClass().IsComponentClass());
}

TEST(PublishedProperties, ListParentFirstInDeclarationOrder) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TTestControl::StaticClass().Properties()) names.push_back(p->Name);
  // Stops the test before the fixed indexes below could run past the end of the list.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "Name");
  EXPECT_EQ(names[1], "Tag");
  EXPECT_EQ(names[2], "Caption");
  EXPECT_EQ(names.back(), "AnUncommonlyLongPropertyName");
}

TEST(PublishedProperties, TextAccessByKind) {
  auto module = MakeOwnerless<TTestModule>();
  auto* c = module->Create<TTestControl>("C");
  auto* other = module->Create<TTestControl>("Other");
  struct Case {
    const char* path;
    const char* text;
    const char* readBack;
  } cases[] = {
      {"Caption", "Hello", "Hello"},
      {"left", "-42", "-42"},
      {"Visible", "false", "False"},
      {"Align", "TARIGHT", "taRight"},
      {"Options", "[toItalic, toBold]", "[toBold,toItalic]"},
      {"Ratio", "2.5", "2.5"},
      {"Big", "9000000000", "9000000000"},
      {"Letter", "yes", "y"},
      {"WideLetter", "\u20AC and more", "\u20AC"},
      {"Font.Size", "14", "14"},
      {"Color", "clBlue", "clBlue"},
      {"Color", "5", "5"},
      {"Next", "other", "Other"},
      {"OnClick", "controlclick", "ControlClick"},
      {"Data", "v", "v"},
  };
  // The cases run in order on one control. Text read back is in normal form: members of a set come
  // in declaration order, enumeration names in their declared case, and a character property keeps
  // only the first character. The module is passed as the root in which the names for Next and
  // OnClick are looked up.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    SetPropText(c, k.path, k.text, module.get());
    EXPECT_EQ(GetPropText(c, k.path), k.readBack);
  }
  EXPECT_EQ(c->next, other);
  c->onClick(c);
  EXPECT_EQ(module->lastClicked, c);

  EXPECT_THROW(SetPropText(c, "Left", "x"), EConvertError);
  EXPECT_THROW(SetPropText(c, "Align", "taMiddle"), EConvertError);
  EXPECT_THROW(SetPropText(c, "Options", "[toBold,toStrike]"), EConvertError);
  // The root is passed in this call and the next, so the failure comes from the name or signature
  // and not from having nowhere to search.
  EXPECT_THROW(SetPropText(c, "OnClick", "OtherSignature", module.get()), EConvertError);
  EXPECT_THROW(SetPropText(c, "Next", "Nobody", module.get()), EConvertError);
  // An unknown property raises a read error, unlike the conversion errors above for bad values,
  // and the message gives the full path.
  try {
    SetPropText(c, "Font.Colour", "1");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Property Font.Colour does not exist");
  }
  // Clearing a reference needs no root, since "nil" is not looked up as a component name.
  SetPropText(c, "Next", "nil");
  EXPECT_EQ(c->next, nullptr);
}

TEST(Collections, ItemsKeepOrderAndIds) {
  TCollection items(TTestItem::StaticClass());
  auto* a = static_cast<TTestItem*>(items.Add());
  auto* b = static_cast<TTestItem*>(items.Add());
  a->caption = "a";
  b->caption = "b";
  // Moving b to the front pushes a to index 1. The ID of a stays usable for lookup after its index
  // has changed.
  b->SetIndex(0);
  EXPECT_EQ(items.Items(0), b);
  EXPECT_EQ(items.FindItemID(a->ID()), a);
  EXPECT_THROW(items.Items(5), EListError);

  TCollection copy(TTestItem::StaticClass());
  copy.Assign(&items);  // each item assigned from its counterpart
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(copy.Items(1))->caption, "a");
  // This destroys b, the item at index 0, so b must not be used from here on, and a moves down to
  // index 0.
  items.Delete(0);
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Items(0), a);
}

}  // namespace
}  // namespace qs::test
