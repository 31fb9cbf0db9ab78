/*
 * Registers the panel class with its published properties, gives a new panel its starting size,
 * and supplies the helper and the renderer it is drawn with. The helper's client offsets also feed
 * the renderer, which takes the width of the children's span from GetClientLeft.
 */
#include "framework/controls/WebPanel.h"

#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebPanelRenderer.h"

namespace qs {
namespace {

// Where the client area of a panel starts inside its rectangle.
constexpr int kClientLeft = 8;
constexpr int kClientTop = 16;

}  // namespace

const TClassInfo& TcxWebPanel::StaticClass() {
  using C = TcxWebPanel;
  static const TClass<C> info("TcxWebPanel", "cxWebStdCtrls",
                              &TcxWebContainerControl::StaticClass(), [](TPropertyTable<C>& p) {
                                PublishCaption(p);
                                PublishHint(p);
                                PublishPopupMenu(p);
                                PublishStyles(p);
                              });
  return info;
}

TcxWebPanel::TcxWebPanel(TComponent* owner) : TcxWebContainerControl(owner) {
  SetPanelFlag(true);
  // Height comes before width in this call: the panel is 41 high and 185 wide.
  SetBounds(Left(), Top(), 41, 185);
}

std::unique_ptr<TcxCustomWebContainerControlHelper> TcxWebPanel::CreateHelper() {
  return std::make_unique<TcxWebPanelHelper>(*this);
}

void TcxWebPanel::RegisterRenderers() {
  // The base class registers first, and the panel's renderer is added to what it set up.
  TcxWebContainerControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxWebPanelRenderer::StaticClass());
}

int TcxWebPanelHelper::GetClientLeft() const {
  return kClientLeft;
}

int TcxWebPanelHelper::GetClientTop() const {
  return kClientTop;
}

}  // namespace qs
