/*
 * Keeps components in ownership trees and tells the others when one comes or goes. Insert and
 * Remove change the owner's list and the child's owner_ together, and their callers put checks and
 * notifications around them. Free leads through Destroy to TearDown, which marks the subtree,
 * notifies watchers, frees the owned components and leaves the owner, in that order. A separate
 * mutex-guarded list of hooks finds components by name across trees; the trees themselves take no
 * lock.
 */
#include "platform/rtl/Component.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"

namespace qs {

const TClassInfo& TComponent::StaticClass() {
  static const TClass<TComponent> info(
      "TComponent", "Classes", &TPersistent::StaticClass(), [](TPropertyTable<TComponent>& p) {
        p.String("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
        p.Int64("Tag", &TComponent::Tag, &TComponent::SetTag);
      });
  return info;
}

TComponent::TComponent(TComponent* owner) {
  if (owner == nullptr) return;
  owner->ValidateRename(this, std::string(), name_);
  owner->Insert(this);
  if (owner->state_.Contains(csDesigning)) SetDesigning(true);
}

TComponent::~TComponent() {
  TearDown();
}

void TComponent::Free() {
  if (FreeDropsLastReference()) Destroy();
}

void TComponent::Destroy() {
  // Runs before the delete so that virtual calls still reach the subclass's overrides; the
  // destructor's own TearDown then finds tornDown_ set and returns at once.
  TearDown();
  delete this;
}

void TComponent::TearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  Destroying();
  // Each watcher is popped before it is told, because the base Notification erases entries from
  // this same list through RemoveFreeNotification; taking the back anew each round keeps the loop
  // valid.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Components that others watch leave with notifications; the rest go quietly.
    if (last->state_.Contains(csFreeNotification)) {
      RemoveComponent(last);
    } else {
      Remove(last);
    }
    // The child has no owner by now, so its teardown does not call back into this list. A
    // reference-counted child may outlive this call, ownerless.
    last->Free();
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(Format(msg::kInvalidName, {name}));
  if (owner_ != nullptr) {
    owner_->ValidateRename(this, name_, name);
  } else {
    // Nothing can clash without an owner: the null component passes the check below, and only an
    // override can object.
    ValidateRename(nullptr, name_, name);
  }
  name_ = name;
}

void TComponent::ValidateRename(TComponent* component, const std::string& currentName,
                                const std::string& newName) {
  // A change of case alone, such as Button1 to BUTTON1, skips the search, which would find the
  // component itself and refuse.
  if (component != nullptr && !SameText(currentName, newName) && component->owner_ == this &&
      FindComponent(newName) != nullptr)
    throw EComponentError(Format(msg::kDuplicateName, {newName}));
}

TComponent* TComponent::Components(int index) const {
  CheckListIndex(index, ComponentCount());
  return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (owner_ == nullptr) return;
  auto& list = owner_->components_;
  int count = static_cast<int>(list.size());
  // The index is the position after the move: in A, B, C, D, moving A to 2 first leaves B, C, D,
  // then gives B, C, A, D. An index of 9 is clamped to 3.
  index = std::clamp(index, 0, count - 1);
  int current = ComponentIndex();
  if (current == index) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Unnamed components have an empty name, so an empty search would match the first of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->owner_ == this) return;
  component->ValidateContainer(this);
  ValidateRename(component, std::string(), component->name_);
  // The checks that may raise come first, so a refused component stays with its old owner.
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  Insert(component);
  if (state_.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::ValidateContainer(TComponent*) {}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->owner_ != this) return;
  // Sent while the component is still listed, so the base Notification passes the removal on to it
  // too.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
  std::erase(components_, component);
  component->owner_ = nullptr;
  // A published field never outlives its component. An owner being destroyed takes its fields
  // along and leaves them alone: it may be torn down at the process's exit, after the class
  // information is gone.
  if (state_.Contains(csDestroying)) return;
  for (const TFieldInfo* field : ClassType().Fields())
    if (field->Get(this) == component) field->Set(this, nullptr);
}

void TComponent::SetDesigning(bool designing) {
  SetStateFlag(csDesigning, designing);
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::SetStateFlag(TComponentStateItem item, bool on) {
  if (on) {
    state_.Include(item);
  } else {
    state_.Exclude(item);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  // Components with the same owner need no entry, since the owner's Notification reaches both when
  // one is removed. Otherwise each side lists the other, and the mutual call ends when the entry
  // is found. The flag set below makes DestroyComponents announce the removal instead of detaching
  // quietly.
  if (owner_ == nullptr || component->owner_ != owner_) {
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
      freeNotifies_.push_back(component);
      component->FreeNotification(this);
    }
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  RemoveNotification(component);
  component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) {
  std::erase(freeNotifies_, component);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) RemoveFreeNotification(component);
  // Handlers may add or remove components: walk by index from the end.
  for (size_t i = components_.size(); i-- > 0;) {
    if (i < components_.size()) components_[i]->Notification(component, operation);
  }
}

void TComponent::Loaded() {
  state_.Exclude(csLoading);
}

bool TComponent::HandleReadError(TReader&, const std::string&) {
  return false;
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
  if (root != this) return;
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->HasParent()) proc(components_[i]);
}

void TComponent::SetChildOrder(TComponent*, int) {}

void TComponent::DefineProperties(TFiler& filer) {
  auto low = [this] { return static_cast<int16_t>(designInfo_ & 0xFFFF); };
  auto high = [this] { return static_cast<int16_t>((designInfo_ >> 16) & 0xFFFF); };
  // Each reader replaces its own half and keeps the other, so Left and Top may arrive in either
  // order. Left 10 and Top -2 pack to 0xFFFE000A, and the int16_t casts in low and high restore
  // the signs.
  auto pack = [this](int64_t lo, int64_t hi) {
    designInfo_ = static_cast<int32_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) |
                                       static_cast<uint32_t>(lo & 0xFFFF));
  };
  filer.DefineProperty(
      "Left", [=](TReader& r) { pack(r.ReadInteger(), high()); },
      [=](TWriter& w) { w.WriteInteger(low()); }, low() != 0);
  filer.DefineProperty(
      "Top", [=](TReader& r) { pack(low(), r.ReadInteger()); },
      [=](TWriter& w) { w.WriteInteger(high()); }, high() != 0);
}

namespace {

struct GlobalFinders {
  std::mutex lock;
  int nextId = 0;
  std::vector<std::pair<int, TFindGlobalComponent>> hooks;
};

GlobalFinders& Finders() {
  static GlobalFinders finders;
  return finders;
}

}  // namespace

int RegisterFindGlobalComponent(TFindGlobalComponent hook) {
  GlobalFinders& f = Finders();
  std::lock_guard guard(f.lock);
  f.hooks.emplace_back(++f.nextId, std::move(hook));
  return f.nextId;
}

void UnregisterFindGlobalComponent(int id) {
  GlobalFinders& f = Finders();
  std::lock_guard guard(f.lock);
  std::erase_if(f.hooks, [id](const auto& entry) { return entry.first == id; });
}

TComponent* FindGlobalComponent(std::string_view name) {
  std::vector<std::pair<int, TFindGlobalComponent>> hooks;
  {
    GlobalFinders& f = Finders();
    std::lock_guard guard(f.lock);
    // The hooks run from a copy, after the lock is released, so a hook may itself register,
    // unregister or look up names without deadlocking on the mutex. A hook removed meanwhile can
    // still be called from this copy.
    hooks = f.hooks;
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (TComponent* c = it->second(name)) return c;
  return nullptr;
}

}  // namespace qs
