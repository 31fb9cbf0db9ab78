// TcxScriptDispStringsImpl: the wrapper of string lists. Count, Append(Value), Add(Value) →
// index, Delete(Index), IndexOf(Value) → index, Clear, Values(Value) → the value of the line
// named Value. Add is the default member, and the wrapper enumerates the lines:
//
//   Request.QueryFields.Values("a")                       // JScript
//   For Each line In Request.QueryFields : ... : Next     ' VBScript
#pragma once

#include "framework/scripting/ScriptDispPersistent.h"

namespace qs {

class TcxScriptDispStringsImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispStringsImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispPersistentImpl::TcxScriptDispPersistentImpl;

  TComPtr<TcxScriptDispImpl> CreateEnumerator() override;
  std::string_view GetDefaultMember() const override { return "Add"; }
  // The line at the index.
  OleVariant GetItem(int index) override;
  int GetItemCount() override;
};

}  // namespace qs
