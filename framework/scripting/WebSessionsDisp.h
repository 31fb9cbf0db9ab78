// The wrappers of the session store ("Sessions" in scripts) and of its items.
//
// TcxWebSessionsDispImp: Count and Items(Index), the item at that position in creation order.
// TcxWebSessionItemDispImp: Expired, ExpTime, ID, IsActive, LastTouchTime, StartTime, Status,
// Terminated, TimeoutMinutes, all read-only; ID is masked but for its last four digits unless
// it is the request's own session. An item wrapper shows a copy of the item taken
// under the store's lock, so it stays valid while other threads end and remove sessions.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"
#include "framework/services/WebSessionItem.h"

namespace qs {

class TcxWebSessionsDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebSessionsDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
};

class TcxWebSessionItemDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebSessionItemDispImp, TcxScriptDispMeta)
 public:
  explicit TcxWebSessionItemDispImp(TcxWebSessionItem item)
      : TcxScriptDispImpl(nullptr), item_(std::move(item)) {}

  // The copy; raises when the wrapper was detached.
  const TcxWebSessionItem& Item() const;

 private:
  TcxWebSessionItem item_;
};

}  // namespace qs
