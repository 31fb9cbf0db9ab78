// TcxWebResponseDispImp: the wrapper of the script producer ("Response" in scripts):
// Write(varText) appends the text (its default member, so `Response "x"` writes too),
// WriteItem(Index) writes an item of the template, Content reads or replaces what was written.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TcxWebResponseDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebResponseDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
  std::string_view GetDefaultMember() const override { return "Write"; }
};

}  // namespace qs
