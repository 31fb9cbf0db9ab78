// IcxWebModuleComponentPersistent: what the state persistence asks of a page module, namely
// which of its components keep their state between requests. The module itself is a
// TComponent: the state code reads its name and finds its owned components by name.
//
//   if (auto* persistent = As<IcxWebModuleComponentPersistent>(module))
//     keep = persistent->IsPersistent(module->FindComponent("Label1"));
#pragma once

#include "platform/rtl/TypeInfo.h"

namespace qs {

class TComponent;

// Whether a page's components keep their state by default (pmSave) or lose it (pmReset).
QS_ENUM(TcxWebDefaultPersistentMode, pmSave, pmReset);

class IcxWebModuleComponentPersistent {
 public:
  virtual ~IcxWebModuleComponentPersistent() = default;
  // True when the component's properties are carried in the page state: always for the module
  // itself, never for a component the module does not own.
  virtual bool IsPersistent(const TComponent* component) const = 0;
};

}  // namespace qs
