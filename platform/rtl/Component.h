// TComponent: named objects in an ownership tree. An owner destroys what it owns.
//
//   auto module = MakeOwnerless<TDataModule>();      // caller owns the root
//   TButton* b = module->Create<TButton>("Button1");  // owned by the module, observer pointer
//   module->FindComponent("button1");                 // == b (names compare case-insensitively)
//
// Destroy components with Free() (or through their owner, or a TComponentPtr), so that
// notifications reach the whole object before it goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"

namespace qs {

class TReader;

QS_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
        csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance);
using TComponentState = TSet<TComponentStateItem>;

QS_ENUM(TOperation, opInsert, opRemove);

class TComponent : public TPersistent {
  QS_CLASS(TComponent)
 public:
  // With an owner, the owner takes ownership at once (create components through Create or
  // Construct, which also notify the owner).
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Notifies, destroys the owned components and removes this one from its owner, while the
  // object is still whole; then deletes it. A reference-counted component only drops the
  // reference of its creator here, and goes when its last reference does.
  void Free();

  // Creates a component of class T owned by this one, named when a name is given.
  template <class T>
  T* Create(std::string_view name = {}) {
    T* component = Construct<T>(this);
    if (!name.empty()) {
      try {
        component->SetName(std::string(name));
      } catch (...) {
        component->Free();
        throw;
      }
    }
    return component;
  }

  // Constructs a component and completes it with AfterConstruction (freeing it when that
  // fails). Every creation path goes through here: constructors cannot reach the overrides of
  // the class being constructed, AfterConstruction can.
  template <class T>
  static T* Construct(TComponent* owner) {
    T* component = new T(owner);
    try {
      // The owner hears of the insertion only now that the component is whole.
      if (owner != nullptr) owner->Notification(component, opInsert);
      component->AfterConstruction();
    } catch (...) {
      component->Free();
      throw;
    }
    return component;
  }

  // Runs once the object is fully constructed (data modules read their design here).
  virtual void AfterConstruction() {}

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError "''%s'' is not a valid component name" for a name that is not an
  // identifier and "A component named %s already exists" when the owner has one.
  virtual void SetName(const std::string& name);
  int64_t Tag() const { return tag_; }
  void SetTag(int64_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError for an index out of range.
  TComponent* Components(int index) const;
  // The index of this component in its owner's list, -1 without owner.
  int ComponentIndex() const;
  void SetComponentIndex(int index);
  // The owned component with that name (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;
  // Takes ownership of the component (removing it from its previous owner), once the
  // component has accepted this one as its owner (ValidateContainer).
  void InsertComponent(TComponent* component);
  // Gives up ownership; the caller owns the component afterwards.
  void RemoveComponent(TComponent* component);
  // Destroys every owned component, last first.
  void DestroyComponents();

  TComponentState ComponentState() const { return state_; }
  bool InState(TComponentStateItem item) const { return state_.Contains(item); }
  // Marks this component and everything it owns as being designed (or not).
  void SetDesigning(bool designing);
  // Sets or clears one state flag of this component only (used by readers and designers).
  void SetStateFlag(TComponentStateItem item, bool on);
  // Marks the start of destruction; component sets csDestroying on what it owns as well.
  virtual void Destroying();

  // Asks the component to notify this one (Notification with opRemove) when it is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  // Called for insertions and removals of owned components and for destroyed components that
  // asked for free notification. The default passes it on to the owned components.
  virtual void Notification(TComponent* component, TOperation operation);

  // Called once on every component a reader has read, after all of them are read.
  virtual void Loaded();
  // Called when one of the component's properties fails to read, with the reader's message
  // ("Error reading Label1.URL: Invalid property value"). The reader stands where the failure
  // left it: at the value itself when the value was refused unread, as one of the wrong kind
  // is. A component that reads the value itself answers true and the reading goes on; by
  // default nothing is handled.
  virtual bool HandleReadError(TReader& reader, const std::string& message);

  // The streaming parent protocol: a component with a parent is written as a child of its
  // parent, not of the root; the reader hands it the component it was written under.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent);
  // Enumerates the children written inside this component. The root's children are the owned
  // components that have no parent.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const;
  // The owner of the components read inside this one (nullptr: the root).
  virtual TComponent* GetChildOwner() { return nullptr; }
  // The parent of the components read inside this one.
  virtual TComponent* GetChildParent() { return this; }
  // Positions a child read with a child-position prefix.
  virtual void SetChildOrder(TComponent* child, int order);

  // Design position of a non-visual component, streamed as the defined properties Left and
  // Top (low and high 16 bits).
  int32_t DesignInfo() const { return designInfo_; }
  void SetDesignInfo(int32_t info) { designInfo_ = info; }
  void DefineProperties(TFiler& filer) override;
  TPersistent* GetOwner() const override { return owner_; }
  std::string GetNamePath() const override { return name_; }

 protected:
  // Raises when this component may not be owned by the container InsertComponent would move
  // it into; nothing here.
  virtual void ValidateContainer(TComponent* container);
  // Checks a rename of an owned component; raises for duplicates.
  virtual void ValidateRename(TComponent* component, const std::string& currentName,
                              const std::string& newName);
  // Whether Free destroys the component now; reference-counted components drop their
  // creator's reference instead and say whether it was the last.
  virtual bool FreeDropsLastReference() { return true; }
  // The destruction steps and the delete, for reference-counted components whose last
  // reference goes.
  void Destroy();

 private:
  void TearDown();
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void RemoveNotification(TComponent* component);

  TComponent* owner_ = nullptr;
  std::string name_;
  int64_t tag_ = 0;
  int32_t designInfo_ = 0;
  TComponentState state_;
  std::vector<TComponent*> components_;    // owned
  std::vector<TComponent*> freeNotifies_;  // both directions
  bool tornDown_ = false;
};

// Deletes a component through Free().
struct TComponentDeleter {
  void operator()(TComponent* component) const {
    if (component != nullptr) component->Free();
  }
};

// A component without owner, held by its creator.
template <class T>
using TComponentPtr = std::unique_ptr<T, TComponentDeleter>;

template <class T>
TComponentPtr<T> MakeOwnerless() {
  return TComponentPtr<T>(TComponent::Construct<T>(nullptr));
}

// Hooks of the platform's global component lookup by name (for references between modules
// and for unique root names). A hook returns nullptr when it knows no such component.
using TFindGlobalComponent = std::function<TComponent*(std::string_view name)>;
// Returns an id for UnregisterFindGlobalComponent.
int RegisterFindGlobalComponent(TFindGlobalComponent hook);
void UnregisterFindGlobalComponent(int id);
// Asks the hooks, latest first; nullptr when none knows the name.
TComponent* FindGlobalComponent(std::string_view name);

}  // namespace qs
