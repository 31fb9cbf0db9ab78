/*
 * Converts the text of a tag attribute to the type of a property and stores it through the
 * property's setter. SetTagPropertyValue first settles the cases that need no conversion, then
 * SetValue converts by the property's kind. Component references and event handlers are looked up
 * by name in the module. A conversion or setter that raises an Exception makes the result false,
 * so the caller learns that the value was refused but not why.
 */
#include "framework/pages/TagPropertyValues.h"

#include "framework/intf/WebComponentProducer.h"
#include "framework/pages/Messages.h"
#include "framework/render/Colors.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

bool ClearsReference(const std::string& value) {
  return value.empty() || SameText(value, "NIL") || SameText(value, "NULL");
}

TObject* ComponentNamed(const std::string& value, const TPropInfo& prop, TComponent& module) {
  if (ClearsReference(value)) return nullptr;
  TComponent* component = module.FindComponent(value);
  if (component == nullptr)
    throw EcxComponentProducerException(
        Format(msg::pages::kInvalidPropertyValue, {value, prop.Name}));
  return component;
}

// Raises what the conversion or the property's setter raises.
void SetValue(TObject& instance, const TPropInfo& prop, const std::string& value,
              TComponent& module) {
  switch (prop.Kind) {
    case TTypeKind::tkInteger:
      // Colour properties are told from plain integers by the address of their type information.
      prop.Set(&instance,
               static_cast<int64_t>(prop.Integer == &WebColorTypeInfo() ? StringToWebColor(value)
                                                                        : DecimalStrToInt(value)));
      return;
    case TTypeKind::tkChar:
      // Only the first byte counts, and empty text gives 0. The cast keeps high bytes positive:
      // 0xE9 is stored as 233, not -23.
      prop.Set(&instance,
               static_cast<int64_t>(value.empty() ? 0 : static_cast<unsigned char>(value[0])));
      return;
    case TTypeKind::tkEnumeration: {
      const int index = prop.Enum->IndexOf(value);
      if (index < 0) throw EConvertError(Format(msg::kInvalidPropertyElement, {value}));
      prop.Set(&instance, static_cast<int64_t>(index));
      return;
    }
    case TTypeKind::tkFloat:
      prop.Set(&instance, StrToFloat(value));
      return;
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      prop.Set(&instance, value);
      return;
    case TTypeKind::tkSet:
      prop.Set(&instance, static_cast<int64_t>(StringToSet(*prop.Enum, value)));
      return;
    case TTypeKind::tkClass:
      prop.Set(&instance, ComponentNamed(value, prop, module));
      return;
    case TTypeKind::tkMethod: {
      // At design time the handler is not attached, yet the attribute still counts as set.
      if (module.InState(csDesigning)) return;
      // Not null here, because SetTagPropertyValue calls NamesHandler with the same value first.
      const TMethodInfo* method = module.ClassType().FindMethod(value);
      prop.Set(&instance, TMethodValue{&module, method->Name, method->Bind(&module)});
      return;
    }
    case TTypeKind::tkVariant:
      prop.Set(&instance, Variant(value));
      return;
    case TTypeKind::tkInt64:
      prop.Set(&instance, DecimalStrToInt64(value));
      return;
    case TTypeKind::tkWChar:  // no setter, see SetTagPropertyValue
      return;
  }
}

// An event takes only a published method of the module's class with the event's signature;
// so neither an empty value nor "NIL" clears a handler.
bool NamesHandler(const TPropInfo& prop, const std::string& value, const TComponent& module) {
  const TMethodInfo* method = module.ClassType().FindMethod(value);
  return method != nullptr && prop.EventType && method->Signature == *prop.EventType;
}

}  // namespace

bool SetTagPropertyValue(TObject& instance, const TPropInfo& prop, const std::string& value,
                         TComponent& module) {
  // A tag sets no wide character: such an attribute is dropped without a word.
  if (prop.Kind == TTypeKind::tkWChar) return true;
  // Comes after the wide character test, so a read-only wide character property also reports true.
  if (!prop.IsWritable()) return false;
  if (prop.Kind == TTypeKind::tkMethod && !NamesHandler(prop, value, module)) return false;
  try {
    SetValue(instance, prop, value, module);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

}  // namespace qs
