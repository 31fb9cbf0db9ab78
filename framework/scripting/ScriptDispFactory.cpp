/*
 * Gives each object one script wrapper and cuts wrappers off when the component they belong to
 * goes away. Wrap reuses a live wrapper or creates one of the best registered class, and Keep
 * stores it and asks its owning component for notice. On removal the notificator calls
 * ComponentRemoved, which leads to Release and Detach. Three containers must change together:
 * wrappers_ holds the references, kept_ the addresses already stored, and made_ the wrapper of
 * each object.
 */
#include "framework/scripting/ScriptDispFactory.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/render/ClientScriptThreadList.h"

namespace qs {

void TcxScriptDispClassFactory::RegisterClass(const TcxScriptDispMeta& cls) {
  if (std::find(classes_.begin(), classes_.end(), &cls) == classes_.end()) classes_.push_back(&cls);
}

const TcxScriptDispMeta* TcxScriptDispClassFactory::FindWrapperClass(
    const TClassInfo& objectClass) const {
  const TcxScriptDispMeta* best = nullptr;
  for (const TcxScriptDispMeta* cls : classes_) {
    const TClassInfo* served = cls->WrappedClass();
    // Wrapper classes that serve no object class, such as the enumerator's, are never chosen by
    // object.
    if (served == nullptr || !objectClass.InheritsFrom(served)) continue;
    if (served == &objectClass) return cls;
    // The nearest ancestor wins in either order of registration: for a class derived from
    // TCollectionItem, a wrapper serving TCollectionItem beats one serving an ancestor of it.
    if (best == nullptr || served->InheritsFrom(best->WrappedClass())) best = cls;
  }
  return best;
}

TcxScriptDispClassFactory& ScriptDispClassFactory() {
  static TcxScriptDispClassFactory factory;
  return factory;
}

void TComponentNotificator::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && onRemoved_) onRemoved_(component);
}

TcxScriptDispFactory::TcxScriptDispFactory()
    : notificator_(MakeOwnerless<TComponentNotificator>()) {
  // The callback holds a bare this, so the notificator must not outlive the factory.
  notificator_->SetOnRemoved([this](TComponent* component) { ComponentRemoved(component); });
}

TcxScriptDispFactory::~TcxScriptDispFactory() {
  // Scripts may still hold references, so the wrappers can live on after the factory; detaching
  // ends their tie to it.
  for (const TComPtr<TcxScriptDispImpl>& wrapper : wrappers_) wrapper->Detach();
}

TComPtr<TcxScriptDispImpl> TcxScriptDispFactory::Wrap(TObject* object, TComponent* parent) {
  if (object == nullptr) return nullptr;
  // An object that is itself a wrapper is kept and handed back, not wrapped a second time.
  if (auto* wrapper = dynamic_cast<TcxScriptDispImpl*>(object)) {
    TComPtr<TcxScriptDispImpl> kept(wrapper);
    Keep(kept);
    return kept;
  }
  if (auto made = made_.find(object); made != made_.end()) {
    if (made->second->Live()) return TComPtr<TcxScriptDispImpl>(made->second);
    // The wrapper of an object freed before, whose address a new one took.
    made_.erase(made);
  }
  const TcxScriptDispMeta* cls = ScriptDispClassFactory().FindWrapperClass(object->ClassType());
  if (cls == nullptr) return nullptr;
  TComPtr<TcxScriptDispImpl> wrapper = cls->Create(object);
  wrapper->SetParent(parent);
  // made_ holds a bare pointer; the reference that keeps the wrapper alive is the one Keep stores.
  made_.emplace(object, wrapper.Get());
  Keep(wrapper);
  return wrapper;
}

void TcxScriptDispFactory::Keep(TComPtr<TcxScriptDispImpl> wrapper) {
  // A wrapper seen before stops here, so it is stored once and its owner is asked for notice once.
  if (!kept_.insert(wrapper.Get()).second) return;
  if (TComponent* owner = wrapper->OwningComponent()) owner->FreeNotification(notificator_.get());
  wrappers_.push_back(std::move(wrapper));
}

void TcxScriptDispFactory::ComponentRemoved(TComponent* component) {
  // This takes in wrappers of objects that belong to the component as well as the component's own.
  Release([component](const TcxScriptDispImpl& w) { return w.OwningComponent() == component; });
}

void TcxScriptDispFactory::Release(const std::function<bool(const TcxScriptDispImpl&)>& test) {
  // These references keep the wrappers alive once wrappers_ drops them. The test runs twice on
  // each wrapper and must answer the same both times, or a wrapper would leave the list without
  // being detached.
  std::vector<TComPtr<TcxScriptDispImpl>> going;
  for (const TComPtr<TcxScriptDispImpl>& wrapper : wrappers_)
    if (test(*wrapper)) going.push_back(wrapper);
  std::erase_if(wrappers_, [&](const TComPtr<TcxScriptDispImpl>& w) { return test(*w); });
  for (const TComPtr<TcxScriptDispImpl>& wrapper : going) {
    kept_.erase(wrapper.Get());
    if (wrapper->Wrapped() != nullptr) {
      auto made = made_.find(wrapper->Wrapped());
      // Wrap may have given the same address to a newer wrapper, whose entry must stay.
      if (made != made_.end() && made->second == wrapper.Get()) made_.erase(made);
    }
    wrapper->Detach();
  }
}

namespace {

TcxMultiThreadList<TcxScriptDispFactory>& Factories() {
  static TcxMultiThreadList<TcxScriptDispFactory> factories;
  return factories;
}

}  // namespace

TcxScriptDispFactory& ScriptDispFactory() {
  return Factories().Current();
}

void ReleaseScriptDispThread() {
  // Freed outside the list's lock: the wrappers' last references may go with it.
  std::unique_ptr<TcxScriptDispFactory> factory = Factories().TakeCurrent();
}

void ReleaseScriptDispThreads() {
  // This empties the whole list, where ReleaseScriptDispThread takes out the current factory
  // alone.
  Factories().Clear();
}

}  // namespace qs
