/*
 * Walks the items of another wrapper by index, holding a counted reference to that source and a
 * position in it. The number of items is asked for anew at each Next and Skip, so a list that
 * grows or shrinks during the loop is followed. Scripts reach the same COM methods through the
 * member table, which turns their result codes into plain values.
 */
#include "framework/scripting/ScriptDispEnum.h"

#include <algorithm>
#include <new>
#include <utility>

namespace qs {

const TcxScriptDispMeta& TcxScriptDispEnumImp::StaticClass() {
  static const TcxScriptDispClass<TcxScriptDispEnumImp> info(
      "TcxScriptDispEnumImp", &TcxScriptDispImpl::StaticClass(), nullptr,
      [](TcxScriptMemberTable<TcxScriptDispEnumImp>& m) {
        m.Function("Next", {}, TcxScriptType::Variant(),
                   [](TcxScriptDispEnumImp& e, TcxScriptArgs) {
                     OleVariant item;
                     uint32_t fetched = 0;
                     // The result code is not needed: at the end Next leaves the item Empty, and
                     // that is what the script gets.
                     e.Next(1, &item, fetched);
                     return item;
                   });
        m.Function("Skip", {{"Count", TcxScriptType::Integer()}}, TcxScriptType::Boolean(),
                   [](TcxScriptDispEnumImp& e, TcxScriptArgs args) -> TPropValue {
                     const int64_t count = std::get<int64_t>(args[0]);
                     // The sign is tested before the cast, which would turn -1 into 4294967295 and
                     // run to the end. A negative count skips nothing and reports true.
                     const bool all = count < 0 || e.Skip(static_cast<uint32_t>(count)) == S_OK;
                     return int64_t{all ? 1 : 0};
                   });
        m.Procedure("Reset", {}, [](TcxScriptDispEnumImp& e, TcxScriptArgs) { e.Reset(); });
        m.Function("Clone", {}, TcxScriptType::Variant(),
                   [](TcxScriptDispEnumImp& e, TcxScriptArgs) {
                     DispatchPtr clone;
                     e.Clone(clone);
                     return e.WrapResult(dynamic_cast<TcxScriptDispImpl*>(clone.Get()));
                   });
      });
  return info;
}

TcxScriptDispEnumImp::TcxScriptDispEnumImp(TComPtr<TcxScriptDispImpl> source, int position)
    : TcxScriptDispImpl(nullptr), source_(std::move(source)), position_(position) {}

int TcxScriptDispEnumImp::Count() {
  // A detached source counts as empty, so Next stops before it would call GetItem on it.
  return source_ && !source_->Detached() ? source_->GetItemCount() : 0;
}

HResult TcxScriptDispEnumImp::Next(uint32_t count, OleVariant* elements, uint32_t& fetched) {
  fetched = 0;
  if (count > 1) return E_INVALIDARG;
  if (count == 0) return S_OK;
  if (position_ >= Count()) {
    *elements = OleVariant();
    return S_FALSE;
  }
  *elements = source_->GetItem(position_++);
  fetched = 1;
  return S_OK;
}

HResult TcxScriptDispEnumImp::Skip(uint32_t count) {
  const int items = Count();
  // The list may have shrunk under the enumerator.
  const int64_t left = std::max<int64_t>(0, int64_t{items} - position_);
  // With 5 items and position 3, two are left: Skip(2) reaches 5 with S_OK, Skip(3) also stops at
  // 5 but returns S_FALSE. If the list shrank to 2, none are left and Skip(1) pulls the position
  // back to 2.
  if (count > left) {
    position_ = items;
    return S_FALSE;
  }
  position_ += static_cast<int>(count);
  return S_OK;
}

HResult TcxScriptDispEnumImp::Reset() {
  position_ = 0;
  return S_OK;
}

HResult TcxScriptDispEnumImp::Clone(DispatchPtr& clone) {
  try {
    // The copy shares the source but advances on its own. Exceptions other than bad_alloc pass
    // through to the caller.
    clone = MakeDispatch<TcxScriptDispEnumImp>(source_, position_);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void TcxScriptDispEnumImp::Detach() {
  TcxScriptDispImpl::Detach();
  // Without a source Count gives 0, so Next and Skip find nothing left.
  source_.Reset();
  position_ = 0;
}

}  // namespace qs
