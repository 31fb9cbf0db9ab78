#include "platform/script/jscript/JScriptDispatch.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/script/Messages.h"
#include "platform/script/OleVariant.h"
#include "platform/script/jscript/JScriptErrors.h"
#include "platform/script/jscript/JScriptRun.h"
#include "platform/script/jscript/JScriptText.h"
#include "platform/script/jscript/JScriptValues.h"

namespace qs::jscript {
namespace {

// Hidden keys (scripts can neither read nor forge them; on a proxy they reach its target).
constexpr const char* kObjectKey = DUK_HIDDEN_SYMBOL("Object");  // target: the object's index
constexpr const char* kOwnerKey = DUK_HIDDEN_SYMBOL("Owner");    // method: its object's index
constexpr const char* kMemberKey = DUK_HIDDEN_SYMBOL("Member");  // method: its DISPID
constexpr const char* kNameKey = DUK_HIDDEN_SYMBOL("Name");      // method: its name
constexpr const char* kEnumKey = DUK_HIDDEN_SYMBOL("Enum");      // Enumerator: its enumerator
constexpr const char* kItemKey = DUK_HIDDEN_SYMBOL("Item");      // Enumerator: current item
constexpr const char* kAtEndKey = DUK_HIDDEN_SYMBOL("AtEnd");    // Enumerator: past the end
// The run's global stash: the proxies by object index, the traps, the default-value function.
constexpr const char* kProxiesKey = "proxies";
constexpr const char* kHandlerKey = "handler";
constexpr const char* kDefaultValueKey = "defaultValue";

bool IsName(duk_context* ctx, duk_idx_t idx) {
  return duk_is_string(ctx, idx) && !duk_is_symbol(ctx, idx);
}

// The object whose index the value at idx carries under the key.
IDispatch* ObjectOf(duk_context* ctx, duk_idx_t idx, const char* key) {
  duk_get_prop_string(ctx, idx, key);
  IDispatch* object =
      duk_is_number(ctx, -1) ? JScriptRun::Current().Object(duk_get_number(ctx, -1)) : nullptr;
  duk_pop(ctx);
  return object;
}

IDispatch* RequireObject(duk_context* ctx, duk_idx_t idx, const char* key) {
  IDispatch* object = ObjectOf(ctx, idx, key);
  if (object == nullptr) ThrowError(ctx, E_POINTER, ResultText(E_POINTER));
  return object;
}

std::vector<OleVariant> Arguments(duk_context* ctx) {
  const duk_idx_t count = duk_get_top(ctx);
  std::vector<OleVariant> args;
  args.reserve(static_cast<size_t>(count));
  for (duk_idx_t i = 0; i < count; ++i) args.push_back(VariantAt(ctx, i));
  return args;
}

OleVariant Invoke(duk_context* ctx, IDispatch& object, DISPID id, uint16_t flags,
                  std::span<OleVariant> args, std::string_view member) {
  OleVariant result;
  TExcepInfo error;
  const HResult failure = object.Invoke(id, flags, args, &result, &error);
  if (Failed(failure)) ThrowFailure(ctx, failure, error, member);
  return result;
}

// The collection's enumerator: the error of the result when the collection has none.
DispatchPtr OpenEnumerator(duk_context* ctx, IDispatch& collection) {
  OleVariant enumerator =
      Invoke(ctx, collection, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, {});
  if (!enumerator.IsObject() || dynamic_cast<IEnumVARIANT*>(enumerator.Object().Get()) == nullptr)
    ThrowError(ctx, kNotACollectionCode, msg::script::kNotACollection);
  return enumerator.Object();
}

// Fetches the next element: true with the element, false at the end.
bool NextElement(duk_context* ctx, IDispatch& enumerator, OleVariant& element) {
  uint32_t fetched = 0;
  const HResult failure = dynamic_cast<IEnumVARIANT&>(enumerator).Next(1, &element, fetched);
  if (Failed(failure)) ThrowError(ctx, failure, ResultText(failure));
  return fetched == 1;
}

duk_ret_t CallDefault(duk_context* ctx) {
  std::vector<OleVariant> args = Arguments(ctx);
  duk_push_current_function(ctx);
  IDispatch* object = RequireObject(ctx, -1, kObjectKey);
  PushVariant(ctx,
              Invoke(ctx, *object, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, {}));
  return 1;
}

duk_ret_t CallMethod(duk_context* ctx) {
  std::vector<OleVariant> args = Arguments(ctx);
  duk_push_current_function(ctx);
  IDispatch* object = RequireObject(ctx, -1, kOwnerKey);
  duk_get_prop_string(ctx, -1, kMemberKey);
  const auto id = static_cast<DISPID>(duk_get_number(ctx, -1));
  duk_get_prop_string(ctx, -2, kNameKey);
  duk_size_t length = 0;
  const char* name = duk_get_lstring(ctx, -1, &length);
  PushVariant(ctx, Invoke(ctx, *object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args,
                          std::string_view(name != nullptr ? name : "", length)));
  return 1;
}

// toString and valueOf of an object that has no members of those names: its default value,
// as JScript converts an object.
duk_ret_t DefaultValue(duk_context* ctx) {
  duk_push_this(ctx);
  IDispatch* object = DispatchAt(ctx, -1);
  if (object == nullptr) ThrowError(ctx, E_POINTER, ResultText(E_POINTER));
  PushVariant(ctx, Invoke(ctx, *object, DISPID_VALUE, DISPATCH_PROPERTYGET, {}, {}));
  return 1;
}

void PushStashed(duk_context* ctx, const char* key) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, key);
  duk_remove(ctx, -2);
}

