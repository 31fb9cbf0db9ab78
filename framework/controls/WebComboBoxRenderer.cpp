/*
 * Reuses the list box renderers for drop-down lists and replaces just the size attribute, so that
 * one row is written whatever size the list has.
 */
#include "framework/controls/WebComboBoxRenderer.h"

#include "framework/render/HTMLTextBuilder.h"

namespace qs {
namespace {

// A drop-down list shows one row in every browser.
void WriteOneRow(TcxHTMLTextBuilder& builder) {
  builder.WriteAttribute(aSize, 1);
}

}  // namespace

const TcxWebComponentRendererMeta& TcxWebComboBoxRenderer::StaticClass() {
  static const TcxWebRendererClassOf<TcxWebComboBoxRenderer, TcxWebComponentRendererMeta> info(
      "TcxWebComboBoxRenderer", "cxWebStdCtrls", &TcxCustomWebListBoxRenderer::StaticClass());
  return info;
}

const TcxWebComponentRendererMeta& TcxWebComboBoxNS4Renderer::StaticClass() {
  // Limits this renderer to Netscape 4.
  static const TcxWebRendererClassOf<TcxWebComboBoxNS4Renderer,
                                     TcxOneBrowserRendererMeta<TcxWebBrowserNS4::StaticClass>>
      info("TcxWebComboBoxNS4Renderer", "cxWebStdCtrls",
           &TcxCustomWebListBoxNS4Renderer::StaticClass());
  return info;
}

void TcxWebComboBoxRenderer::WriteSizeAttribute() {
  WriteOneRow(HTMLTextBuilder());
}

// The override is repeated because this class descends from the list box's Netscape 4 renderer,
// not from TcxWebComboBoxRenderer; the shared helper keeps the two alike.
void TcxWebComboBoxNS4Renderer::WriteSizeAttribute() {
  WriteOneRow(HTMLTextBuilder());
}

}  // namespace qs
