/*
 * Turns a loom tag into the component it stands for: the page module, one of its components or a
 * newly made one. Produce resolves the class, finds or creates the component and has its
 * properties set one by one through SetProperty, which can fall back to an HTML attribute when no
 * published property takes the value. All lookups and new components go through the one module
 * given to the constructor.
 */
#include "framework/pages/WebComponentProducer.h"

#include <array>
#include <string_view>

#include "framework/intf/WebControls.h"
#include "framework/pages/Messages.h"
#include "framework/pages/TagPropertyValues.h"
#include "framework/pages/WebPageModule.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kFormClassText = "form";
constexpr const char* kStyleAttribute = "style";

// Whether the class is a page's: a tag of such a class that names no component is the module.
bool IsPageClass(const TClassInfo& cls) {
  return cls.InheritsFrom(&TcxCustomWebPageModule::StaticClass());
}

// The declarations of a style text as written: a name up to the next ":", its value up to the
// next ";" or the end; text without a further ":" ends the list.
void AddStyleDeclarations(IcxWebControlAttributes& attributes, std::string_view text) {
  // Names and values are passed on untrimmed: "color: red;width:5px" gives "color" with " red" and
  // "width" with "5px".
  for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':')) {
    const std::string_view name = text.substr(0, colon);
    text.remove_prefix(colon + 1);
    const size_t semicolon = text.find(';');
    attributes.AddStyleAttribute(name, text.substr(0, semicolon));
    // Without a semicolon, npos + 1 would wrap to 0 and leave the value in place to be read again.
    text.remove_prefix(semicolon == std::string_view::npos ? text.size() : semicolon + 1);
  }
}

}  // namespace

TcxWebComponentProducer::TcxWebComponentProducer(TComponent& module) : module_(module) {}

TcxWebComponentProducer::~TcxWebComponentProducer() {
  // The last made goes first, so a component is freed before an earlier made container it was put
  // into.
  for (auto made = designCreated_.rbegin(); made != designCreated_.rend(); ++made) (*made)->Free();
}

TComponent* TcxWebComponentProducer::Produce(const TcxWebHTMLComponent& tag, bool create,
                                             const TClassInfo*& componentClass, bool assign) {
  TComponent* component = nullptr;
  if (SameText(tag.Name, module_.Name())) {
    componentClass = &module_.ClassType();
    component = &module_;
  } else {
    componentClass = ResolveClass(tag.ClassText);
    if (componentClass == nullptr)
      throw EcxComponentProducerException(
          Format(msg::pages::kInvalidWebClassName, {tag.ClassText}));
    component = module_.FindComponent(tag.Name);
    // A component found by name comes before this fallback. With create, the module taken here
    // must still be of exactly the resolved class.
    if (component == nullptr && IsPageClass(*componentClass)) component = &module_;
    // A post-back finds what its state brought and checks nothing.
    if (create) {
      if (component == nullptr) {
        component = CreateComponent(tag, *componentClass);
      } else if (&component->ClassType() != componentClass) {
        // Classes are compared by address, so a component of a descendant class is refused too.
        throw EcxComponentProducerException(
            Format(msg::pages::kComponentClassMismatch, {tag.Name, tag.ClassText}));
      }
    }
  }
  // Components that already existed get the tag's values as well. Since assign is true here,
  // passing it on as raise turns raising on.
  if (component != nullptr && create && assign)
    AssignProperties(*component, tag.Properties, assign);
  return component;
}

void TcxWebComponentProducer::AssignProperties(TComponent& component, const TStrings& properties,
                                               bool raise) {
  for (int i = 0; i < properties.Count(); ++i)
    SetProperty(component, properties.Names(i), raise, properties.ValueFromIndex(i));
}

void TcxWebComponentProducer::SetProperty(TComponent& component, const std::string& path,
                                          bool raise, const std::string& value) {
  std::string_view last;
  TObject* target = ResolvePropOwner(&component, path, last);
  const TPropInfo* prop = target != nullptr ? target->ClassType().FindProperty(last) : nullptr;
  // A value that a published property refuses is treated like an unknown name: with raise, a
  // control gets it as an HTML attribute under the whole dotted path.
  if (prop != nullptr && SetTagPropertyValue(*target, *prop, value, module_)) return;
  if (!raise || AddCustomAttribute(component, path, value)) return;
  throw EcxComponentProducerException(
      Format(msg::pages::kCannotAssignProperty, {path, component.Name()}));
}

const TClassInfo* TcxWebComponentProducer::ResolveClass(const std::string& classText) const {
  if (SameText(classText, kFormClassText)) return &module_.ClassType();
  static constexpr std::array<const char*, 4> kPrefixes{"TcxWeb", "Tcx", "T", ""};
  // Each prefix is tried in the registry and then among the module's components before the next
  // one, so for "Button" a TcxWebButton in the module comes before a registered TButton. The
  // second search also finds classes that are not registered.
  for (const char* prefix : kPrefixes) {
    const std::string name = prefix + classText;
    const TClassInfo* registered = GetClass(name);
    if (registered != nullptr && registered->InheritsFrom(&TComponent::StaticClass()))
      return registered;
    for (int i = 0; i < module_.ComponentCount(); ++i)
      if (SameText(module_.Components(i)->ClassName(), name))
        return &module_.Components(i)->ClassType();
  }
  return nullptr;
}

TComponent* TcxWebComponentProducer::CreateComponent(const TcxWebHTMLComponent& tag,
                                                     const TClassInfo& cls) {
  TComponent* component = cls.CreateComponent(&module_);
  // When the name is refused the new component is freed, so the module does not keep it, and it
  // never enters designCreated_.
  try {
    component->SetName(tag.Name);
  } catch (...) {
    component->Free();
    throw;
  }
  if (module_.InState(csDesigning)) designCreated_.push_back(component);
  // When the parent is not found or is no container, no parent is set and no error is raised.
  TComponent* parent =
      SameText(tag.ParentName, module_.Name()) ? &module_ : module_.FindComponent(tag.ParentName);
  auto* container = As<IcxWebContainerControl>(parent);
  auto* control = As<IcxWebControl>(component);
  if (container != nullptr && control != nullptr) control->SetParent(container);
  return component;
}

bool TcxWebComponentProducer::AddCustomAttribute(TComponent& component, const std::string& path,
                                                 const std::string& value) const {
  auto* attributes = As<IcxWebControlAttributes>(&component);
  if (attributes == nullptr) return false;
  // A style text without any declaration still counts as taken, so SetProperty does not raise for
  // it.
  if (SameText(path, kStyleAttribute)) {
    AddStyleDeclarations(*attributes, value);
  } else {
    attributes->AddAttribute(path, value);
  }
  return true;
}

}  // namespace qs
