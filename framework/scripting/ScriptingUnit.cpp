#include "framework/scripting/ScriptingUnit.h"

#include "framework/scripting/ScriptObjectModel.h"
#include "framework/scripting/WebScriptProducer.h"
#include "platform/web/PageProducer.h"

namespace qs {
namespace {

// One text of a template, run by a script producer of its own.
std::string RunScriptProducer(const TScriptProductionArgs& args) {
  TcxWebScriptProducer producer(args.Component, args.LocateFileService, args.EngineName,
                                args.TagHandler, args.StripParamQuotes);
  producer.ParseString(args.Text);
  return producer.Execute();
}

}  // namespace

void InitializeScripting() {
  InitializeScriptObjectModel();
  SetScriptProduction(RunScriptProducer);
}

void FinalizeScripting() {
  SetScriptProduction({});
  FinalizeScriptObjectModel();
}

}  // namespace qs
