/*
 * Registers the application's web modules, has each factory create its module, and compares the
 * published fields of the module's class with the components the new instance owns, by pointer and
 * by name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/HomeDM.h"
#include "app/UploadPage.h"
#include "framework/controls/ControlsUnit.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::test {
namespace {

// Each named component the application's designs create is a published field of its module,
// and each field is bound to it.
TEST(DesignFieldsTest, TheRealDesignsBindEveryField) {
  InitWeb();
  InitializeControls();
  InitializeUploadPage();
  InitializeHomeDM();
  const TWebModuleFactoryList& factories = WebRequestHandler()->Factories();
  ASSERT_EQ(factories.Count(), 2);
  for (int i = 0; i < factories.Count(); ++i) {
    TComponentPtr<TComponent> module = factories.Items(i)->GetModule();
    SCOPED_TRACE(module->ClassName());
    std::set<std::string> fields;
    for (const TFieldInfo* field : module->ClassType().Fields()) {
      fields.insert(field->Name);
      EXPECT_NE(field->Get(module.get()), nullptr) << field->Name;
      EXPECT_EQ(field->Get(module.get()), module->FindComponent(field->Name)) << field->Name;
    }
    // Unnamed components stay out of this set, since no field name could match them. Comparing
    // whole sets then catches both directions: a named component without a field, and a field
    // whose name no component carries.
    std::set<std::string> designed;
    for (int c = 0; c < module->ComponentCount(); ++c)
      if (!module->Components(c)->Name().empty()) designed.insert(module->Components(c)->Name());
    EXPECT_EQ(fields, designed);
  }
  FinalizeWeb();
}

}  // namespace
}  // namespace qs::test
