/*
 * Offers a string list to scripts through a table of members and through enumeration. Each member
 * fetches the live list anew through Object, so a call on a detached wrapper raises. Enumeration
 * goes by another path: CreateEnumerator hands this wrapper to an enumerator, which reads the
 * lines through GetItem and GetItemCount.
 */
#include "framework/scripting/ScriptDispStrings.h"

#include <string>

#include "framework/scripting/ScriptDispEnum.h"
#include "platform/rtl/StringList.h"

namespace qs {

namespace {

// Only for members whose first parameter is declared as a string; std::get throws for any other
// kind of value.
const std::string& TextArg(TcxScriptArgs args) {
  return std::get<std::string>(args[0]);
}

}  // namespace

const TcxScriptDispMeta& TcxScriptDispStringsImpl::StaticClass() {
  using W = TcxScriptDispStringsImpl;
  static const TcxScriptDispClass<W> info(
      "TcxScriptDispStringsImpl", &TcxScriptDispPersistentImpl::StaticClass(),
      &TStrings::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptParam value{"Value", TcxScriptType::String()};
        const TcxScriptType index = TcxScriptType::Integer();
        m.Read("Count", index,
               [](W& w) -> TPropValue { return int64_t{w.Object<TStrings>().Count()}; });
        // Same as Add, except that the new line's index is dropped.
        m.Procedure("Append", {value},
                    [](W& w, TcxScriptArgs args) { w.Object<TStrings>().Add(TextArg(args)); });
        m.Function("Add", {value}, index, [](W& w, TcxScriptArgs args) -> TPropValue {
          // Integers travel as int64_t in TPropValue, so the int index is widened explicitly.
          return int64_t{w.Object<TStrings>().Add(TextArg(args))};
        });
        m.Procedure("Delete", {{"Index", index}}, [](W& w, TcxScriptArgs args) {
          w.Object<TStrings>().Delete(static_cast<int>(std::get<int64_t>(args[0])));
        });
        m.Function("IndexOf", {value}, index, [](W& w, TcxScriptArgs args) -> TPropValue {
          return int64_t{w.Object<TStrings>().IndexOf(TextArg(args))};
        });
        m.Procedure("Clear", {}, [](W& w, TcxScriptArgs) { w.Object<TStrings>().Clear(); });
        m.Function("Values", {value}, TcxScriptType::String(),
                   [](W& w, TcxScriptArgs args) -> TPropValue {
                     return w.Object<TStrings>().Values(TextArg(args));
                   });
      });
  return info;
}

TComPtr<TcxScriptDispImpl> TcxScriptDispStringsImpl::CreateEnumerator() {
  // The enumerator receives a counted reference, so this wrapper stays allocated while a loop
  // still runs over it.
  return MakeDispatch<TcxScriptDispEnumImp>(TComPtr<TcxScriptDispImpl>(this));
}

OleVariant TcxScriptDispStringsImpl::GetItem(int index) {
  return Object<TStrings>().Strings(index);
}

int TcxScriptDispStringsImpl::GetItemCount() {
  return Object<TStrings>().Count();
}

}  // namespace qs
