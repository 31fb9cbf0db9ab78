// The members a wrapper class adds to what scripts see of an object: one declarative table per
// wrapper class, built in the class's StaticClass (ScriptDispImpl.h).
//
//   [](TcxScriptMemberTable<TMyStringsDisp>& m) {
//     m.Read("Count", TcxScriptType::Integer(), [](TMyStringsDisp& w) -> TPropValue {...});
//     m.ReadWrite("Timeout", TcxScriptType::Integer(), get, set);
//     m.Function("Add", {{"Value", TcxScriptType::String()}}, TcxScriptType::Integer(),
//                [](TMyStringsDisp& w, TcxScriptArgs args) -> TPropValue {...});
//     m.Procedure("Clear", {}, [](TMyStringsDisp& w, TcxScriptArgs) {...});
//   }
//
// Arguments arrive converted to the declared parameter types (ScriptValues.h), in call order;
// a property's indices come first, then (for a write) its value. A handler returns a property
// value of the declared type, which becomes the script value (objects are wrapped), or the
// script value itself as an OleVariant.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/scripting/ScriptValues.h"

namespace qs {

class TcxScriptDispImpl;

using TcxScriptArgs = std::span<const TPropValue>;

struct TcxScriptParam {
  std::string Name;
  TcxScriptType Type;
};

struct TcxScriptMember {
  std::string Name;
  // A method is called; a property is read or written.
  bool IsMethod = false;
  // A method's parameters; an indexed property's indices.
  std::vector<TcxScriptParam> Params;
  // The property's value or the method's result; none for a method without result.
  std::optional<TcxScriptType> Type;
  // Reads the property or calls the method; empty: no read access, or no handler.
  std::function<OleVariant(TcxScriptDispImpl& wrapper, TcxScriptArgs args)> Get;
  // Writes the property; empty: no write access.
  std::function<void(TcxScriptDispImpl& wrapper, TcxScriptArgs indices, const TPropValue& value)>
      Set;
};

// Turns a handler's property value into the script value (defined with the wrapper).
OleVariant ScriptResultOf(TcxScriptDispImpl& wrapper, const TPropValue& value,
                          const TcxScriptType& type);

template <class W>
class TcxScriptMemberTable {
 public:
  using TParams = std::vector<TcxScriptParam>;

  explicit TcxScriptMemberTable(std::vector<TcxScriptMember>& members) : members_(members) {}

  // A property without indices; `get` takes the wrapper.
  template <class G>
  void Read(std::string name, TcxScriptType type, G get) {
    Add(std::move(name), false, {}, type,
        Getter(type, [get](W& w, TcxScriptArgs) { return get(w); }));
  }
  template <class G>
  void ReadWrite(std::string name, TcxScriptType type, G get,
                 std::function<void(W& w, const TPropValue& value)> set) {
    Read(std::move(name), type, get);
    members_.back().Set = [set](TcxScriptDispImpl& w, TcxScriptArgs, const TPropValue& value) {
      set(static_cast<W&>(w), value);
    };
  }
  void Write(std::string name, TcxScriptType type,
             std::function<void(W& w, const TPropValue& value)> set) {
    Add(std::move(name), false, {}, type, {});
    members_.back().Set = [set](TcxScriptDispImpl& w, TcxScriptArgs, const TPropValue& value) {
      set(static_cast<W&>(w), value);
    };
  }
  // A read-only property with indices; `get` takes the wrapper and the indices.
  template <class G>
  void Indexed(std::string name, TParams indices, TcxScriptType type, G get) {
    Add(std::move(name), false, std::move(indices), type, Getter(type, get));
  }
  // A method with a result; `call` takes the wrapper and the arguments. Without a handler
  // (nullptr) the method is declared but cannot be called.
  template <class F>
  void Function(std::string name, TParams params, TcxScriptType type, F call) {
    if constexpr (std::is_null_pointer_v<F>) {
      Add(std::move(name), true, std::move(params), type, {});
    } else {
      Add(std::move(name), true, std::move(params), type, Getter(type, call));
    }
  }
  // A method without a result.
  void Procedure(std::string name, TParams params, std::function<void(W& w, TcxScriptArgs)> call) {
    Add(std::move(name), true, std::move(params), std::nullopt,
        [call](TcxScriptDispImpl& w, TcxScriptArgs args) {
          call(static_cast<W&>(w), args);
          return OleVariant();
        });
  }

 private:
  template <class G>
  static std::function<OleVariant(TcxScriptDispImpl&, TcxScriptArgs)> Getter(TcxScriptType type,
                                                                             G get) {
    return [type, get](TcxScriptDispImpl& w, TcxScriptArgs args) -> OleVariant {
      if constexpr (std::is_same_v<std::invoke_result_t<G, W&, TcxScriptArgs>, OleVariant>) {
        return get(static_cast<W&>(w), args);
      } else {
        return ScriptResultOf(w, get(static_cast<W&>(w), args), type);
      }
    };
  }
  void Add(std::string name, bool isMethod, TParams params, std::optional<TcxScriptType> type,
           std::function<OleVariant(TcxScriptDispImpl&, TcxScriptArgs)> get) {
    TcxScriptMember& member = members_.emplace_back();
    member.Name = std::move(name);
    member.IsMethod = isMethod;
    member.Params = std::move(params);
    member.Type = type;
    member.Get = std::move(get);
  }

  std::vector<TcxScriptMember>& members_;
};

}  // namespace qs