// The method function of the member, made once per object and member.
void PushMethod(duk_context* ctx, duk_idx_t target, DISPID id, std::string_view name) {
  const std::string key = std::string(DUK_HIDDEN_SYMBOL("M")) + std::to_string(id);
  if (duk_get_prop_string(ctx, target, key.c_str())) return;
  duk_pop(ctx);
  duk_push_c_function(ctx, Guarded<&CallMethod>, DUK_VARARGS);
  duk_get_prop_string(ctx, target, kObjectKey);
  duk_put_prop_string(ctx, -2, kOwnerKey);
  duk_push_number(ctx, id);
  duk_put_prop_string(ctx, -2, kMemberKey);
  PushText(ctx, name);
  duk_put_prop_string(ctx, -2, kNameKey);
  duk_dup_top(ctx);
  duk_put_prop_string(ctx, target, key.c_str());
}

// get(target, key, receiver)
duk_ret_t GetTrap(duk_context* ctx) {
  if (!IsName(ctx, 1)) return 0;
  IDispatch* object = RequireObject(ctx, 0, kObjectKey);
  const std::string name = TextAt(ctx, 1);
  DISPID id = DISPID_UNKNOWN;
  const HResult failure = object->GetIDsOfNames(name, id);
  if (Failed(failure)) {
    if (name == "toString" || name == "valueOf") {
      PushStashed(ctx, kDefaultValueKey);
      return 1;
    }
    ThrowError(ctx, failure, ResultText(failure), name);
  }
  if (object->GetMemberKind(id) == TMemberKind::mkMethod) {
    PushMethod(ctx, 0, id, name);
  } else {
    PushVariant(ctx, Invoke(ctx, *object, id, DISPATCH_PROPERTYGET, {}, name));
  }
  return 1;
}

// set(target, key, value, receiver)
duk_ret_t SetTrap(duk_context* ctx) {
  if (!IsName(ctx, 1)) return 0;
  IDispatch* object = RequireObject(ctx, 0, kObjectKey);
  const std::string name = TextAt(ctx, 1);
  DISPID id = DISPID_UNKNOWN;
  const HResult failure = object->GetIDsOfNames(name, id);
  if (Failed(failure)) ThrowError(ctx, failure, ResultText(failure), name);
  OleVariant value = VariantAt(ctx, 2);
  Invoke(ctx, *object, id, DISPATCH_PROPERTYPUT, std::span<OleVariant>(&value, 1), name);
  duk_push_true(ctx);
  return 1;
}

// has(target, key)
duk_ret_t HasTrap(duk_context* ctx) {
  bool known = false;
  if (IsName(ctx, 1)) {
    IDispatch* object = RequireObject(ctx, 0, kObjectKey);
    DISPID id = DISPID_UNKNOWN;
    known = Succeeded(object->GetIDsOfNames(TextAt(ctx, 1), id));
  }
  duk_push_boolean(ctx, known);
  return 1;
}

// ownKeys(target): the string values of the collection's items, for for-in. Duktape keeps only
// keys that the target has as enumerable properties, so each is put on the target too.
duk_ret_t OwnKeysTrap(duk_context* ctx) {
  IDispatch* object = RequireObject(ctx, 0, kObjectKey);
  DispatchPtr enumerator = OpenEnumerator(ctx, *object);
  duk_push_array(ctx);
  OleVariant element;
  for (duk_uarridx_t i = 0; NextElement(ctx, *enumerator, element); ++i) {
    PushVariant(ctx, element);
    duk_to_string(ctx, -1);
    duk_dup_top(ctx);
    duk_push_true(ctx);
    duk_def_prop(ctx, 0,
                 DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_SET_WRITABLE |
                     DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_FORCE);
    duk_put_prop_index(ctx, -2, i);
    element = OleVariant();
  }
  return 1;
}

