/*
 * Sets up a control that holds a list of HTML lines, giving it a starting size and registering the
 * renderers that write it.
 */
#include "framework/controls/WebCustomControl.h"

#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebCustomControlRenderer.h"

namespace qs {

const TClassInfo& TcxWebCustomControl::StaticClass() {
  using C = TcxWebCustomControl;
  static const TClass<C> info("TcxWebCustomControl", "cxWebStdCtrls", &TcxWebControl::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Object("Content", &C::Content, &C::SetContent);
                                PublishHint(p);
                                PublishPopupMenu(p);
                                PublishStyles(p);
                              });
  return info;
}

TcxWebCustomControl::TcxWebCustomControl(TComponent* owner)
    : TcxWebControl(owner), content_(std::make_unique<TStringList>()) {
  // Height comes before width: 50 high, 100 wide. The call still passes through the clamping and
  // limits of the base.
  SetBounds(Left(), Top(), 50, 100);
}

void TcxWebCustomControl::RegisterRenderers() {
  TcxWebControl::RegisterRenderers();
  // Both are added after the inherited renderer, whatever the browser; neither is chosen here.
  GetRenderHelper().AddRenderer(TcxWebCustomControlRenderer::StaticClass());
  GetRenderHelper().AddRenderer(TcxWebCustomControlNS4Renderer::StaticClass());
}

}  // namespace qs
