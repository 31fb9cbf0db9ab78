/*
 * Answers a script engine's calls on a wrapped object. GetIDsOfNames turns a name into an
 * identifier, looking at the object's published properties and then at the wrapper class's
 * members. Invoke takes the identifier back to that property or member, checks the argument count,
 * converts the arguments and runs it. Objects among the results of published properties go out
 * through WrapResult, so the script receives them as wrappers from the calling thread's factory.
 * The object pointers and the detached flag are shared by these steps: once Detach has run, Invoke
 * ends in DISP_E_EXCEPTION.
 */
#include "framework/scripting/ScriptDispImpl.h"

#include <exception>
#include <vector>

#include "framework/scripting/Messages.h"
#include "framework/scripting/ScriptDispFactory.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

// Member identifiers: a published property of the wrapped object is its index in the class's
// property list plus 1 (0 is the default member), a member of the wrapper class its index in
// the class's member list plus kMemberBase. Both lists are fixed per class, so identifiers are
// the same for every wrapper of one wrapper class and wrapped class.
constexpr DISPID kMemberBase = 0x10000;

// The published property of that identifier, or nullptr (events are not members).
const TPropInfo* PropertyOf(const TObject* wrapped, DISPID id) {
  // The range check comes before the indexing: identifier 1 gives props[0], and in a class with 5
  // properties identifier 6 is refused. A wrapper made without an object has no properties to
  // find, only members.
  if (wrapped == nullptr || id < 1 || id >= kMemberBase) return nullptr;
  const auto& props = wrapped->ClassType().Properties();
  if (static_cast<size_t>(id) > props.size()) return nullptr;
  const TPropInfo* prop = props[id - 1];
  return prop->Kind == TTypeKind::tkMethod ? nullptr : prop;
}

}  // namespace

TComPtr<TcxScriptDispImpl> TcxScriptDispMeta::Create(TObject* object) const {
  // Wrapper classes that have no constructor taking a TObject* leave construct_ empty; the caller
  // then gets an empty pointer.
  if (!construct_) return nullptr;
  return TComPtr<TcxScriptDispImpl>(construct_(object));
}

