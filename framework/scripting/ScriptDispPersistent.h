// The generic wrappers of the class library's persistent objects: TcxScriptDispPersistentImpl
// (NamePath, Assign_(Source)) for every TPersistent.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TcxScriptDispPersistentImpl : public TcxScriptDispImpl {
  QS_CLASS_META(TcxScriptDispPersistentImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
};

}  // namespace qs