void PushHandler(duk_context* ctx) {
  duk_push_global_stash(ctx);
  if (!duk_get_prop_string(ctx, -1, kHandlerKey)) {
    duk_pop(ctx);
    // Bare, so that nothing a script puts on Object.prototype becomes a trap.
    duk_push_bare_object(ctx);
    const duk_function_list_entry traps[] = {{"get", Guarded<&GetTrap>, 3},
                                             {"set", Guarded<&SetTrap>, 4},
                                             {"has", Guarded<&HasTrap>, 2},
                                             {"ownKeys", Guarded<&OwnKeysTrap>, 1},
                                             {nullptr, nullptr, 0}};
    duk_put_function_list(ctx, -1, traps);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kHandlerKey);
  }
  duk_remove(ctx, -2);
}

// Enumerator's state after a move: the element, or the end.
void Advance(duk_context* ctx, duk_idx_t enumeratorObject, IDispatch& enumerator) {
  enumeratorObject = duk_normalize_index(ctx, enumeratorObject);
  OleVariant element;
  const bool more = NextElement(ctx, enumerator, element);
  PushVariant(ctx, element);
  duk_put_prop_string(ctx, enumeratorObject, kItemKey);
  duk_push_boolean(ctx, !more);
  duk_put_prop_string(ctx, enumeratorObject, kAtEndKey);
}

// new Enumerator(collection)
duk_ret_t NewEnumerator(duk_context* ctx) {
  duk_push_object(ctx);
  const duk_idx_t self = duk_get_top_index(ctx);
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, "prototype");
  duk_set_prototype(ctx, self);
  duk_pop(ctx);
  duk_push_true(ctx);
  duk_put_prop_string(ctx, self, kAtEndKey);
  if (duk_is_undefined(ctx, 0)) return 1;
  IDispatch* collection = DispatchAt(ctx, 0);
  if (collection == nullptr) ThrowError(ctx, kNotACollectionCode, msg::script::kNotACollection);
  DispatchPtr enumerator = OpenEnumerator(ctx, *collection);
  duk_push_number(ctx, JScriptRun::Current().Keep(enumerator));
  duk_put_prop_string(ctx, self, kEnumKey);
  Advance(ctx, self, *enumerator);
  duk_set_top(ctx, self + 1);
  return 1;
}

// The enumerator of `this`, or nullptr for an Enumerator made without a collection.
IDispatch* ThisEnumerator(duk_context* ctx) {
  duk_push_this(ctx);
  return ObjectOf(ctx, -1, kEnumKey);
}

duk_ret_t EnumeratorAtEnd(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, kAtEndKey);
  duk_push_boolean(ctx, !duk_is_boolean(ctx, -1) || duk_get_boolean(ctx, -1));
  return 1;
}

duk_ret_t EnumeratorItem(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, kItemKey);
  return 1;
}

duk_ret_t EnumeratorMoveFirst(duk_context* ctx) {
  if (IDispatch* enumerator = ThisEnumerator(ctx)) {
    const HResult failure = dynamic_cast<IEnumVARIANT&>(*enumerator).Reset();
    if (Failed(failure)) ThrowError(ctx, failure, ResultText(failure));
    Advance(ctx, -1, *enumerator);
  }
  return 0;
}

duk_ret_t EnumeratorMoveNext(duk_context* ctx) {
  if (IDispatch* enumerator = ThisEnumerator(ctx)) Advance(ctx, -1, *enumerator);
  return 0;
}

void DefineEnumerator(duk_context* ctx) {
  duk_push_c_function(ctx, Guarded<&NewEnumerator>, 1);
  duk_push_object(ctx);
  const duk_function_list_entry methods[] = {{"atEnd", Guarded<&EnumeratorAtEnd>, 0},
                                             {"item", Guarded<&EnumeratorItem>, 0},
                                             {"moveFirst", Guarded<&EnumeratorMoveFirst>, 0},
                                             {"moveNext", Guarded<&EnumeratorMoveNext>, 0},
                                             {nullptr, nullptr, 0}};
  duk_put_function_list(ctx, -1, methods);
  duk_put_prop_string(ctx, -2, "prototype");
  duk_put_global_string(ctx, "Enumerator");
}

