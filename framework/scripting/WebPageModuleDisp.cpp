#include "framework/scripting/WebPageModuleDisp.h"

#include <string>

#include "framework/intf/WebControls.h"
#include "framework/pages/WebPageModule.h"
#include "platform/rtl/ClassRegistry.h"

namespace qs {

namespace {

using W = TcxWebPageModuleDispImp;

// A component of the registered class of that name owned by the page, placed on the page when
// it is a web control; nullptr for a class that is no component class. Raises EClassNotFound
// for a name no class is registered under.
TComponent* CreateComponent(TcxWebPageModule& page, const std::string& className) {
  const TClassInfo& cls = FindClass(className);
  if (!cls.IsComponentClass()) return nullptr;
  TComponent* component = cls.CreateComponent(&page);
  if (auto* control = As<IcxWebControl>(component)) control->SetParent(&page);
  return component;
}

}  // namespace

const TcxScriptDispMeta& TcxWebPageModuleDispImp::StaticClass() {
  static const TcxScriptDispClass<W> info(
      "TcxWebPageModuleDispImp", &TcxScriptDispComponentImpl::StaticClass(),
      &TcxWebPageModule::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType component = TcxScriptType::Object(&TComponent::StaticClass());
        m.Function("CreateComponent", {{"AComponentClassName", TcxScriptType::String()}}, component,
                   [](W& w, TcxScriptArgs args) -> TPropValue {
                     return CreateComponent(w.Object<TcxWebPageModule>(),
                                            std::get<std::string>(args[0]));
                   });
        m.Function("FindGlobalComponent", {{"AName", TcxScriptType::String()}}, component,
                   [](W&, TcxScriptArgs args) -> TPropValue {
                     return FindGlobalComponent(std::get<std::string>(args[0]));
                   });
        m.Read("IsFirstRequest", TcxScriptType::Boolean(), [](W& w) -> TPropValue {
          return int64_t{w.Object<TcxWebPageModule>().IsFirstRequest() ? 1 : 0};
        });
      });
  return info;
}

}  // namespace qs
