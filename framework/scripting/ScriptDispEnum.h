// TcxScriptDispEnumImp: the enumerator of an enumerable wrapper (For Each in VBScript, an
// Enumerator in JScript), over the wrapper's GetItem from 0 to GetItemCount. Scripts that use
// it as an object see Next (the next item, Empty at the end), Skip(Count) (true when all were
// skipped), Reset and Clone.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TcxScriptDispEnumImp : public TcxScriptDispImpl, public IEnumVARIANT {
  QS_CLASS_META(TcxScriptDispEnumImp, TcxScriptDispMeta)
 public:
  // An enumerator over the items of `source`, starting at `position`.
  explicit TcxScriptDispEnumImp(TComPtr<TcxScriptDispImpl> source, int position = 0);

  // One element per call: E_INVALIDARG for two or more. At the end the element is cleared,
  // nothing is fetched and the result is S_FALSE.
  HResult Next(uint32_t count, OleVariant* elements, uint32_t& fetched) override;
  // Past the end the position stays at the end and the result is S_FALSE.
  HResult Skip(uint32_t count) override;
  HResult Reset() override;
  // E_OUTOFMEMORY when no enumerator can be made.
  HResult Clone(DispatchPtr& clone) override;
  // Also lets go of the source: the enumerator is at its end from now on.
  void Detach() override;

 private:
  int Count();

  TComPtr<TcxScriptDispImpl> source_;
  int position_;
};

}  // namespace qs
