/*
 * Supplies the modules and the factory that the request handler tests register. A TTestFactory
 * makes a component of the class in its options at each GetModule call and counts it, so tests can
 * tell reuse from a new instance. TAppModule hands its work to the process-wide Script(), which
 * logs each step and runs the callbacks a test has set. TReusableModule takes its answers from the
 * request's query, while TDispatchModule relies on a dispatcher it sets up when constructed.
 */
#include "tests/platform/web/WebFixtures.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs::test {

void EnsureWebTestForms() {
  static std::once_flag registered;
  std::call_once(registered, RegisterWebTestForms);
}

TTestFactory::TTestFactory(TestFactoryOptions options) : options_(std::move(options)) {
  // The page info must come from options_, because the options parameter has already been moved
  // from.
  SetWebPageInfo(std::move(options_.page));
}

TComponentPtr<TComponent> TTestFactory::GetModule() {
  ++made_;
  TComponentPtr<TComponent> module(options_.cls->CreateComponent(nullptr));
  // A name the component already has is kept. Unnamed factories skip this step, so a lookup by
  // component name cannot match their modules.
  if (options_.nameModules && module->Name().empty()) module->SetName(options_.moduleName);
  return module;
}

const TClassInfo& TPlainModule::StaticClass() {
  static const TClass<TPlainModule> info("TPlainModule", "WebFixtures", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TReusableModule::StaticClass() {
  static const TClass<TReusableModule> info("TReusableModule", "WebFixtures",
                                            &TComponent::StaticClass());
  return info;
}

bool TReusableModule::CanServeRequest(TWebRequest& request) {
  // The query is kept because RequestEnded gets no request and still has to answer by it.
  query_ = request.Query();
  return query_ != "new";
}

bool TReusableModule::RequestEnded() {
  if (query_ == "throw") throw Exception("cannot tell");
  return query_ != "dirty";
}

const TClassInfo& TOtherModule::StaticClass() {
  static const TClass<TOtherModule> info("TOtherModule", "WebFixtures", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TCatalog::StaticClass() {
  static const TClass<TCatalog> info("TCatalog", "WebFixtures", &TDataModule::StaticClass());
  return info;
}

const TClassInfo& TDispatchModule::StaticClass() {
  static const TClass<TDispatchModule> info("TDispatchModule", "WebFixtures",
                                            &TComponent::StaticClass());
  return info;
}

TDispatchModule::TDispatchModule(TComponent* owner) : TComponent(owner) {
  TWebActionItem* hello = Create<TWebDispatcher>("Dispatcher")->Actions()->Add();
  hello->SetPathInfo("/hello");
  hello->SetOnAction([](TObject*, TWebRequest*, TWebResponse* response, bool&) {
    response->SetContent("hello from the dispatcher");
  });
}

AppScript& Script() {
  static AppScript script;
  return script;
}

const TClassInfo& TAppModule::StaticClass() {
  static const TClass<TAppModule> info("TAppModule", "WebFixtures", &TComponent::StaticClass());
  return info;
}

void TAppModule::BeginRequest(TAbstractWebModuleList& list, TWebRequest& req, TWebResponse& resp) {
  modules = &list;
  request = &req;
  response = &resp;
  Script().Log("begin " + req.PathInfo());
}

bool TAppModule::HandleRequest() {
  Script().Log("handle");
  // Without a callback the request counts as not handled.
  return Script().handle ? Script().handle(*this) : false;
}

void TAppModule::EndRequest() {
  Script().Log("end");
  // The pointers are valid only between BeginRequest and EndRequest, so none is left over in a
  // cached module.
  modules = nullptr;
  request = nullptr;
  response = nullptr;
}

void TAppModule::HandleException(const Exception& e, bool& handled) {
  Script().Log("exception " + e.Message());
  if (Script().onException) Script().onException(e, handled);
}

}  // namespace qs::test
