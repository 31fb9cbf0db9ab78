/*
 * Makes, finds and frees the modules that serve a request. BeginRequest drops kept modules that
 * cannot serve it, AutoCreateModules fills in the crAlways ones, lookups add more on demand, and
 * EndRequest decides what stays for the next request. New modules enter through Make, which also
 * records the factories at work so that a nested lookup cannot start the same one twice.
 */
#include "platform/web/WebModuleList.h"

#include <algorithm>

#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/Messages.h"
#include "platform/web/WebExceptions.h"

namespace qs {

TWebModuleList::TWebModuleList(const TWebModuleFactoryList& factories) : factories_(factories) {}

TWebModuleList::~TWebModuleList() {
  while (!items_.empty()) items_.pop_back();
}

TComponent* TWebModuleList::Items(int index) const {
  CheckListIndex(index, ItemCount());
  return items_[static_cast<size_t>(index)].module.get();
}

TComponent* TWebModuleList::FindModuleName(std::string_view name) {
  for (const Item& item : items_)
    if (SameText(item.module->Name(), name)) return item.module.get();
  TAbstractWebModuleFactory* factory = factories_.FindByModuleName(name);
  // A factory still at work yields nullptr here, although its module will exist shortly; callers
  // must accept that.
  if (factory == nullptr || IsMaking(factory)) return nullptr;
  return Make(factory);
}

TComponent* TWebModuleList::FindModuleClass(const TClassInfo& cls) {
  for (const Item& item : items_)
    if (&item.module->ClassType() == &cls) return item.module.get();
  TAbstractWebModuleFactory* factory = factories_.FindByClass(cls);
  if (factory == nullptr || IsMaking(factory)) return nullptr;
  return Make(factory);
}

TComponent* TWebModuleList::AppModule() const {
  for (const Item& item : items_)
    if (item.factory->GetIsAppModule()) return item.module.get();
  return nullptr;
}

void TWebModuleList::AutoCreateModules() {
  for (int i = 0; i < factories_.Count(); ++i) {
    TAbstractWebModuleFactory* factory = factories_.Items(i);
    if (factory->GetCreateMode() != crAlways) continue;
    const TClassInfo* cls = factory->GetComponentClass();
    // Tested right before making: if making A looks up B, B is already listed when its own turn
    // comes and is not made twice.
    bool present = std::any_of(items_.begin(), items_.end(), [cls](const Item& item) {
      return &item.module->ClassType() == cls;
    });
    if (!present) Make(factory);
  }
  if (items_.empty()) throw EWebBrokerException(msg::web::kNoWebModulesActivated);
}

void TWebModuleList::BeginRequest(TWebRequest& request) {
  FreeModules([&request](const Item& item) {
    auto* reusable = As<IReusableWebModule>(item.module.get());
    return reusable != nullptr && !reusable->CanServeRequest(request);
  });
}

void TWebModuleList::EndRequest() {
  onModuleAdded_ = nullptr;
  FreeModules([](const Item& item) {
    // Decided before RequestEnded, so a module about to be freed anyway is not asked to reset
    // itself.
    if (item.factory->GetCacheMode() == caDestroy) return true;
    auto* reusable = As<IReusableWebModule>(item.module.get());
    if (reusable == nullptr) return false;
    // The list is given back from a destructor: a module that cannot tell is not kept.
    try {
      return !reusable->RequestEnded();
    } catch (...) {
      const TExceptionDescription d = DescribeException(std::current_exception());
      WriteLogLine(
          RequestFailureLine({msg::web::kModuleNotKept, d.ClassName, d.Message, {}, d.FilePath}));
      return true;
    }
  });
}

template <class Test>
void TWebModuleList::FreeModules(Test mustGo) {
  // Runs backwards because erasing shifts later items down: with three items it tests 2, 1, 0, and
  // removing 1 moves only the item already tested.
  for (size_t i = items_.size(); i-- > 0;)
    if (mustGo(items_[i])) items_.erase(items_.begin() + i);
}

TComponent* TWebModuleList::Make(TAbstractWebModuleFactory* factory) {
  // A module reading its design asks for its own name; the factory must not recurse.
  struct Making {
    std::vector<const TAbstractWebModuleFactory*>& list;
    // Pops on return and on an exception from GetModule alike; otherwise the factory would stay
    // barred from lookups. Nested makes unwind in reverse order.
    ~Making() { list.pop_back(); }
  } making{making_};
  making_.push_back(factory);
  TComponentPtr<TComponent> module = factory->GetModule();
  if (!module) return nullptr;
  TComponent* result = module.get();
  // Listed before it is announced, so the callback can already find the module in the list.
  items_.push_back({std::move(module), factory});
  if (onModuleAdded_) onModuleAdded_(result);
  return result;
}

bool TWebModuleList::IsMaking(const TAbstractWebModuleFactory* factory) const {
  return std::find(making_.begin(), making_.end(), factory) != making_.end();
}

}  // namespace qs