// The getter of a named item (Duktape hands getters the key): asks the site once, then the
// global holds the object (or undefined when the site has none of that name).
duk_ret_t NamedItemGetter(duk_context* ctx) {
  const std::string name = TextAt(ctx, 0);
  DispatchPtr item;
  if (IScriptSite* site = JScriptRun::Current().Site()) {
    const HResult failure = site->GetItemInfo(name, item);
    if (Failed(failure) && failure != TYPE_E_ELEMENTNOTFOUND)
      ThrowError(ctx, failure, ResultText(failure), name);
  }
  if (item) {
    PushDispatch(ctx, item);
  } else {
    duk_push_undefined(ctx);
  }
  duk_push_global_object(ctx);
  duk_dup(ctx, 0);
  duk_dup(ctx, 1);
  duk_def_prop(ctx, 2,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE);
  duk_pop(ctx);
  return 1;
}

// Duktape.errThrow, called with every value thrown: notes the line of the throw, which is all
// a thrown value that is no Error has to tell where it came from.
duk_ret_t NoteThrow(duk_context* ctx) {
  duk_inspect_callstack_entry(ctx, -2);
  if (duk_is_object(ctx, -1) && duk_get_prop_string(ctx, -1, "lineNumber")) {
    const double line = duk_get_number_default(ctx, -1, 0);
    if (line >= 1 && line <= 1e9) JScriptRun::Current().SetThrownLine(static_cast<int>(line) - 1);
  }
  duk_set_top(ctx, 1);
  return 1;
}

}  // namespace

void PushDispatch(duk_context* ctx, const DispatchPtr& object) {
  if (!object) {
    duk_push_null(ctx);
    return;
  }
  const duk_uarridx_t index = JScriptRun::Current().Keep(object);
  duk_push_global_stash(ctx);
  if (!duk_get_prop_string(ctx, -1, kProxiesKey)) {
    duk_pop(ctx);
    duk_push_array(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kProxiesKey);
  }
  duk_remove(ctx, -2);
  // [ proxies ]
  // An object the run keeps may have no proxy yet (an Enumerator's enumerator).
  if (duk_get_prop_index(ctx, -1, index)) {
    duk_remove(ctx, -2);
    return;
  }
  duk_pop(ctx);
  // A function target makes the proxy callable: calling it calls the default member.
  duk_push_c_function(ctx, Guarded<&CallDefault>, DUK_VARARGS);
  duk_push_number(ctx, index);
  duk_put_prop_string(ctx, -2, kObjectKey);
  PushHandler(ctx);
  duk_push_proxy(ctx, 0);
  duk_dup_top(ctx);
  duk_put_prop_index(ctx, -3, index);
  duk_remove(ctx, -2);
}

IDispatch* DispatchAt(duk_context* ctx, duk_idx_t idx) {
  if (!duk_is_object(ctx, idx)) return nullptr;
  idx = duk_normalize_index(ctx, idx);
  duk_get_prop_string(ctx, idx, kObjectKey);
  if (!duk_is_number(ctx, -1)) {
    duk_pop(ctx);
    return nullptr;
  }
  const double index = duk_get_number(ctx, -1);
  duk_pop(ctx);
  IDispatch* object = JScriptRun::Current().Object(index);
  if (object == nullptr) return nullptr;
  // Only the proxy itself stands for the object (its target carries the same key).
  const duk_idx_t top = duk_get_top(ctx);
  PushStashed(ctx, kProxiesKey);
  const bool same = duk_is_object(ctx, -1) &&
                    duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(index)) &&
                    duk_strict_equals(ctx, -1, idx);
  duk_set_top(ctx, top);
  return same ? object : nullptr;
}

void DefineRunGlobals(duk_context* ctx) {
  KeepDateConstructor(ctx);
  duk_push_global_stash(ctx);
  duk_push_c_function(ctx, Guarded<&DefaultValue>, 0);
  duk_put_prop_string(ctx, -2, kDefaultValueKey);
  duk_pop(ctx);
  DefineEnumerator(ctx);
  duk_get_global_string(ctx, "Duktape");
  duk_push_c_function(ctx, Guarded<&NoteThrow>, 1);
  duk_put_prop_string(ctx, -2, "errThrow");
  // A finalizer runs at a later collection of the thread's heap, which may come in another
  // visitor's run, with that run's objects in reach: scripts get no way to set one.
  duk_del_prop_string(ctx, -1, "fin");
  duk_pop(ctx);
  const std::vector<std::string>& names = JScriptRun::Current().NamedItems();
  if (names.empty()) return;
  duk_push_global_object(ctx);
  duk_push_c_function(ctx, Guarded<&NamedItemGetter>, 1);
  for (const std::string& name : names) {
    PushText(ctx, name);
    duk_dup(ctx, -2);
    duk_def_prop(
        ctx, -4,
        DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_CLEAR_ENUMERABLE);
  }
  duk_pop_2(ctx);
}

}  // namespace qs::jscript
