#include "framework/pages/ExistingComponentProducer.h"

#include <array>

#include "framework/intf/WebPageContent.h"
#include "framework/pages/Messages.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

TComponent* TcxWebExistingComponentProducer::Produce(const TcxWebHTMLComponent& tag, bool,
                                                     const TClassInfo*& componentClass, bool) {
  if (SameText(tag.Name, module_.Name())) {
    componentClass = &module_.ClassType();
    return &module_;
  }
  componentClass = ResolveClass(tag.ClassText);
  if (componentClass == nullptr)
    throw EcxComponentProducerException(Format(msg::pages::kInvalidWebClassName, {tag.ClassText}));
  if (TComponent* component = module_.FindComponent(tag.Name)) return component;
  // A page class names the module itself.
  const bool pageClass = As<IcxWebPageContent>(&module_) != nullptr &&
                         module_.ClassType().InheritsFrom(componentClass);
  return pageClass ? &module_ : nullptr;
}

const TClassInfo* TcxWebExistingComponentProducer::ResolveClass(
    const std::string& classText) const {
  if (SameText(classText, "form")) return &module_.ClassType();
  // The order decides: "Button" is tried as TcxWebButton, TcxButton, TButton and then Button. A
  // name found for a class that is no TComponent does not end the search.
  static constexpr std::array<const char*, 4> kPrefixes{"TcxWeb", "Tcx", "T", ""};
  for (const char* prefix : kPrefixes) {
    const std::string name = prefix + classText;
    const TClassInfo* found = GetClass(name);
    // Asked only when the registry does not know the name, so a class without registration still
    // resolves while the module holds an instance of it.
    for (int i = 0; found == nullptr && i < module_.ComponentCount(); ++i)
      if (SameText(module_.Components(i)->ClassName(), name))
        found = &module_.Components(i)->ClassType();
    if (found != nullptr && found->InheritsFrom(&TComponent::StaticClass())) return found;
  }
  return nullptr;
}

}  // namespace qs
