#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/HomeDM.h"
#include "app/UploadPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/render/RenderUnit.h"
#include "framework/services/ServicesUnit.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/web/WebInit.h"

namespace qs::test {
namespace {

bool IsOrdinal(TTypeKind kind) {
  return kind == TTypeKind::tkInteger || kind == TTypeKind::tkChar ||
         kind == TTypeKind::tkEnumeration || kind == TTypeKind::tkSet || kind == TTypeKind::tkInt64;
}

// Checks the published properties of `object`, as a new instance has them, against what a
// writer leaves out: an ordinal's default (or its initial value, where the registration marks
// the difference deliberate), and empty, zero, unassigned or nil values of the other kinds.
// Owned objects are checked too, and so is a new item of each collection.
void ExpectDefaults(TObject& object, const std::string& path) {
  for (const TPropInfo* prop : object.ClassType().Properties()) {
    const std::string name = path + "." + prop->Name;
    const TPropValue value = prop->Get(&object);
    if (IsOrdinal(prop->Kind)) {
      if (!prop->Default) {
        EXPECT_FALSE(prop->Initial.has_value()) << name << ": an initial value without default";
        continue;
      }
      const int64_t fresh = std::get<int64_t>(value);
      if (prop->Initial) {
        EXPECT_NE(*prop->Initial, *prop->Default) << name << ": marked different, yet equal";
        EXPECT_EQ(fresh, *prop->Initial) << name << ": not the marked initial value";
      } else {
        EXPECT_EQ(fresh, *prop->Default) << name << ": a new instance differs from the default";
      }
      continue;
    }
    EXPECT_FALSE(prop->Initial.has_value()) << name << ": an initial value of no ordinal";
    const bool owned = prop->Kind == TTypeKind::tkClass && prop->PropClass != nullptr &&
                       !prop->PropClass().InheritsFrom(&TComponent::StaticClass());
    if (prop->InitialPerInstance) {
      EXPECT_FALSE(prop->IsDefaultValue(value)) << name << ": marked different, yet empty";
      continue;
    }
    if (!owned) {
      EXPECT_TRUE(prop->IsDefaultValue(value)) << name << ": a new instance has a value";
      continue;
    }
    TObject* sub = std::get<TObject*>(value);
    if (sub == nullptr) continue;
    ExpectDefaults(*sub, name);
    if (auto* collection = dynamic_cast<TCollection*>(sub))
      ExpectDefaults(*collection->Add(), name + "[0]");
  }
}

// What a form leaves out must be what a new component has, unless its registration says the
// difference is meant: a value the designer set back to the default would otherwise come back
// as the other value.
TEST(PublishedDefaultsTest, EveryRegisteredComponentStartsWithItsDeclaredDefaults) {
  InitWeb();
  InitializeServices();
  InitializeRender();
  InitializeControls();
  InitializeUploadPage();
  InitializeHomeDM();
  int components = 0;
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->IsComponentClass()) continue;
    ++components;
    TComponentPtr<TComponent> fresh(cls->CreateComponent(nullptr));
    ExpectDefaults(*fresh, cls->ClassName());
  }
  // The application's controls and the web layer's dispatcher at least.
  EXPECT_GE(components, 4);
  FinalizeWeb();
  FinalizeServices();
  FinalizeRender();
}

}  // namespace
}  // namespace qs::test
