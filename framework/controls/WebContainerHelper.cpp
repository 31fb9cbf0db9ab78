/*
 * Keeps a container's children in three lists: all controls, those that take part in the tab
 * order, and those that are containers themselves. InsertChild and RemoveChild keep the lists and
 * each child's parent link in step. Layout and parent lookups start from the served component,
 * which may be a page, a control or another container. The delegate half forwards the container
 * interface to whatever helper ContainerHelper() returns, so a class gains the behaviour by
 * supplying that one pointer.
 */
#include "framework/controls/WebContainerHelper.h"

#include <algorithm>

#include "framework/controls/LayoutOverlaps.h"
#include "framework/controls/LayoutPositioning.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"

namespace qs {

namespace {

// The container helper's position item: a child control's bounds.
class TcxWebUpdateControlPositionItem : public TcxCustomWebUpdateControlPositionItem {
 public:
  // Adapts a control to the overlap resolver: reads and writes go straight to the control's
  // bounds, so a rectangle the resolver sets takes effect at once.
  explicit TcxWebUpdateControlPositionItem(IcxWebControl& control) : control_(control) {}
  TRect GetRect() const override { return control_.GetBoundsRect(); }
  void SetRect(const TRect& rect) override { control_.SetBoundsRect(rect); }

 private:
  IcxWebControl& control_;
};

template <class T>
int IndexIn(const std::vector<T*>& list, const T* item) {
  // Compares pointers, not contents: in {a, b, c} the item c gives 2, and an absent one gives -1.
  auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

TcxCustomWebContainerControlHelper::TcxCustomWebContainerControlHelper(TComponent& component)
    : component_(component) {}

TcxCustomWebContainerControlHelper::~TcxCustomWebContainerControlHelper() {
  // The child leaves the lists before it goes, so its own destruction finds no parent to
  // notify while the container is half destroyed.
  while (!controls_.empty()) {
    // The front is read afresh each round because RemoveChild erases it from controls_; that
    // erasure is also what ends the loop.
    auto* child = As<TComponent>(controls_.front());
    RemoveChild(child);
    child->Free();
  }
}

int TcxCustomWebContainerControlHelper::GetClientLeft() const {
  return 0;
}

int TcxCustomWebContainerControlHelper::GetClientTop() const {
  return 0;
}

bool TcxCustomWebContainerControlHelper::GetContainerFlag() const {
  return true;
}

IcxWebContainerControl* TcxCustomWebContainerControlHelper::Self() const {
  return As<IcxWebContainerControl>(&component_);
}

IcxWebControl* TcxCustomWebContainerControlHelper::GetControl(int index) const {
  // The check must precede the cast, since -1 as a size_t would become a huge index.
  CheckListIndex(index, GetControlCount());
  return controls_[static_cast<size_t>(index)];
}

IcxWebContainerControl* TcxCustomWebContainerControlHelper::GetParentContainer() const {
  auto* control = As<IcxWebControl>(&component_);
  // A component that is not a control, such as a page, has no parent container, which ends any
  // walk up the parents.
  return control != nullptr ? control->GetParent() : nullptr;
}

bool TcxCustomWebContainerControlHelper::ContainsControl(IcxWebControl* control) const {
  for (IcxWebContainerControl* c = control->GetParent(); c != nullptr; c = c->GetParentContainer())
    if (c->IndexOfControl(control) >= 0) return true;
  return false;
}

int TcxCustomWebContainerControlHelper::IndexOfControl(IcxWebControl* control) const {
  return IndexIn(controls_, control);
}

void TcxCustomWebContainerControlHelper::InsertChild(TComponent* child) {
  // A child already listed is skipped, so it gets no second entry and no repeated AssignParent.
  // The control is listed before AssignParent runs, so it can already be found in its new parent
  // at that point.
  if (auto* control = As<IcxWebControl>(child); control != nullptr && IndexOfControl(control) < 0) {
    controls_.push_back(control);
    if (As<IcxWebTabControl>(child) != nullptr) tabs_.Add(child);
    control->AssignParent(Self());
  }
  // Tested apart from the control part, as a child may be both: adding plain control A and then
  // container control B gives controls_ {A, B} and containers_ {B}.
  if (auto* container = As<IcxWebContainerControl>(child);
      container != nullptr && IndexIn(containers_, container) < 0)
    containers_.push_back(container);
}

void TcxCustomWebContainerControlHelper::RemoveChild(TComponent* child) {
  if (auto* control = As<IcxWebControl>(child);
      control != nullptr && IndexOfControl(control) >= 0) {
    // The parent link is cleared while the child is still listed; for a child that is not in
    // controls_ this whole block does nothing.
    control->AssignParent(nullptr);
    std::erase(controls_, control);
    // Not only tab controls: a control on its way out may no longer be one, and its entry
    // must not outlive it.
    tabs_.Remove(child);
  }
  if (auto* container = As<IcxWebContainerControl>(child)) std::erase(containers_, container);
}

void TcxCustomWebContainerControlHelper::SetTabList(const std::vector<TComponent*>* list) {
  // Null leaves the current tab list as it is, whereas an empty list is assigned like any other.
  if (list != nullptr) tabs_.Assign(*list);
}

int TcxCustomWebContainerControlHelper::IndexOfTab(IcxWebControl* control) const {
  return tabs_.IndexOf(As<TComponent>(control));
}

void TcxCustomWebContainerControlHelper::UpdateControlPositions() {
  IcxWebPageModule* page = FindPageModule(Self());
  // Overlaps are resolved only under a page that uses grid positioning; elsewhere the children
  // keep their bounds.
  if (page == nullptr || page->GetPositioningType() != cxptGrid) return;
  std::vector<TcxWebUpdateControlPositionItem> items;
  items.reserve(controls_.size());
  for (IcxWebControl* control : controls_) items.emplace_back(*control);
  std::vector<TcxCustomWebUpdateControlPositionItem*> list;
  // Pointers into items are taken only once it is completely filled, because growth of the vector
  // could move the elements and leave them dangling.
  for (auto& item : items) list.push_back(&item);
  ResolveOverlaps(list);
}

TcxWebControlLayout TcxCustomWebContainerControlHelper::GetLayout() const {
  // A page answers with its own positioning type, ignoring layout_. The cast relies on both
  // enumerations giving matching choices the same ordinals, so they must be changed together.
  if (auto* page = As<IcxWebPageModule>(&component_))
    return static_cast<TcxWebControlLayout>(page->GetPositioningType());
  // An explicit layout wins: wclFlow is returned whatever the parent uses, and only wclInheritable
  // looks to the parent container.
  if (layout_ != wclInheritable) return layout_;
  return InheritedLayout(GetParentContainer());
}

TcxCustomWebContainerControlHelper& TcxWebContainerDelegate::Helper() const {
  TcxCustomWebContainerControlHelper* helper = ContainerHelper();
  Assert(helper != nullptr, "Null ContainerHelper");
  return *helper;
}

IcxWebControl* TcxWebContainerDelegate::GetControl(int index) const {
  return Helper().GetControl(index);
}

IcxWebControl* TcxWebContainerDelegate::GetControlItem(int index) const {
  return Helper().GetControlItem(index);
}

int TcxWebContainerDelegate::GetContainerCount() const {
  return Helper().GetContainerCount();
}

int TcxWebContainerDelegate::GetControlCount() const {
  // Unlike the other forwards, which assert through Helper(), this one accepts a missing helper
  // and reports no children, so loops over the controls simply do not run during construction or
  // destruction.
  TcxCustomWebContainerControlHelper* helper = ContainerHelper();
  return helper != nullptr ? helper->GetControlCount() : 0;
}

IcxWebContainerControl* TcxWebContainerDelegate::GetParentContainer() const {
  return Helper().GetParentContainer();
}

int TcxWebContainerDelegate::GetClientLeft() const {
  return Helper().GetClientLeft();
}

int TcxWebContainerDelegate::GetClientTop() const {
  return Helper().GetClientTop();
}

bool TcxWebContainerDelegate::GetContainerFlag() const {
  return Helper().GetContainerFlag();
}

bool TcxWebContainerDelegate::ContainsControl(IcxWebControl* control) const {
  return Helper().ContainsControl(control);
}

int TcxWebContainerDelegate::IndexOfControl(IcxWebControl* control) const {
  return Helper().IndexOfControl(control);
}

void TcxWebContainerDelegate::InsertChild(TComponent* child) {
  Helper().InsertChild(child);
}

void TcxWebContainerDelegate::RemoveChild(TComponent* child) {
  Helper().RemoveChild(child);
}

void TcxWebContainerDelegate::GetTabList(std::vector<TComponent*>& list) const {
  Helper().GetTabList(list);
}

void TcxWebContainerDelegate::SetTabList(const std::vector<TComponent*>* list) {
  Helper().SetTabList(list);
}

int TcxWebContainerDelegate::IndexOfTab(IcxWebControl* control) const {
  return Helper().IndexOfTab(control);
}

void TcxWebContainerDelegate::MoveTab(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex) {
  Helper().MoveTab(curIndex, newIndex);
}

void TcxWebContainerDelegate::UpdateControlPositions() {
  Helper().UpdateControlPositions();
}

TcxWebControlLayout TcxWebContainerDelegate::GetLayout() const {
  return Helper().GetLayout();
}

void TcxWebContainerDelegate::SetLayout(TcxWebControlLayout value) {
  Helper().SetLayout(value);
}

}  // namespace qs
