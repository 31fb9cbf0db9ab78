// TcxScriptDispComponentImpl: the wrapper of components. Its members forward to the
// component's operations of the same name (a trailing "_" keeps a name apart from the
// component's published properties). Our components have no actions, interfaces, COM objects,
// component style or safecall exceptions: ExecuteAction, UpdateAction, IsImplementorOf,
// ReferenceInterface, FreeOnRelease, SetSubComponent, SafeCallException_ and ComponentStyle
// raise EInvalidOperation, which the script sees as a run-time error. BeforeDestruction_ marks
// the component as being destroyed, as Destroying does.
#pragma once

#include "framework/scripting/ScriptDispPersistent.h"

namespace qs {

class TcxScriptDispComponentImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispComponentImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispPersistentImpl::TcxScriptDispPersistentImpl;
};

}  // namespace qs
