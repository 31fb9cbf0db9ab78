// TcxWebPageModuleDispImp: the wrapper of page modules ("Form" and the page's own name in
// scripts), with the component members and CreateComponent(AComponentClassName) (a new
// component of a registered class, owned by the page; a web control gets the page as its
// parent), FindGlobalComponent(AName) (the request's modules by name, made on demand) and
// IsFirstRequest.
#pragma once

#include "framework/scripting/ScriptDispComponent.h"

namespace qs {

class TcxWebPageModuleDispImp : public TcxScriptDispComponentImpl {
  QS_CLASS_META(TcxWebPageModuleDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispComponentImpl::TcxScriptDispComponentImpl;
};

}  // namespace qs
