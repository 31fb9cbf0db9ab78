/*
 * Reads small text designs into a module class and checks that its published pointer fields follow
 * the components of the same names. The text is converted to the binary form, a reader creates the
 * components, and each field is then bound by name. The fixture registers the test classes and
 * TFieldModule beforehand, because the reader has to create objects from the class names in a
 * design. Further tests cover designs that do not fit the fields and components that leave the
 * module again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "tests/platform/rtl/StreamFixtures.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// The fields of a parent class are bound as well as the class's own.
class TFieldModuleBase : public TComponent {
  QS_CLASS(TFieldModuleBase)
 public:
  using TComponent::TComponent;
  TTestControl* Panel = nullptr;
};

class TFieldModule : public TFieldModuleBase {
  QS_CLASS(TFieldModule)
 public:
  using TFieldModuleBase::TFieldModuleBase;
  // Takes a component of any class.
  TComponent* Timer1 = nullptr;
};

}  // namespace

const TClassInfo& TFieldModuleBase::StaticClass() {
  // Built on the first call and kept for the life of the process; naming the parent's StaticClass
  // here makes sure that the parent's info exists first.
  static const TClass<TFieldModuleBase> info(
      "TFieldModuleBase", "PublishedFieldsTest", &TComponent::StaticClass(),
      [](TPropertyTable<TFieldModuleBase>& p) { p.Field("Panel", &TFieldModuleBase::Panel); });
  return info;
}

const TClassInfo& TFieldModule::StaticClass() {
  static const TClass<TFieldModule> info(
      "TFieldModule", "PublishedFieldsTest", &TFieldModuleBase::StaticClass(),
      [](TPropertyTable<TFieldModule>& p) { p.Field("Timer1", &TFieldModule::Timer1); });
  return info;
}

namespace {

constexpr const char* kDesign = R"(object Module1: TFieldModule
  object Panel: TTestControl
  end
  object Timer1: TTestTimer
  end
end
)";

class PublishedFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterTestClasses();
    RegisterClass(TFieldModule::StaticClass());
  }

  // Creates the root from the design's own class name. The cast gives null if that is another
  // class than TFieldModule, so callers check the result before using it.
  static TComponentPtr<TFieldModule> Read(const char* design) {
    TStringStream in(ObjectTextToBinary(design));
    TComponentPtr<TComponent> root = TReader(in).ReadNewRootComponent();
    return TComponentPtr<TFieldModule>(dynamic_cast<TFieldModule*>(root.release()));
  }
};

TEST_F(PublishedFields, ADesignBindsEveryFieldToItsComponent) {
  std::vector<std::string> names;
  // Inherited fields come first: Panel from the base class, then Timer1.
  for (const TFieldInfo* field : TFieldModule::StaticClass().Fields()) names.push_back(field->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Timer1"}));

  TComponentPtr<TFieldModule> module = Read(kDesign);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Panel, module->FindComponent("Panel"));
  EXPECT_EQ(module->Timer1, module->FindComponent("Timer1"));
  EXPECT_NE(module->Panel, nullptr);
  EXPECT_NE(module->Timer1, nullptr);
}

TEST_F(PublishedFields, AMissingOrWronglyTypedComponentFailsTheReadNamingFieldAndModule) {
  struct Case {
    const char* design;
    const char* message;
  };
  const Case cases[] = {
      {R"(object Module1: TFieldModule
  object Panel: TTestControl
  end
end
)",
       "Field TFieldModule.Timer1 has no component of that name in the design"},
      // Timer1, written inside another component, belongs to the module all the same.
      {R"(object Module1: TFieldModule
  object Other: TTestControl
    object Timer1: TTestTimer
    end
  end
end
)",
       "Field TFieldModule.Panel has no component of that name in the design"},
      {R"(object Module1: TFieldModule
  object Panel: TTestTimer
  end
  object Timer1: TTestTimer
  end
end
)",
       "Field TFieldModule.Panel is a TTestControl, but the design's component of that name is a "
       "TTestTimer"},
  };
  // Each design is read twice: once with the reader creating the root, and once into an existing
  // module, which outlives the failure and can be inspected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { Read(c.design); }), c.message);

    // Read into a module of its own, the failed read takes back what it created and leaves
    // no field pointing at it.
    TComponentPtr<TFieldModule> module = MakeOwnerless<TFieldModule>();
    TStringStream in(ObjectTextToBinary(c.design));
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { TReader(in).ReadRootComponent(module.get()); }),
              c.message);
    EXPECT_EQ(module->ComponentCount(), 0);
    // In the first design Panel has a matching component, yet it must be null as well after the
    // failure over Timer1.
    EXPECT_EQ(module->Panel, nullptr);
    EXPECT_EQ(module->Timer1, nullptr);
  }
}

TEST_F(PublishedFields, AFieldIsClearedWhenItsComponentLeavesTheModule) {
  TComponentPtr<TFieldModule> module = Read(kDesign);
  ASSERT_NE(module, nullptr);
  // Destroys the component while the module lives on, so the module's field would dangle if it
  // were not cleared.
  module->Panel->Free();
  EXPECT_EQ(module->Panel, nullptr);
  ASSERT_NE(module->Timer1, nullptr);

  // Takes ownership before the removal, because the timer outlives its place in the module and is
  // destroyed by this pointer at the end of the test.
  TComponentPtr<TComponent> timer(module->Timer1);
  module->RemoveComponent(timer.get());
  EXPECT_EQ(module->Timer1, nullptr);
}

}  // namespace
}  // namespace qs::test
