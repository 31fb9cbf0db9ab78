/*
 * Tracks the request served on each thread through a thread-local pointer, and looks up pages and
 * modules in that request's module list. Contexts form a stack: each remembers the one it
 * displaced and puts it back when destroyed, so they must be destroyed on their own thread in
 * reverse order of creation. The page lookups share FindPageFactory, which walks the factories in
 * list order.
 */
#include "platform/web/WebContext.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebModuleList.h"

namespace qs {
namespace {

thread_local TWebContext* current = nullptr;

}  // namespace

const TClassInfo& TWebContext::StaticClass() {
  static const TClass<TWebContext> info("TWebContext", "WebCntxt", &TObject::StaticClass());
  return info;
}

TWebContext::TWebContext(TAbstractWebModuleList& modules, TAbstractWebSession* session,
                         TWebResponse& response, TWebRequest& request)
    : modules_(modules),
      session_(session),
      response_(response),
      request_(request),
      previous_(current) {
  current = this;
}

TWebContext::~TWebContext() {
  current = previous_;
}

// Unlike a nested context, this puts nullptr in place, so WebContext() reports no request until
// the destructor restores the pointer.
TWebContextSuspension::TWebContextSuspension() : suspended_(current) {
  current = nullptr;
}

TWebContextSuspension::~TWebContextSuspension() {
  current = suspended_;
}

TComponent* TWebContext::FindModuleClass(const TClassInfo& cls) const {
  return modules_.FindModuleClass(cls);
}

TAbstractWebModuleFactory* TWebContext::FindPageFactory(std::string_view name, bool publishedOnly,
                                                        bool loginRequiredOnly) const {
  for (int i = 0; i < modules_.FactoryCount(); ++i) {
    TAbstractWebModuleFactory* factory = modules_.Factories(i);
    TAbstractWebPageInfo* info = factory->GetWebPageInfo();
    // A factory without page info makes a plain module, not a page, and is passed over.
    if (info == nullptr) continue;
    if (publishedOnly && !info->GetIsPublished()) continue;
    if (loginRequiredOnly && !info->GetIsLoginRequired()) continue;
    if (SameText(info->GetPageName(), name)) return factory;
  }
  return nullptr;
}

TAbstractWebPageInfo* TWebContext::FindPageInfo(std::string_view name, bool publishedOnly,
                                                bool loginRequiredOnly) const {
  TAbstractWebModuleFactory* factory = FindPageFactory(name, publishedOnly, loginRequiredOnly);
  return factory != nullptr ? factory->GetWebPageInfo() : nullptr;
}

TComponent* TWebContext::FindPage(std::string_view name, bool publishedOnly,
                                  bool loginRequiredOnly) const {
  TAbstractWebModuleFactory* factory = FindPageFactory(name, publishedOnly, loginRequiredOnly);
  // Finding the factory does not need the module to exist; it is asked for by module name only
  // once a page has matched.
  return factory != nullptr ? modules_.FindModuleName(factory->GetModuleName()) : nullptr;
}

int TWebContext::PageCount() const {
  int count = 0;
  for (int i = 0; i < modules_.FactoryCount(); ++i)
    if (modules_.Factories(i)->GetWebPageInfo() != nullptr) ++count;
  return count;
}

TAbstractWebPageInfo* TWebContext::Pages(int index) const {
  int seen = 0;
  for (int i = 0; i < modules_.FactoryCount(); ++i) {
    TAbstractWebPageInfo* info = modules_.Factories(i)->GetWebPageInfo();
    // The null test comes first so that seen counts pages only. With factories page, plain, page,
    // index 1 skips the plain one and returns the third factory's info. A negative index never
    // equals seen and ends in the error below.
    if (info != nullptr && seen++ == index) return info;
  }
  ListIndexError(index);
}

TWebContext* WebContext() {
  return current;
}

}  // namespace qs
