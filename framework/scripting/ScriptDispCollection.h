// The wrappers of collections and their items.
//
// TcxScriptDispCollectionItemImpl: GetNamePath_, Collection (read/write), ID, Index
// (read/write), DisplayName (read/write; our items have no display name to set, so a write
// raises). TcxScriptDispCollectionImpl: Count, Owner_, Add, Clear, Delete(Index),
// Insert(Index), Items(Index).
#pragma once

#include "framework/scripting/ScriptDispPersistent.h"

namespace qs {

class TcxScriptDispCollectionItemImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispCollectionItemImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispPersistentImpl::TcxScriptDispPersistentImpl;
};

// Items that the collection frees (Delete, Clear) take their wrappers with them.
class TcxScriptDispCollectionImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispCollectionImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispPersistentImpl::TcxScriptDispPersistentImpl;
};

}  // namespace qs
