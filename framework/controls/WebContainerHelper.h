// The container helper: the child controls, child containers, tab list and layout of a
// container control or page module, which answers IcxWebContainerControl through it.
//
//   class TMyPage : public TDataModule, public IcxWebPageModule, public TcxWebContainerDelegate {
//     TcxCustomWebContainerControlHelper* ContainerHelper() const override {
//       return helper_.get();
//     }
//     std::unique_ptr<TcxCustomWebContainerControlHelper> helper_ =
//         std::make_unique<TcxCustomWebContainerControlHelper>(*this);
//   };
//   button->SetParent(page);   // the page's helper lists the button and its tab entry
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/TabOrderList.h"
#include "framework/intf/WebControls.h"

namespace qs {

class TComponent;

class TcxCustomWebContainerControlHelper {
 public:
  // The helper of the component (not owned), which must offer IcxWebContainerControl.
  explicit TcxCustomWebContainerControlHelper(TComponent& component);
  // Frees every child control still listed.
  virtual ~TcxCustomWebContainerControlHelper();
  TcxCustomWebContainerControlHelper(const TcxCustomWebContainerControlHelper&) = delete;
  TcxCustomWebContainerControlHelper& operator=(const TcxCustomWebContainerControlHelper&) = delete;

  // The component served.
  TComponent& Component() const { return component_; }
  // Offsets of the client area inside the container's rectangle: 0.
  virtual int GetClientLeft() const;
  virtual int GetClientTop() const;
  // True.
  virtual bool GetContainerFlag() const;

  // The operations of IcxWebContainerControl, as documented there.
  IcxWebControl* GetControl(int index) const;
  IcxWebControl* GetControlItem(int index) const { return GetControl(index); }
  int GetContainerCount() const { return static_cast<int>(containers_.size()); }
  int GetControlCount() const { return static_cast<int>(controls_.size()); }
  IcxWebContainerControl* GetParentContainer() const;
  bool ContainsControl(IcxWebControl* control) const;
  int IndexOfControl(IcxWebControl* control) const;
  void InsertChild(TComponent* child);
  void RemoveChild(TComponent* child);
  void GetTabList(std::vector<TComponent*>& list) const { list = tabs_.Items(); }
  void SetTabList(const std::vector<TComponent*>* list);
  int IndexOfTab(IcxWebControl* control) const;
  void MoveTab(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex) { tabs_.Move(curIndex, newIndex); }
  void UpdateControlPositions();
  TcxWebControlLayout GetLayout() const;
  void SetLayout(TcxWebControlLayout value) { layout_ = value; }

  // Orders the tab list by the tab orders read from the stream (after the container is read).
  void SortTabList() { tabs_.SortByStoredTabOrder(); }

 private:
  IcxWebContainerControl* Self() const;

  TComponent& component_;
  std::vector<IcxWebControl*> controls_;
  std::vector<IcxWebContainerControl*> containers_;
  TcxWebTabList tabs_;
  TcxWebControlLayout layout_ = wclInheritable;
};

// Implements IcxWebContainerControl by forwarding every operation to the container helper
// (container controls and page modules).
class TcxWebContainerDelegate : public IcxWebContainerControl {
 public:
  IcxWebControl* GetControl(int index) const override;
  IcxWebControl* GetControlItem(int index) const override;
  int GetContainerCount() const override;
  // 0 while there is no helper.
  int GetControlCount() const override;
  IcxWebContainerControl* GetParentContainer() const override;
  int GetClientLeft() const override;
  int GetClientTop() const override;
  bool GetContainerFlag() const override;
  bool ContainsControl(IcxWebControl* control) const override;
  int IndexOfControl(IcxWebControl* control) const override;
  void InsertChild(TComponent* child) override;
  void RemoveChild(TComponent* child) override;
  void GetTabList(std::vector<TComponent*>& list) const override;
  void SetTabList(const std::vector<TComponent*>* list) override;
  int IndexOfTab(IcxWebControl* control) const override;
  void MoveTab(TcxWebTabOrder curIndex, TcxWebTabOrder newIndex) override;
  void UpdateControlPositions() override;
  TcxWebControlLayout GetLayout() const override;
  void SetLayout(TcxWebControlLayout value) override;

 protected:
  // The helper every operation goes to; nullptr only while the container is being made.
  virtual TcxCustomWebContainerControlHelper* ContainerHelper() const = 0;

 private:
  TcxCustomWebContainerControlHelper& Helper() const;
};

}  // namespace qs
