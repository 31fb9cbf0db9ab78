/*
 * Publishes a component's operations to scripts through one member table. Supported entries unpack
 * their arguments, call the wrapped component and pack the result as a TPropValue. Unsupported
 * methods are declared through AddUnsupported and end in Unsupported, which throws before the
 * component is touched. The wrapper keeps no state of its own, so what a script changes here is
 * changed in the component itself.
 */
#include "framework/scripting/ScriptDispComponent.h"

#include <string>

#include "framework/scripting/Messages.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"

namespace qs {

namespace {

using W = TcxScriptDispComponentImpl;

// The cast is not checked at run time, so it may be used only for parameters declared with
// TComponent's class, as aComponent is. A null object stays null, and the callers test for it.
TComponent* ComponentArg(TcxScriptArgs args, size_t i = 0) {
  return static_cast<TComponent*>(std::get<TObject*>(args[i]));
}

// Being noreturn, it can be the whole body of a lambda that promises a TPropValue.
// Unsupported("ComponentStyle", "read") gives "The object cannot read ComponentStyle: it has no
// such operation".
[[noreturn]] void Unsupported(const char* member, const char* use = "call") {
  throw EInvalidOperation(Format(msg::scripting::kMemberUnsupported, {member, use}));
}

// A member of the platform's components that ours lack: declared, so that scripts find it,
// and raising when used.
void AddUnsupported(TcxScriptMemberTable<W>& m, const char* name,
                    std::vector<TcxScriptParam> params, bool hasResult) {
  // The lambda captures the pointer, not the characters, so name must live as long as the table;
  // the callers pass string literals. A procedure gives no value back, hence the second lambda
  // below without a result.
  auto raise = [name](W&, TcxScriptArgs) -> TPropValue { Unsupported(name); };
  if (hasResult) {
    // No value ever comes back, so Variant serves as the result type whatever the member would
    // have returned.
    m.Function(name, std::move(params), TcxScriptType::Variant(), raise);
  } else {
    m.Procedure(name, std::move(params), [name](W&, TcxScriptArgs) { Unsupported(name); });
  }
}

}  // namespace

// The table is built on the first call and shared by all component wrappers afterwards. The types
// and parameters declared at its top are reused by several entries.
const TcxScriptDispMeta& TcxScriptDispComponentImpl::StaticClass() {
  static const TcxScriptDispClass<W> info(
      "TcxScriptDispComponentImpl", &TcxScriptDispPersistentImpl::StaticClass(),
      &TComponent::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType component = TcxScriptType::Object(&TComponent::StaticClass());
        const TcxScriptParam aComponent{"AComponent", component};
        const TcxScriptParam action{"Action", TcxScriptType::Object()};
        const TcxScriptParam anInterface{"I", TcxScriptType::Variant()};
        const TcxScriptType integer = TcxScriptType::Integer();
        const TcxScriptParam index{"Index", integer};
        // A component marked as being destroyed that goes on living (on a page kept for the
        // next visitor, too) no longer clears its owner's fields when it leaves: not for
        // scripts.
        AddUnsupported(m, "BeforeDestruction_", {}, false);
        // The components this frees may have wrappers of their own. TcxScriptDispFactory asks for
        // notice of the components its wrappers belong to and detaches those wrappers on removal.
        m.Procedure("DestroyComponents", {},
                    [](W& w, TcxScriptArgs) { w.Object<TComponent>().DestroyComponents(); });
        AddUnsupported(m, "Destroying", {}, false);
        AddUnsupported(m, "ExecuteAction", {action}, true);
        m.Function("FindComponent", {{"AName", TcxScriptType::String()}}, component,
                   [](W& w, TcxScriptArgs args) -> TPropValue {
                     return w.Object<TComponent>().FindComponent(std::get<std::string>(args[0]));
                   });
        m.Procedure("FreeNotification", {aComponent}, [](W& w, TcxScriptArgs args) {
          // A script may pass no object at all. The call then does nothing, and the component
          // never sees a null; the other members that take a component do the same.
          if (TComponent* other = ComponentArg(args))
            w.Object<TComponent>().FreeNotification(other);
        });
        m.Procedure("RemoveFreeNotification", {aComponent}, [](W& w, TcxScriptArgs args) {
          if (TComponent* other = ComponentArg(args))
            w.Object<TComponent>().RemoveFreeNotification(other);
        });
        AddUnsupported(m, "FreeOnRelease", {}, false);
        m.Function("GetParentComponent", {}, component, [](W& w, TcxScriptArgs) -> TPropValue {
          return w.Object<TComponent>().GetParentComponent();
        });
        m.Function("HasParent", {}, TcxScriptType::Boolean(),
                   [](W& w, TcxScriptArgs) -> TPropValue {
                     // Booleans travel as the integers 0 and 1, since a TPropValue carries them as
                     // int64_t.
                     return int64_t{w.Object<TComponent>().HasParent() ? 1 : 0};
                   });
        m.Procedure("InsertComponent", {aComponent}, [](W& w, TcxScriptArgs args) {
          if (TComponent* other = ComponentArg(args)) w.Object<TComponent>().InsertComponent(other);
        });
        m.Procedure("RemoveComponent", {aComponent}, [](W& w, TcxScriptArgs args) {
          if (TComponent* other = ComponentArg(args)) w.Object<TComponent>().RemoveComponent(other);
        });
        AddUnsupported(m, "SetSubComponent", {{"IsSubComponent", TcxScriptType::Boolean()}}, false);
        AddUnsupported(
            m, "SafeCallException_",
            {{"ExceptObject", TcxScriptType::Object()}, {"ExceptAddr", TcxScriptType::Integer()}},
            true);
        AddUnsupported(m, "UpdateAction", {action}, true);
        AddUnsupported(m, "IsImplementorOf", {anInterface}, true);
        // TOperation{} is there to select the enumeration's type description; its value has no
        // meaning.
        AddUnsupported(
            m, "ReferenceInterface",
            {anInterface, {"Operation", TcxScriptType::Enumeration(EnumTypeInfo(TOperation{}))}},
            false);
        m.Read("ComponentCount", integer,
               [](W& w) -> TPropValue { return int64_t{w.Object<TComponent>().ComponentCount()}; });
        m.ReadWrite(
            "ComponentIndex", integer,
            [](W& w) -> TPropValue { return int64_t{w.Object<TComponent>().ComponentIndex()}; },
            [](W& w, const TPropValue& value) {
              w.Object<TComponent>().SetComponentIndex(static_cast<int>(std::get<int64_t>(value)));
            });
        m.Indexed("Components", {index}, component, [](W& w, TcxScriptArgs args) -> TPropValue {
          return w.Object<TComponent>().Components(static_cast<int>(std::get<int64_t>(args[0])));
        });
        // The set travels as an integer made of its bits, and the declared type tells which
        // enumeration they belong to.
        m.Read("ComponentState", TcxScriptType::Set(EnumTypeInfo(TComponentStateItem{})),
               [](W& w) -> TPropValue {
                 return static_cast<int64_t>(w.Object<TComponent>().ComponentState().Bits());
               });
        // AddUnsupported declares methods, so this property raises from its own getter, with
        // "read" in place of the default "call".
        m.Read("ComponentStyle", integer,
               [](W&) -> TPropValue { Unsupported("ComponentStyle", "read"); });
        // Declared without a write: a script changes ownership through InsertComponent and
        // RemoveComponent.
        m.Read("Owner", component,
               [](W& w) -> TPropValue { return w.Object<TComponent>().Owner(); });
      });
  return info;
}

}  // namespace qs
