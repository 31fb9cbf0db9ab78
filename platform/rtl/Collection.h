// TCollection and TCollectionItem: an owned, ordered list of items of one item class,
// streamed as a collection value.
//
//   TCollection items(TMyItem::StaticClass(), owner);
//   auto* item = static_cast<TMyItem*>(items.Add());
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Object.h"

namespace qs {

class TCollection;

QS_ENUM(TCollectionNotification, cnAdded, cnExtracting, cnDeleting);

class TCollectionItem : public TPersistent {
  QS_CLASS(TCollectionItem)
 public:
  // Adds the item to the collection (when given), which owns it.
  explicit TCollectionItem(TCollection* collection);
  // Removes the item from its collection.
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Moves the item into another collection (nullptr: none; the caller then owns it).
  void SetCollection(TCollection* collection);
  int Index() const;
  void SetIndex(int index);
  // A number unique within the collection, kept when items move.
  int ID() const { return id_; }
  // The text a designer shows; the class name unless a subclass says otherwise.
  virtual std::string DisplayName() const;
  TPersistent* GetOwner() const override;
  std::string GetNamePath() const override;

 protected:
  // Tells the collection that this item (or, with allItems, every item) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
  QS_CLASS(TCollection)
 public:
  TCollection(const TClassInfo& itemClass, TPersistent* owner = nullptr);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  const TClassInfo& ItemClass() const { return *itemClass_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  // Destroys the item at the index.
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;
  // Replaces the items with copies of the source's (each assigned from its counterpart).
  void Assign(const TPersistent* source) override;
  void BeginUpdate();
  void EndUpdate();
  TPersistent* GetOwner() const override { return owner_; }
  std::string GetNamePath() const override;

 protected:
  // Called after changes (item nullptr: the whole collection), not while updates are held.
  virtual void Update(TCollectionItem* item);
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int from, int to);

  const TClassInfo* itemClass_;
  TPersistent* owner_;
  std::vector<TCollectionItem*> items_;  // owned
  int nextId_ = 0;
  int updateCount_ = 0;
};

}  // namespace qs
