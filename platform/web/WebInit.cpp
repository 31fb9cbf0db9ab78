/*
 * Keeps the one request handler of the process and ties it into the class library. A global lookup
 * of a component name goes to the module list of the current web context, which may make the
 * module on the spot. The handler pointer doubles as the mark of being initialised, so a repeated
 * InitWeb or FinalizeWeb returns at once.
 */
#include "platform/web/WebInit.h"

#include <memory>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {
namespace {

struct WebUnit {
  std::unique_ptr<TWebRequestHandler> handler;
  int findHook = 0;
};

// Set up and torn down by the host's loading thread only, before and after every request.
WebUnit& Unit() {
  static WebUnit unit;
  return unit;
}

TComponent* FindRequestModule(std::string_view name) {
  TWebContext* context = WebContext();
  // Outside a request there is no context, and the lookup finds nothing here.
  return context != nullptr ? context->ModuleList().FindModuleName(name) : nullptr;
}

}  // namespace

void InitWeb() {
  WebUnit& unit = Unit();
  if (unit.handler) return;
  unit.handler = std::make_unique<TWebRequestHandler>();
  unit.findHook = RegisterFindGlobalComponent(FindRequestModule);
  RegisterClass(TWebDispatcher::StaticClass());
}

void FinalizeWeb() {
  WebUnit& unit = Unit();
  if (!unit.handler) return;
  UnregisterClass(TWebDispatcher::StaticClass());
  UnregisterFindGlobalComponent(unit.findHook);
  unit.handler.reset();
}

TWebRequestHandler* WebRequestHandler() {
  return Unit().handler.get();
}

}  // namespace qs
