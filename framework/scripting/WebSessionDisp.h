// TcxWebSessionDispImp: the wrapper of the request's session ("Session" in scripts): ID,
// Timeout (read/write), Terminate, GetValue(AName), SetValue(AName, AValue). A request without
// session has an empty ID, Timeout 0 and no values; a session that could not be made raises
// its failure on every member.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TcxWebSessionDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebSessionDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
};

}  // namespace qs
