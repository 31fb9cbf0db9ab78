/*
 * Holds the module factories an application registers and finds them again by module name, class
 * or application role. The lookups scan in registration order and return the first match as a
 * borrowed pointer, while ownership stays with the list. Add refuses a factory before the list
 * changes.
 */
#include "platform/web/WebModuleFactory.h"

#include <algorithm>

#include "platform/rtl/ListIndex.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/Messages.h"
#include "platform/web/WebExceptions.h"

namespace qs {

void TAbstractWebPageModuleFactory::SetWebPageInfo(std::unique_ptr<TAbstractWebPageInfo> pageInfo) {
  pageInfo_ = std::move(pageInfo);
  // Attached after the move, so an AttachToFactory override that calls GetWebPageInfo on the
  // factory already gets this page info.
  if (pageInfo_) pageInfo_->AttachToFactory(this);
}

void TWebModuleFactoryList::Add(std::unique_ptr<TAbstractWebModuleFactory> factory) {
  // Compares object identity: two factories with equal module names are both accepted, and
  // FindByModuleName then returns the earlier one.
  bool present = std::any_of(factories_.begin(), factories_.end(),
                             [&factory](const auto& f) { return f.get() == factory.get(); });
  if (present) {
    // The list owns this object already; the second handle must not free it.
    (void)factory.release();
    throw EWebBrokerException(msg::web::kWebModuleFactoryRegistered);
  }
  if (factory->GetIsAppModule() && AppModuleFactory() != nullptr)
    throw EWebBrokerException(msg::web::kWebAppModuleFactoryRegistered);
  factories_.push_back(std::move(factory));
}

TAbstractWebModuleFactory* TWebModuleFactoryList::Items(int index) const {
  CheckListIndex(index, Count());
  return factories_[static_cast<size_t>(index)].get();
}

TAbstractWebModuleFactory* TWebModuleFactoryList::FindByModuleName(std::string_view name) const {
  for (const auto& f : factories_)
    if (SameText(f->GetModuleName(), name)) return f.get();
  return nullptr;
}

TAbstractWebModuleFactory* TWebModuleFactoryList::FindByClass(const TClassInfo& cls) const {
  // Compares class-info addresses, so a factory of a derived class does not match its base.
  for (const auto& f : factories_)
    if (f->GetComponentClass() == &cls) return f.get();
  return nullptr;
}

TAbstractWebModuleFactory* TWebModuleFactoryList::AppModuleFactory() const {
  for (const auto& f : factories_)
    if (f->GetIsAppModule()) return f.get();
  return nullptr;
}

}  // namespace qs
