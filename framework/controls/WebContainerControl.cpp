/*
 * Makes a control a parent of other controls by owning a container helper, to which the container
 * calls are forwarded. The helper exists only from AfterConstruction until the destructor, so code
 * that can run outside that span must cope without it. Rendering is split into a begin and an end
 * step so that the children can be written between them.
 */
#include "framework/controls/WebContainerControl.h"

#include "framework/controls/WebComponentHelpers.h"

namespace qs {

const TClassInfo& TcxWebContainerControl::StaticClass() {
  static const TClass<TcxWebContainerControl> info("TcxWebContainerControl", "cxWebControls",
                                                   &TcxWebControl::StaticClass());
  return info;
}

TcxWebContainerControl::~TcxWebContainerControl() {
  SetParent(nullptr);
  // reset() clears the pointer before deleting, so while the children are freed ContainerHelper()
  // is already null and GetControlCount() gives 0.
  helper_.reset();
}

void TcxWebContainerControl::AfterConstruction() {
  // CreateHelper is virtual, and a call from the constructor would not reach a derived override.
  helper_ = CreateHelper();
  TcxWebControl::AfterConstruction();
}

std::unique_ptr<TcxCustomWebContainerControlHelper> TcxWebContainerControl::CreateHelper() {
  return std::make_unique<TcxWebContainerControlHelper>(*this);
}

void TcxWebContainerControl::SetBounds(int left, int top, int height, int width) {
  TcxWebControl::SetBounds(left, top, height, width);
  // Without a helper the count is 0, so bounds can be set before AfterConstruction.
  for (int i = 0; i < GetControlCount(); ++i) {
    IcxWebControl* child = GetControl(i);
    child->SetBoundsRect(child->GetBoundsRect());
  }
}

void TcxWebContainerControl::GetChildren(const std::function<void(TComponent*)>& proc,
                                         TComponent* root) const {
  for (int i = 0; i < GetControlCount(); ++i) {
    auto* child = As<TComponent>(GetControl(i));
    if (child != nullptr && child->Owner() == root) proc(child);
  }
}

void TcxWebContainerControl::Loaded() {
  TcxWebControl::Loaded();
  if (helper_) helper_->SortTabList();
}

void TcxWebContainerControl::RenderBegin(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteBeginHTML(builder);
}

void TcxWebContainerControl::RenderEnd(TcxHTMLTextBuilder& builder) {
  GetRenderHelper().WriteEndHTML(builder);
}

TcxWebContainerControlHelper::TcxWebContainerControlHelper(TcxWebContainerControl& control)
    : TcxCustomWebContainerControlHelper(control), control_(control) {}

bool TcxWebContainerControlHelper::GetContainerFlag() const {
  return control_.PanelFlag();
}

}  // namespace qs
