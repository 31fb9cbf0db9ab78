// The making of wrappers: the process-wide registry of wrapper classes and the per-thread
// factories that make and keep the wrappers of one thread.
//
//   DispatchPtr request = ScriptDispFactory().Wrap(&WebContext()->Request());
//   ...                                  // the script runs and uses it
//   ReleaseScriptDispThread();           // at the end of the run: every wrapper is detached
//
// A wrapper lives at most until its thread's release, or until the component it belongs to
// is removed (TcxScriptDispImpl::OwningComponent), whichever comes first.
#pragma once

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/scripting/ScriptDispImpl.h"
#include "platform/rtl/Component.h"

namespace qs {

// The registered wrapper classes. Filled at start-up, before requests, and only read after.
class TcxScriptDispClassFactory {
 public:
  // Registers the wrapper class; a class registered already stays where it is.
  void RegisterClass(const TcxScriptDispMeta& cls);
  // Forgets every class.
  void Clear() { classes_.clear(); }
  // The wrapper class for objects of that class: among the classes whose served class the
  // object's class derives from, the one serving the most derived class (the first that serves
  // exactly that class); nullptr when none serves it.
  const TcxScriptDispMeta* FindWrapperClass(const TClassInfo& objectClass) const;

 private:
  std::vector<const TcxScriptDispMeta*> classes_;
};

// The process's registry.
TcxScriptDispClassFactory& ScriptDispClassFactory();

// Receives the removal notices of the components that wrappers belong to.
class TComponentNotificator : public TComponent {
 public:
  using TComponent::TComponent;
  using TRemoved = std::function<void(TComponent* component)>;
  void SetOnRemoved(TRemoved handler) { onRemoved_ = std::move(handler); }
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TRemoved onRemoved_;
};

// The wrappers made on one thread, each kept by one reference.
class TcxScriptDispFactory {
 public:
  TcxScriptDispFactory();
  // Detaches and lets go of every wrapper.
  ~TcxScriptDispFactory();
  TcxScriptDispFactory(const TcxScriptDispFactory&) = delete;
  TcxScriptDispFactory& operator=(const TcxScriptDispFactory&) = delete;

  // The wrapper of the object: a wrapper itself is kept and returned as it is; otherwise the
  // one made on this thread for the object, or a new one of the registered class for its
  // class. None for nullptr and for objects no class serves.
  DispatchPtr Wrap(TObject* object) { return DispatchPtr(Wrap(object, nullptr)); }
  // The same; a new wrapper gets `parent` as its parent.
  TComPtr<TcxScriptDispImpl> Wrap(TObject* object, TComponent* parent);
  // Detaches and lets go of every wrapper whose owning component it is.
  void ComponentRemoved(TComponent* component);

 private:
  void Keep(TComPtr<TcxScriptDispImpl> wrapper);
  void Release(const std::function<bool(const TcxScriptDispImpl&)>& test);

  std::vector<TComPtr<TcxScriptDispImpl>> wrappers_;
  std::unordered_set<const TcxScriptDispImpl*> kept_;
  // The wrappers made for objects (not those kept as they came), by object.
  std::unordered_map<const TObject*, TcxScriptDispImpl*> made_;
  TComponentPtr<TComponentNotificator> notificator_;
};

// The calling thread's factory, made on first use.
TcxScriptDispFactory& ScriptDispFactory();
// Frees the calling thread's factory with its wrappers (nothing when it has none).
void ReleaseScriptDispThread();
// Frees every thread's factory; for the end of the process.
void ReleaseScriptDispThreads();

}  // namespace qs
