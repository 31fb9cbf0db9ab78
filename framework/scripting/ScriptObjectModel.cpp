#include "framework/scripting/ScriptObjectModel.h"

#include "framework/scripting/ScriptDispCollection.h"
#include "framework/scripting/ScriptDispComponent.h"
#include "framework/scripting/ScriptDispFactory.h"
#include "framework/scripting/ScriptDispStrings.h"
#include "framework/scripting/WebContextDisp.h"
#include "framework/scripting/WebPageModuleDisp.h"
#include "framework/scripting/WebRequestDisp.h"
#include "framework/scripting/WebResponseDisp.h"
#include "framework/scripting/WebSessionDisp.h"
#include "framework/scripting/WebSessionsDisp.h"

namespace qs {

void InitializeScriptObjectModel() {
  TcxScriptDispClassFactory& classes = ScriptDispClassFactory();
  classes.RegisterClass(TcxScriptDispImpl::StaticClass());
  classes.RegisterClass(TcxScriptDispPersistentImpl::StaticClass());
  classes.RegisterClass(TcxScriptDispCollectionItemImpl::StaticClass());
  classes.RegisterClass(TcxScriptDispCollectionImpl::StaticClass());
  classes.RegisterClass(TcxScriptDispStringsImpl::StaticClass());
  classes.RegisterClass(TcxScriptDispComponentImpl::StaticClass());
  classes.RegisterClass(TcxWebRequestDispImp::StaticClass());
  classes.RegisterClass(TcxWebResponseDispImp::StaticClass());
  classes.RegisterClass(TcxWebContextDispImp::StaticClass());
  classes.RegisterClass(TcxWebSessionDispImp::StaticClass());
  classes.RegisterClass(TcxWebSessionsDispImp::StaticClass());
  classes.RegisterClass(TcxWebPageModuleDispImp::StaticClass());
}

void FinalizeScriptObjectModel() {
  ReleaseScriptDispThreads();
  ScriptDispClassFactory().Clear();
}

}  // namespace qs