int TcxScriptDispMeta::IndexOfMember(std::string_view name) const {
  // The first match wins, and inherited members stand first, so an inherited member hides one of
  // the same name added by a derived class.
  for (size_t i = 0; i < members_.size(); ++i)
    if (SameText(members_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TcxScriptDispMeta::SetWrapper(const TClassInfo* wrappedClass,
                                   std::function<TcxScriptDispImpl*(TObject*)> construct,
                                   std::vector<TcxScriptMember> ownMembers) {
  wrappedClass_ = wrappedClass;
  construct_ = std::move(construct);
  // The parent's members are copied to the front, so a member keeps its index, and with it its
  // identifier, in derived wrapper classes. With 3 inherited members the first own one gets index
  // 3. The copy is taken here, so the parent's metaclass must already be filled.
  if (const auto* parent = dynamic_cast<const TcxScriptDispMeta*>(ClassParent()))
    members_ = parent->Members();
  for (TcxScriptMember& member : ownMembers) members_.push_back(std::move(member));
}

const TcxScriptDispMeta& TcxScriptDispImpl::StaticClass() {
  static const TcxScriptDispClass<TcxScriptDispImpl> info(
      "TcxScriptDispImpl", &TObject::StaticClass(), &TObject::StaticClass());
  return info;
}

// The component cast is done once, while the object is known to be there; OwningComponent can then
// answer without touching the object.
TcxScriptDispImpl::TcxScriptDispImpl(TObject* wrapped)
    : wrapped_(wrapped), wrappedComponent_(As<TComponent>(wrapped)) {}

TComponent* TcxScriptDispImpl::OwningComponent() const {
  // A wrapped component goes with its own removal, whichever component asked for it.
  return wrappedComponent_ != nullptr ? wrappedComponent_ : parent_;
}

void TcxScriptDispImpl::Detach() {
  // A flag of its own is needed because a null wrapped_ does not mean detached: a wrapper may be
  // made for nullptr and still be live.
  detached_ = true;
  wrapped_ = nullptr;
  wrappedComponent_ = nullptr;
  parent_ = nullptr;
}

TObject* TcxScriptDispImpl::LiveWrapped() const {
  if (detached_ || !WrappedExists())
    throw EcxScriptObjectReleased(msg::scripting::kScriptObjectReleased);
  return wrapped_;
}

void TcxScriptDispImpl::DetachIfGone() {
  if (!detached_ && !WrappedExists()) Detach();
}

bool TcxScriptDispImpl::Live() {
  DetachIfGone();
  return !detached_;
}

HResult TcxScriptDispImpl::GetIDsOfNames(std::string_view name, DISPID& id) {
  DetachIfGone();
  id = DISPID_UNKNOWN;
  // Properties are searched first, so a published property hides a wrapper member of the same
  // name. After detaching there is no object to ask, and only the wrapper's members are still
  // found.
  if (wrapped_ != nullptr) {
    const auto& props = wrapped_->ClassType().Properties();
    for (size_t i = 0; i < props.size(); ++i) {
      if (props[i]->Kind != TTypeKind::tkMethod && SameText(props[i]->Name, name)) {
        id = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
  }
  const int member = ClassType().IndexOfMember(name);
  if (member < 0) return DISP_E_UNKNOWNNAME;
  // Member 2 becomes 0x10002, clear of the property identifiers, which PropertyOf accepts only
  // below kMemberBase.
  id = kMemberBase + member;
  return S_OK;
}

TMemberKind TcxScriptDispImpl::GetMemberKind(DISPID id) {
  if (id == DISPID_NEWENUM) return TMemberKind::mkMethod;
  if (id == DISPID_VALUE) {
    const int member = ClassType().IndexOfMember(GetDefaultMember());
    if (member < 0) return TMemberKind::mkProperty;
    id = kMemberBase + member;
  }
  const auto& members = ClassType().Members();
  if (id >= kMemberBase && static_cast<size_t>(id - kMemberBase) < members.size()) {
    const TcxScriptMember& member = members[id - kMemberBase];
    // A member that takes parameters counts as a method even when it was not declared as one.
    return member.IsMethod || !member.Params.empty() ? TMemberKind::mkMethod
                                                     : TMemberKind::mkProperty;
  }
  // Published properties end here, and so do identifiers that name nothing; it is Invoke that
  // refuses the latter.
  return TMemberKind::mkProperty;
}

HResult TcxScriptDispImpl::Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args,
                                  OleVariant* result, TExcepInfo* error) {
  // Cleared before anything can fail, so the caller finds an empty value after every error return.
  if (result != nullptr) *result = OleVariant();
  try {
    // Called for its exception alone, before the object is touched. It stands inside the try block
    // so that a detached wrapper gives DISP_E_EXCEPTION and nothing is thrown into the engine.
    LiveWrapped();
    if (id == DISPID_NEWENUM) {
      TComPtr<TcxScriptDispImpl> enumerator = CreateEnumerator();
      if (!enumerator) return DISP_E_UNKNOWNINTERFACE;
      OleVariant value = WrapResult(enumerator.Get());
      if (result != nullptr) *result = std::move(value);
      return S_OK;
    }
    // The default member is looked up by name and replaced by its ordinary identifier, then
    // handled below like any other member.
    if (id == DISPID_VALUE) {
      const int member = ClassType().IndexOfMember(GetDefaultMember());
      if (member < 0) return DISP_E_MEMBERNOTFOUND;
      id = kMemberBase + member;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const auto& members = ClassType().Members();
    if (id >= kMemberBase && static_cast<size_t>(id - kMemberBase) < members.size())
      return InvokeMember(members[id - kMemberBase], put, args, result);
    if (const TPropInfo* prop = PropertyOf(wrapped_, id))
      return InvokeProperty(*prop, put, args, result);
    return DISP_E_MEMBERNOTFOUND;
  } catch (const std::exception& e) {
    if (error != nullptr) {
      *error = TExcepInfo();
      error->Description = e.what();
      error->SCode = E_FAIL;
    }
  } catch (...) {
    // Exceptions not derived from std::exception carry no message that could be read here, so a
    // fixed text is reported.
    if (error != nullptr) {
      *error = TExcepInfo();
      error->Description = msg::scripting::kUnknownException;
      error->SCode = E_FAIL;
    }
  }
  return DISP_E_EXCEPTION;
}

HResult TcxScriptDispImpl::InvokeProperty(const TPropInfo& prop, bool put,
                                          std::span<OleVariant> args, OleVariant* result) {
  const TcxScriptType type = TcxScriptType::Of(prop);
  if (put) {
    if (!prop.IsWritable()) return DISP_E_UNKNOWNINTERFACE;
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    prop.Set(wrapped_, ScriptArgument(args[0], type));
    return S_OK;
  }
  if (!args.empty()) return DISP_E_BADPARAMCOUNT;
  // The getter runs even when the caller wants no result, so its side effects and exceptions are
  // the same either way.
  OleVariant value = ScriptResultOf(*this, prop.Get(wrapped_), type);
  if (result != nullptr) *result = std::move(value);
  return S_OK;
}

HResult TcxScriptDispImpl::InvokeMember(const TcxScriptMember& member, bool put,
                                        std::span<OleVariant> args, OleVariant* result) {
  if (put ? !member.Set : !member.Get) return DISP_E_UNKNOWNINTERFACE;
  // An assignment carries the new value after the parameters: a member with one parameter expects
  // 1 argument when read and 2 when assigned, and args.back() is then the value.
  const size_t count = member.Params.size() + (put ? 1 : 0);
  if (args.size() != count) return DISP_E_BADPARAMCOUNT;
  std::vector<TPropValue> converted;
  converted.reserve(member.Params.size());
  // All parameters are converted before the member runs, so a bad argument fails the call without
  // the member having started.
  for (size_t i = 0; i < member.Params.size(); ++i)
    converted.push_back(ScriptArgument(args[i], member.Params[i].Type));
  if (put) {
    member.Set(*this, converted, ScriptArgument(args.back(), *member.Type));
    return S_OK;
  }
  OleVariant value = member.Get(*this, converted);
  if (result != nullptr) *result = std::move(value);
  return S_OK;
}

TComPtr<TcxScriptDispImpl> TcxScriptDispImpl::CreateEnumerator() {
  return nullptr;
}

OleVariant TcxScriptDispImpl::GetItem(int) {
  return OleVariant();
}

OleVariant TcxScriptDispImpl::WrapResult(TObject* object) {
  if (object == nullptr) return OleVariant(DispatchPtr());
  // The new wrapper gets this wrapper's owning component as its parent, so it is released together
  // with it when that component is removed.
  return OleVariant(DispatchPtr(ScriptDispFactory().Wrap(object, OwningComponent())));
}

OleVariant ScriptResultOf(TcxScriptDispImpl& wrapper, const TPropValue& value,
                          const TcxScriptType& type) {
  // Objects need the wrapper, which knows the owner to pass on; other kinds are converted without
  // it.
  if (type.Kind == TTypeKind::tkClass) return wrapper.WrapResult(std::get<TObject*>(value));
  return ScriptResult(value, type);
}

TObject* ScriptObjectOf(const OleVariant& value) {
  if (value.IsEmpty()) return nullptr;
  if (!value.IsObject()) throw EInvalidCast(msg::kInvalidCast);
  // Nothing is an object value with a null pointer, which differs from an empty value but gives
  // the same answer.
  if (!value.Object()) return nullptr;
  const auto* wrapper = dynamic_cast<const TcxScriptDispImpl*>(value.Object().Get());
  if (wrapper == nullptr) throw EInvalidCast(msg::kInvalidCast);
  return wrapper->LiveWrapped();
}

}  // namespace qs
