// The wrappers of collections and their items.
//
// TcxScriptDispCollectionItemImpl: GetNamePath_, Collection, ID, Index (read/write),
// DisplayName (our items have no display name to set, so a write raises; nor may a script move
// an item into another collection, whose code would take it for one of its own item class).
// TcxScriptDispCollectionImpl: Count, Owner_, Add, Clear, Delete(Index), Insert(Index),
// Items(Index).
#pragma once

#include "framework/scripting/ScriptDispPersistent.h"

namespace qs {

class TCollection;

// The item is looked up in its collection by its ID at every use: a collection frees its items
// in ways no wrapper hears of (Clear within an Assign of the whole collection, for one).
class TcxScriptDispCollectionItemImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispCollectionItemImpl, TcxScriptDispMeta)
 public:
  explicit TcxScriptDispCollectionItemImpl(TObject* wrapped);

 protected:
  bool WrappedExists() const override;

 private:
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TcxScriptDispCollectionImpl : public TcxScriptDispPersistentImpl {
  QS_CLASS_META(TcxScriptDispCollectionImpl, TcxScriptDispMeta)
 public:
  using TcxScriptDispPersistentImpl::TcxScriptDispPersistentImpl;
};

}  // namespace qs
