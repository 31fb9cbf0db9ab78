// TcxWebContainerControl: a control that parents other controls (the panel is one). Its
// container helper keeps the children, the tab list and the layout; the page production
// writes its opening HTML, then its children, then its closing HTML.
//
//   auto* box = page->Create<TcxWebContainerControl>("Box1");
//   box->SetParent(page);
//   edit->SetParent(box);                // box->GetControl(0) == edit
//   box->SetLayout(wclFlow);             // children written in flow, whatever the page says
//   box->RenderBegin(builder); /* children */ box->RenderEnd(builder);
#pragma once

#include <functional>
#include <memory>

#include "framework/controls/WebContainerHelper.h"
#include "framework/controls/WebControl.h"

namespace qs {

class TcxWebContainerControl : public TcxWebControl,
                               public TcxWebContainerDelegate,
                               public IcxWebContainerRender {
  QS_CLASS(TcxWebContainerControl)
 public:
  using TcxWebControl::TcxWebControl;
  // Leaves the parent, then frees the helper, which frees the child controls still listed.
  ~TcxWebContainerControl() override;

  // Makes the helper (CreateHelper of the most derived class), then the inherited.
  void AfterConstruction() override;
  // The helper the container owns: a TcxWebContainerControlHelper here.
  virtual std::unique_ptr<TcxCustomWebContainerControlHelper> CreateHelper();
  // The panel flag; only panels set it.
  bool PanelFlag() const { return panel_; }

  // The inherited, then every child re-applies its bounds (and so its constraints).
  void SetBounds(int left, int top, int height, int width) override;
  // The components behind the control list that the root owns, in control-list order.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
  // The inherited, then the tab list is sorted by the tab orders read.
  void Loaded() override;

  // IcxWebContainerRender: the renderer's WriteBeginHTML (with the before-render event) and
  // WriteEndHTML (with the after-render event) for the builder's browser.
  void RenderBegin(TcxHTMLTextBuilder& builder) override;
  void RenderEnd(TcxHTMLTextBuilder& builder) override;

 protected:
  // For the panel's constructor.
  void SetPanelFlag(bool value) { panel_ = value; }
  TcxCustomWebContainerControlHelper* ContainerHelper() const override { return helper_.get(); }

 private:
  std::unique_ptr<TcxCustomWebContainerControlHelper> helper_;
  bool panel_ = false;
};

// The helper of TcxWebContainerControl: answers the served control's panel flag.
class TcxWebContainerControlHelper : public TcxCustomWebContainerControlHelper {
 public:
  // The helper of the container control (not owned).
  explicit TcxWebContainerControlHelper(TcxWebContainerControl& control);
  // The control's panel flag.
  bool GetContainerFlag() const override;

 private:
  TcxWebContainerControl& control_;
};

}  // namespace qs
