// TcxScriptDispImpl: what scripts see of one of the framework's objects. A wrapper offers the
// object's published properties (events excepted) and the members its wrapper class declares
// (ScriptMembers.h), by name, letter case ignored.
//
//   class TMyStringsDisp : public TcxScriptDispImpl {
//     QS_CLASS_META(TMyStringsDisp, TcxScriptDispMeta)
//    public:
//     using TcxScriptDispImpl::TcxScriptDispImpl;
//   };
//   const TcxScriptDispMeta& TMyStringsDisp::StaticClass() {
//     static const TcxScriptDispClass<TMyStringsDisp> info(
//         "TMyStringsDisp", &TcxScriptDispImpl::StaticClass(), &TStrings::StaticClass(),
//         [](TcxScriptMemberTable<TMyStringsDisp>& m) { m.Read("Count", ...); });
//     return info;
//   }
//
// Wrappers are made by the calling thread's factory (ScriptDispFactory.h), which keeps one
// reference to each. When the factory lets a wrapper go (the thread's release, or the removal
// of its owning component) the wrapper is detached: it forgets its objects and every later
// Invoke fails with DISP_E_EXCEPTION, so a script engine that still holds it never reaches a
// freed object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/scripting/ScriptMembers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/script/Dispatch.h"
#include "platform/script/OleVariant.h"

namespace qs {

class TcxScriptDispImpl;

// The metaclass of wrapper classes: the class they serve, how to make one and their members.
class TcxScriptDispMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // The class of the objects the wrapper class serves; nullptr for wrappers that other
  // wrappers make.
  const TClassInfo* WrappedClass() const { return wrappedClass_; }
  // A new wrapper of this class for the object (of the served class).
  TComPtr<TcxScriptDispImpl> Create(TObject* object) const;
  // The members: those of the parent wrapper class first, then the class's own.
  const std::vector<TcxScriptMember>& Members() const { return members_; }
  // The index of the member of that name (letter case ignored), or -1.
  int IndexOfMember(std::string_view name) const;

 protected:
  void SetWrapper(const TClassInfo* wrappedClass,
                  std::function<TcxScriptDispImpl*(TObject*)> construct,
                  std::vector<TcxScriptMember> ownMembers);

 private:
  const TClassInfo* wrappedClass_ = nullptr;
  std::function<TcxScriptDispImpl*(TObject*)> construct_;
  std::vector<TcxScriptMember> members_;
};

// The metaclass of wrapper class W, which serves `wrappedClass` and declares `members`. W is
// constructed from the object when it has a constructor taking a TObject*.
template <class W>
class TcxScriptDispClass : public TClass<W, TcxScriptDispMeta> {
 public:
  TcxScriptDispClass(std::string name, const TClassInfo* parent, const TClassInfo* wrappedClass,
                     const std::function<void(TcxScriptMemberTable<W>&)>& members = {})
      : TClass<W, TcxScriptDispMeta>(std::move(name), "cxScriptDispImpl", parent) {
    std::vector<TcxScriptMember> own;
    if (members) {
      TcxScriptMemberTable<W> table(own);
      members(table);
    }
    std::function<TcxScriptDispImpl*(TObject*)> construct;
    if constexpr (std::is_constructible_v<W, TObject*>) {
      construct = [](TObject* object) -> TcxScriptDispImpl* { return new W(object); };
    }
    this->SetWrapper(wrappedClass, std::move(construct), std::move(own));
  }
};

class TcxScriptDispImpl : public TObject, public IDispatch {
  QS_CLASS_META(TcxScriptDispImpl, TcxScriptDispMeta)
 public:
  // The wrapper of the object (which may be nullptr for wrappers that hold what they show).
  explicit TcxScriptDispImpl(TObject* wrapped);

  TObject* Wrapped() const { return wrapped_; }
  // The component a wrapper made for a property or method result belongs to, or nullptr.
  TComponent* Parent() const { return parent_; }
  void SetParent(TComponent* parent) { parent_ = parent; }
  bool WrappedIsComponent() const { return wrappedComponent_ != nullptr; }
  // Wrapped when it is a component, otherwise Parent (or nullptr): the factory frees the
  // wrapper when this component is removed.
  TComponent* OwningComponent() const;
  // Forgets the wrapped object and the parent; every later Invoke fails. Wrappers that hold
  // more let go of it too.
  virtual void Detach();
  bool Detached() const { return detached_; }
  // False once the wrapper is detached or its object is gone (it detaches then).
  bool Live();

  // IDispatch.
  HResult GetIDsOfNames(std::string_view name, DISPID& id) override;
  TMemberKind GetMemberKind(DISPID id) override;
  // Never lets an exception out: one raised by the object or a member is DISP_E_EXCEPTION with
  // its message in error->Description.
  HResult Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args, OleVariant* result,
                 TExcepInfo* error) override;

  // A new enumerator over GetItem, or none: the wrapper is not enumerable.
  virtual TComPtr<TcxScriptDispImpl> CreateEnumerator();
  // The name of the member that DISPID_VALUE stands for; "" when there is none.
  virtual std::string_view GetDefaultMember() const { return {}; }
  // The items an enumerator yields.
  virtual OleVariant GetItem(int index);
  virtual int GetItemCount() { return 0; }

  // The script value of an object: its wrapper, made with this wrapper's owning component as
  // its parent; Nothing for nullptr.
  OleVariant WrapResult(TObject* object);

  // The wrapped object; raises EcxScriptObjectReleased when the wrapper was detached or the
  // object is gone.
  TObject* LiveWrapped() const;

  // The wrapped object as the served class T; raises when the wrapper was detached.
  template <class T>
  T& Object() const {
    return *static_cast<T*>(LiveWrapped());
  }

 protected:
  // False once the wrapped object is gone without a removal notice (a collection item that its
  // collection freed); the wrapper then acts as detached.
  virtual bool WrappedExists() const { return true; }

 private:
  // Detaches the wrapper when its object is gone.
  void DetachIfGone();
  HResult InvokeProperty(const TPropInfo& prop, bool put, std::span<OleVariant> args,
                         OleVariant* result);
  HResult InvokeMember(const TcxScriptMember& member, bool put, std::span<OleVariant> args,
                       OleVariant* result);

  TObject* wrapped_;
  TComponent* parent_ = nullptr;
  TComponent* wrappedComponent_;
  bool detached_ = false;
};

// The object behind a script value: the wrapped object of one of our wrappers, nullptr for
// Nothing and empty values. Raises EInvalidCast for any other value and EcxScriptObjectReleased
// for a detached wrapper.
TObject* ScriptObjectOf(const OleVariant& value);

// A script used a wrapper whose objects are gone.
QS_DECLARE_EXCEPTION(EcxScriptObjectReleased, Exception);

}  // namespace qs
