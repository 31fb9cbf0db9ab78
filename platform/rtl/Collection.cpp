/*
 * Keeps an ordered list of heap-allocated items and the link each item holds back to its list.
 * InsertItem and RemoveItem change both sides of that link together, and item constructors,
 * destructors and SetCollection go through them. Changed calls the virtual Update unless
 * updateCount_ is above zero; BeginUpdate and EndUpdate nest, so many changes can end in a single
 * call.
 */
#include "platform/rtl/Collection.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TCollectionItem::StaticClass() {
  static const TClass<TCollectionItem> info("TCollectionItem", "Classes",
                                            &TPersistent::StaticClass());
  return info;
}

TCollectionItem::TCollectionItem(TCollection* collection) {
  SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == collection_) return;
  if (collection_ != nullptr) collection_->RemoveItem(this);
  if (collection != nullptr) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current >= 0 && current != index) collection_->MoveItem(current, index);
}

std::string TCollectionItem::DisplayName() const {
  return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const {
  return collection_;
}

std::string TCollectionItem::GetNamePath() const {
  if (collection_ == nullptr) return ClassName();
  return Format("%s[%d]", {collection_->GetNamePath(), Index()});
}

void TCollectionItem::Changed(bool allItems) {
  if (collection_ != nullptr && collection_->updateCount_ == 0)
    collection_->Update(allItems ? nullptr : this);
}

const TClassInfo& TCollection::StaticClass() {
  static const TClass<TCollection> info("TCollection", "Classes", &TPersistent::StaticClass());
  return info;
}

TCollection::TCollection(const TClassInfo& itemClass, TPersistent* owner)
    : itemClass_(&itemClass), owner_(owner) {}

TCollection::~TCollection() {
  // The count cannot return to zero from here: Clear raises it to 2 and lowers it to 1, so
  // EndUpdate does not reach Update.
  updateCount_ = 1;  // no update notifications while tearing down
  Clear();
}

TCollectionItem* TCollection::Items(int index) const {
  CheckListIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = itemClass_->CreateCollectionItem(this);
  // InsertItem sends cnAdded but no Update, since it runs inside the item's constructor; Update
  // comes here, once the item is complete.
  Changed();
  return item;
}

// Appends, then moves: in a list of three, Insert(0) creates the item at 3 and shifts it to 0.
// Outside BeginUpdate that makes two Update calls, one from Add and one from MoveItem.
TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  Notify(item, cnDeleting);
  delete item;  // the item's destructor takes it out of the list
}

// Items leave with cnExtracting only; cnDeleting is sent by Delete alone.
void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Clear would destroy the very items about to be copied.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->items_) Add()->Assign(item);
  } catch (...) {
    // Balances BeginUpdate before the error leaves; items copied so far stay.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() {
  ++updateCount_;
}

void TCollection::EndUpdate() {
  if (--updateCount_ == 0) Changed();
}

std::string TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (owner == nullptr) return ClassName();
  std::string ownerPath = owner->GetNamePath();
  return ownerPath.empty() ? ClassName() : ownerPath + "." + ClassName();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  // Ids are not reused: Clear leaves nextId_ alone, and an item moved to another collection gets a
  // new id there.
  item->id_ = nextId_++;
  Notify(item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem* item) {
  Notify(item, cnExtracting);
  std::erase(items_, item);
  item->collection_ = nullptr;
  Changed();
}

void TCollection::MoveItem(int from, int to) {
  // The target is the final position, held to 0..Count() - 1: moving 0 to 2 in A, B, C erases A,
  // then inserts it at 2, giving B, C, A.
  to = std::clamp(to, 0, Count() - 1);
  TCollectionItem* item = items_[static_cast<size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, item);
  Changed();
}

}  // namespace qs
